import { useCallback, useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { appeler, apresEcriture } from '../commandes';
import { lancerSauvegardeAutomatique } from '../hote/sauvegardes';
import { dialogueStructure as DialogueStructure, pages } from '../pages';
import { texteDe, type Demarrage, type EtatCadre } from '../types';
import { BanniereMiseAJour } from './BanniereMiseAJour';
import { BarreLaterale } from './BarreLaterale';
import { BarreSuperieure } from './BarreSuperieure';
import { ContexteCadre, type Cadre as ContexteDuCadre, type Intention } from '../contexteCadre';
import { DialogueAide } from './DialogueAide';
import { ControleurNotice, type EtatNotice } from './notice';
import { Notice } from './Notice';
import { PageAVenir } from './PageAVenir';
import { Splash } from './Splash';

const SPLASH_MINIMUM_MS = 900;

declare global {
  interface Window {
    kemoraEssais?: { afficherNotice(texte: string, refus?: boolean): void; afficherNoticePage(texte: string, refus?: boolean): void };
  }
}

export function Cadre() {
  const [demarrage, setDemarrage] = useState<Demarrage | null>(null);
  const [etat, setEtat] = useState<EtatCadre>({ structure: {}, alertesASuivre: 0 });
  const [erreur, setErreur] = useState('');
  const [courante, setCourante] = useState('dashboard');
  const [splash, setSplash] = useState(true);
  const [notice, setNotice] = useState<EtatNotice | null>(null);
  const [dialogue, setDialogue] = useState<'aide' | 'structure' | null>(null);
  const [intention, setIntention] = useState<Intention | null>(null);
  const controleur = useRef(new ControleurNotice(setNotice)).current;
  const zonePage = useRef<HTMLElement>(null);

  useEffect(() => {
    appeler('cadre.demarrage', {}).then(
      (d) => {
        setDemarrage(d);
        setEtat({ structure: d.structure, alertesASuivre: d.alertesASuivre, alertesIncompletes: d.alertesIncompletes });
      },
      (e: Error) => {
        setErreur(e.message);
        setSplash(false);
      },
    );
  }, []);

  // Start step, as soon as the frame is first displayed: ready, and the splash leaves after 900 ms at least.
  // The automatic daily backup is launched here, in the background; its outcome is not shown.
  useEffect(() => {
    if (!demarrage) return;
    lancerSauvegardeAutomatique();
    const minuterie = setTimeout(() => setSplash(false), SPLASH_MINIMUM_MS);
    return () => clearTimeout(minuterie);
  }, [demarrage !== null]);

  const rafraichirCadre = useCallback(() => {
    // The organisation keeps its identity when it did not change, so the page it is given does not
    // take an unchanged answer for a new organisation.
    const garder = (avant: EtatCadre, apres: EtatCadre): EtatCadre =>
      JSON.stringify(avant.structure) === JSON.stringify(apres.structure) ? { ...apres, structure: avant.structure } : apres;
    appeler('cadre.etat', {}).then((e) => setEtat((avant) => garder(avant, e)), () => {
      /* the frame keeps what it shows; the page reports its own failures */
    });
  }, []);

  // The badge follows every write of a page, not only the changes of page.
  useEffect(() => apresEcriture(rafraichirCadre), [rafraichirCadre]);

  const ouvrirPage = useCallback(
    (id: string, voulue?: Intention) => {
      setCourante(id);
      setIntention(voulue ?? null);
      setDialogue(null);
      zonePage.current?.scrollTo(0, 0);
      rafraichirCadre();
    },
    [rafraichirCadre],
  );

  const contexte = useMemo<ContexteDuCadre>(
    () => ({
      afficherNotice: (t, refus) => controleur.afficher(t, refus),
      afficherNoticePage: (t, refus) => controleur.afficherPage(t, refus),
      effacerNoticePage: () => controleur.effacer(),
      ouvrirPage,
      intention,
      prendreIntention: () => setIntention(null),
      modules: demarrage?.menu ?? [],
      structure: etat.structure,
      rafraichirCadre,
      hoteDisponible: demarrage?.hoteDisponible ?? false,
      version: demarrage?.produit.version ?? '',
    }),
    [demarrage, etat.structure, ouvrirPage, rafraichirCadre, intention],
  );

  // Browser tests open the interface with ?essais to reach the notice without a page that shows one.
  useEffect(() => {
    if (new URLSearchParams(window.location.search).has('essais'))
      window.kemoraEssais = { afficherNotice: contexte.afficherNotice, afficherNoticePage: contexte.afficherNoticePage };
  }, [contexte]);

  if (erreur)
    return (
      <div class="startError" role="alert">
        <strong>KEMORA Dizururadozu Duz n’a pas pu démarrer.</strong>
        <p>{erreur}</p>
      </div>
    );
  if (!demarrage) return <Splash />;

  const module = demarrage.menu.find((m) => m.id === courante) ?? demarrage.menu[0]!;
  const Page = pages[module.id];
  const editerStructure = DialogueStructure ? () => setDialogue('structure') : undefined;

  return (
    <ContexteCadre.Provider value={contexte}>
      <div class="app">
        <BarreLaterale
          menu={demarrage.menu}
          courante={module.id}
          nomStructure={texteDe(etat.structure.nom)}
          alertesASuivre={etat.alertesASuivre}
          alertesIncompletes={etat.alertesIncompletes ?? false}
          version={demarrage.produit.version}
          onOuvrir={ouvrirPage}
        />
        <div class="pageColumn">
        <main class="pageArea" ref={zonePage}>
          <BanniereMiseAJour />
          <BarreSuperieure structure={etat.structure} onAide={() => setDialogue('aide')} />
          {(demarrage.arrets ?? []).map((a) => (
            <p key={a} class="warningLine startStop" role="alert">
              {`⚠️ ${a}`}
            </p>
          ))}
          {(demarrage.reparations ?? []).map((r) => (
            <p key={r} class="warningLine startStop" role="status">
              {`🔧 ${r}`}
            </p>
          ))}
          {Page ? (
            <Page
              key={module.id}
              structure={etat.structure}
              onEditStructure={editerStructure}
              modulesDisponibles={demarrage.menu.map((m) => m.id)}
              onOuvrir={ouvrirPage}
            />
          ) : (
            <PageAVenir key={module.id} module={module} />
          )}
        </main>
        <Notice etat={notice} onFermer={() => controleur.effacer()} />
        </div>
      </div>
      {dialogue === 'aide' && <DialogueAide onFermer={() => setDialogue(null)} />}
      {dialogue === 'structure' && DialogueStructure && (
        <DialogueStructure
          structure={etat.structure}
          onFermer={() => setDialogue(null)}
          onEnregistre={() => {
            setDialogue(null);
            rafraichirCadre();
          }}
        />
      )}
      {splash && <Splash />}
    </ContexteCadre.Provider>
  );
}
