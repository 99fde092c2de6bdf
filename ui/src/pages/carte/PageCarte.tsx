// The "Carte SIG" page: ponds placed by their coordinates on an offline map whose background comes
// only from imported GeoJSON packs; GPS outlines of ponds; counters and the pond table. The page
// holds the state and the commands; the drawing (DessinCarte), its interactions (ZoneCarte) and
// the panels (PanneauxCarte) show it.
import { useEffect, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Bouton, CartesStats, ChargementPage, DialogueConfirmation, Panneau } from '../../components';
import { DessinCarte, type Affichage } from './DessinCarte';
import { BarreFonds, BoiteContours, BoiteLocalites, BoitePacks, FocusBassin, FocusLocalite, TableBassins } from './PanneauxCarte';
import type { ChoixFonds, DessinPack, Localite, VueCartePagee } from '../../commandes/carte';
import { cadreBassins, cadreContour, cadreFond, reunirBornes, vueEffective, type Vue } from './vueCarte';
import { ZoneCarte } from './ZoneCarte';

const AFFICHAGE_INITIAL: Affichage = {
  contours: true,
  noms: true,
  regions: true,
  nomsRegions: true,
  adm2: true,
  nomsDepartements: true,
  routes: true,
  villages: true,
  bassins: true,
};

async function lireFichier(e: Event, limite: number): Promise<{ nom: string; taille: number; contenu: string } | null> {
  const champ = e.target as HTMLInputElement;
  const fichier = champ.files?.[0];
  champ.value = '';
  if (!fichier) return null;
  // Above the limit the file is not read: the core refuses it on its size alone.
  const contenu = fichier.size > limite ? '' : await fichier.text();
  return { nom: fichier.name, taille: fichier.size, contenu };
}

export function PageCarte() {
  const [vue, setVue] = useState<VueCartePagee | null>(null);
  const [erreurPage, setErreurPage] = useState('');
  const [dessins, setDessins] = useState<Record<string, DessinPack>>({});
  const [choix, setChoix] = useState<ChoixFonds>({ actif: null, superposes: [] });
  const [erreurFond, setErreurFond] = useState('');
  const [erreurContour, setErreurContour] = useState('');
  const [affichage, setAffichage] = useState<Affichage>(AFFICHAGE_INITIAL);
  const [zoom, setZoom] = useState(1);
  const [pan, setPan] = useState({ lon: 0, lat: 0 });
  const [mode, setMode] = useState<'fond' | 'bassins'>('fond');
  const [selection, setSelection] = useState<string | null>(null);
  const [localite, setLocalite] = useState<Localite | null>(null);
  const [contourFocus, setContourFocus] = useState<string | null>(null);
  const [recherche, setRecherche] = useState('');
  const [aRetirer, setARetirer] = useState<{ sorte: 'pack' | 'contour'; cle: string } | null>(null);

  const reinitialiser = () => {
    setZoom(1);
    setPan({ lon: 0, lat: 0 });
  };

  // Reads the drawings the choice needs that are not there yet; a failure leaves the choice as it was.
  const charger = async (c: ChoixFonds, calque?: string): Promise<boolean> => {
    const manquants = [c.actif, ...c.superposes].filter((k): k is string => !!k && !dessins[k]);
    try {
      const lus = await Promise.all(manquants.map((cle) => appeler('carte.fond', { cle, calque: cle === calque })));
      setDessins((d) => ({ ...d, ...Object.fromEntries(lus.map((l) => [l.cle, l])) }));
      setChoix(c);
      setErreurFond('');
      return true;
    } catch (e) {
      setErreurFond((e as Error).message);
      return false;
    }
  };

  const retenir = (c: ChoixFonds) => void appeler('carte.choisir', { actif: c.actif ?? '', superposes: c.superposes }).catch(() => undefined);

  useEffect(() => {
    appeler('carte.page', {}).then(
      (v) => {
        setVue(v);
        setErreurFond(v.erreurFonds);
        void charger(v.choix);
      },
      (e: Error) => setErreurPage(e.message),
    );
  }, []);

  if (!vue) return <ChargementPage erreur={erreurPage} />;

  const actif = choix.actif ? dessins[choix.actif] : undefined;
  const superposes = choix.superposes.filter((k) => k !== choix.actif && dessins[k]).map((k) => dessins[k]);
  const packs = [...(actif ? [{ dessin: actif, administratif: false }] : []), ...superposes.map((d) => ({ dessin: d, administratif: true }))];
  const bornes = reunirBornes(packs.map((p) => p.dessin.bornes));
  const contourVise = contourFocus ? vue.contours.find((c) => c.code === contourFocus) : undefined;
  const vueFond = mode === 'fond' && !!bornes && !localite && !contourVise;
  const base: Vue = contourVise
    ? cadreContour(contourVise.ring)
    : localite
      ? { lon: localite.lon, lat: localite.lat, etendueLon: 0.075, etendueLat: 0.075 }
      : vueFond && bornes
        ? cadreFond(bornes)
        : cadreBassins(vue.marqueurs);
  const v = vueEffective(base, zoom, pan);
  const localites = packs.flatMap((p) => p.dessin.localites);
  const requete = recherche.trim().toLowerCase();
  const trouvees = requete ? localites.filter((l) => l.nom.toLowerCase().includes(requete)).slice(0, 30) : [];
  const regions = packs.filter((p) => p.dessin.niveau === 1).reduce((s, p) => s + p.dessin.etiquettes.length, 0);
  const departements = packs.filter((p) => p.dessin.niveau === 2).reduce((s, p) => s + p.dessin.etiquettes.length, 0);
  const bassinChoisi = selection ? vue.marqueurs.find((m) => m.id === selection) : undefined;

  const focaliserLocalite = (l: Localite) => {
    setContourFocus(null);
    setLocalite(l);
    setMode('fond');
    reinitialiser();
    setRecherche(l.nom);
  };
  const focaliserContour = (code: string) => {
    setLocalite(null);
    setContourFocus(code);
    setMode('bassins');
    reinitialiser();
  };
  const choisirBassin = (id: string) => {
    setSelection(id);
    setContourFocus(null);
    setLocalite(null);
    setMode('bassins');
    reinitialiser();
  };
  const vueGenerale = (m: 'fond' | 'bassins') => {
    setContourFocus(null);
    setLocalite(null);
    setMode(m);
    reinitialiser();
  };

  const choisirActif = async (cle: string) => {
    const c = { actif: cle, superposes: choix.superposes.filter((k) => k !== cle) };
    if (await charger(c)) {
      retenir(c);
      vueGenerale('fond');
    }
  };
  const superposer = async (cle: string, oui: boolean) => {
    const c = { actif: choix.actif, superposes: oui ? [...choix.superposes, cle] : choix.superposes.filter((k) => k !== cle) };
    if (await charger(c, cle)) retenir(c);
  };

  const importerFond = async (e: Event) => {
    const f = await lireFichier(e, vue.limites.fond);
    if (!f) return;
    try {
      const r = await appeler('carte.importerFond', f);
      setVue({ ...vue, fonds: r.fonds });
      await choisirActif(r.cle);
    } catch (err) {
      setErreurFond((err as Error).message);
    }
  };
  const retirerFond = async (cle: string) => {
    setARetirer(null);
    try {
      const r = await appeler('carte.retirerFond', { cle });
      setVue({ ...vue, fonds: r.fonds });
      setDessins(({ [cle]: _, ...reste }) => reste);
      await charger(r.choix);
      vueGenerale('fond');
    } catch (err) {
      setErreurFond((err as Error).message);
    }
  };
  const importerContour = async (e: Event) => {
    const f = await lireFichier(e, vue.limites.contour);
    if (!f) return;
    try {
      const r = await appeler('carte.importerContour', f);
      setVue({ ...vue, ...r });
      setErreurContour('');
      setAffichage({ ...affichage, contours: true });
      focaliserContour(r.code);
    } catch (err) {
      setErreurContour((err as Error).message);
    }
  };
  const retirerContour = async (code: string) => {
    setARetirer(null);
    try {
      const r = await appeler('carte.retirerContour', { code });
      setVue({ ...vue, ...r });
      setContourFocus(null);
      setErreurContour('');
    } catch (err) {
      setErreurContour((err as Error).message);
    }
  };
  const suite = async () => {
    const r = await appeler('carte.page', { debut: vue.lignes.length });
    setVue({ ...vue, lignes: [...vue.lignes, ...r.lignes], total: r.total });
  };
  const actualiserBassins = async () => {
    try {
      const r = await appeler('carte.page', {});
      setVue({ ...vue, ...r, fonds: vue.fonds, choix: vue.choix });
      setSelection(null);
      reinitialiser();
    } catch (err) {
      setErreurPage((err as Error).message);
    }
  };

  const basculer = (cle: keyof Affichage, actif: boolean) => setAffichage({ ...affichage, [cle]: actif });

  return (
    <section class="registrePage cartePage">
      <header class="moduleHeader">
        <div>
          <p class="eyebrow">INFRASTRUCTURES · HORS LIGNE</p>
          <h1>Carte SIG</h1>
          <p class="moduleIntro">Visualisation des étangs, bacs et cages géolocalisés, sans connexion Internet.</p>
        </div>
        <div class="moduleActions">
          <Bouton variante="secondaire" onClick={() => void actualiserBassins()}>
            ↻ Actualiser les bassins
          </Bouton>
        </div>
      </header>

      <CartesStats
        cartes={[
          { libelle: 'Bassins & cages', valeur: vue.compteurs.total, legende: 'dans le registre' },
          { libelle: 'Géolocalisées', valeur: vue.compteurs.geolocalises, legende: 'positions GPS valides' },
          { libelle: 'Sans GPS', valeur: vue.compteurs.sansGps, legende: 'à compléter dans Bassins' },
          { libelle: 'Surface en eau géolocalisée', valeur: vue.compteurs.surface, legende: 'surface déclarée, non mesurée' },
        ]}
      />

      <Panneau classe="cartePanneau">
        <div class="carteTete">
          <div>
            <h2>Carte géographique hors ligne</h2>
            <p class="formText">Fond GeoJSON local facultatif (routes, localités, limites) · aucun accès Internet.</p>
          </div>
          <div class="carteBoutons">
            <Bouton variante="secondaire" petit disabled={!actif?.bornes} onClick={() => vueGenerale('fond')}>
              Voir tout le Niger
            </Bouton>
            <Bouton variante="secondaire" petit disabled={vue.marqueurs.length === 0} onClick={() => vueGenerale('bassins')}>
              Voir les bassins
            </Bouton>
            <Bouton variante="secondaire" petit onClick={reinitialiser}>
              Recentrer et réinitialiser
            </Bouton>
          </div>
        </div>

        <div class="carteOutils">
          <BoiteLocalites
            recherche={recherche}
            onRecherche={setRecherche}
            affichage={affichage}
            onAffichage={basculer}
            nombreLocalites={localites.length}
            trouvees={trouvees}
            onLocalite={focaliserLocalite}
          />
          <BoiteContours
            contours={vue.contours}
            affichage={affichage}
            onAffichage={basculer}
            onImporter={(e) => void importerContour(e)}
            onCentrer={focaliserContour}
            onRetirer={(code) => setARetirer({ sorte: 'contour', cle: code })}
            erreur={erreurContour}
          />
          <BoitePacks
            fonds={vue.fonds}
            choix={choix}
            onSuperposer={(cle, oui) => void superposer(cle, oui)}
            affichage={affichage}
            onAffichage={basculer}
            superposes={superposes.length}
            regions={regions}
            departements={departements}
          />
        </div>

        <p class="formText">
          Navigation : cliquer-glisser pour déplacer · molette à sensibilité réduite · boutons +, − et recentrage dans la carte · double-clic pour agrandir.
        </p>

        <ZoneCarte base={base} vue={v} zoom={zoom} pan={pan} setZoom={setZoom} setPan={setPan} reinitialiser={reinitialiser}>
          <DessinCarte
            vue={v}
            zoom={zoom}
            packs={packs}
            affichage={affichage}
            contours={vue.contours}
            localites={localites}
            marqueurs={vue.marqueurs}
            selection={selection}
            onLocalite={focaliserLocalite}
            onBassin={choisirBassin}
          />
        </ZoneCarte>

        <BarreFonds
          fonds={vue.fonds}
          choix={choix}
          actif={actif}
          onImporter={(e) => void importerFond(e)}
          onChoisir={(cle) => void choisirActif(cle)}
          onRetirer={(cle) => setARetirer({ sorte: 'pack', cle })}
        />
        <p class="carteStatut" role="status">
          {actif ? `${actif.objets} objets cartographiques chargés · ${actif.nom}` : 'Aucun fond cartographique installé'}
          {' · Les fonds cartographiques restent sur cet ordinateur, hors du fichier de sauvegarde.'}
        </p>
        <p class="formText">
          {`Vue active : ${vueFond ? 'fond du Niger' : 'bassins'}. Les coordonnées GPS sont affichées selon leur position déclarée ; les points hors cadre ne sont pas déplacés artificiellement.`}
        </p>
        {erreurFond && (
          <p class="carteErreur" role="alert">
            {erreurFond}
          </p>
        )}
        <p class="formText">
          Les données du fond proviennent uniquement du fichier GeoJSON importé. Distances, surfaces et limites foncières non certifiées. Un point
          représente les coordonnées déclarées, pas le périmètre du bassin. Les points d’eau sont affichés en bleu.
        </p>
      </Panneau>

      {localite && (
        <FocusLocalite
          localite={localite}
          onRetour={() => {
            setRecherche('');
            vueGenerale('fond');
          }}
        />
      )}
      {bassinChoisi && <FocusBassin bassin={bassinChoisi} />}

      <TableBassins lignes={vue.lignes} total={vue.total} totalRegistre={vue.totalRegistre} onVoir={choisirBassin} onSuite={() => void suite()} />

      {aRetirer?.sorte === 'pack' && (
        <DialogueConfirmation
          titre="Retirer ce pack"
          phrase="Retirer uniquement ce pack cartographique ? Les bassins et leurs contours ne seront pas supprimés."
          libelleConfirmer="Retirer ce pack"
          onAnnuler={() => setARetirer(null)}
          onConfirmer={() => void retirerFond(aRetirer.cle)}
        />
      )}
      {aRetirer?.sorte === 'contour' && (
        <DialogueConfirmation
          titre="Retirer ce contour"
          phrase={`Retirer le contour GPS de ${aRetirer.cle} ? Le registre Bassins ne sera pas modifié.`}
          libelleConfirmer="Retirer ce contour"
          onAnnuler={() => setARetirer(null)}
          onConfirmer={() => void retirerContour(aRetirer.cle)}
        />
      )}
    </section>
  );
}
