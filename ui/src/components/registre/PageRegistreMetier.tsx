// The register page every register uses: header with its main action, stat cards, filter bar,
// table with "Modifier" / "Supprimer" icons, empty states, the form dialog fed by the core's checks
// and the confirmation before a deletion. A register gives only its description (types.ts):
//
//   export function Pisciculteurs() {
//     return <PageRegistreMetier description={description} />;
//   }
//
// The core answers the commands "<commande>.page", ".enregistrer", ".supprimer" and
// ".controlerSuppression" (core/registre/registre_metier.hpp): the page shows the window of rows
// the core found for its search and status, and every action answers that window again.
import { useEffect, useRef, useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { useCadre } from '../../contexteCadre';
import { BarreFiltres } from '../BarreFiltres';
import { CartesStats } from '../CartesStats';
import { ChargementPage } from '../ChargementPage';
import { DialogueConfirmation } from '../DialogueConfirmation';
import { PageRegistre, EnteteRegistre } from '../EnteteRegistre';
import { EtatVide } from '../EtatVide';
import { LigneAide, PanneauTableau } from '../Panneau';
import { actionModifier, actionSupprimer, Tableau } from '../Tableau';
import { TOUS } from '../BarreFiltres';
import { useFiltresMemorises } from './filtres';
import { FormulaireRegistre } from './FormulaireRegistre';
import { RegistresIllisibles } from './RegistresIllisibles';
import { SuiteLignes } from './SuiteLignes';
import type { BoutonAction, DescriptionRegistre, Fiche, LigneRegistre, VueRegistre } from './types';
import { usePageRegistre } from './usePageRegistre';

interface Edition {
  id: string | null; // null: a new record
  valeurs: Fiche;
  erreur: string;
  champ: string;
}

const ENVELOPPE = ['id', 'code', 'createdAt', 'updatedAt'];

export interface ProprietesPageRegistre<L extends LigneRegistre, V extends VueRegistre<L>> {
  description: DescriptionRegistre<L, V>;
  // Two registers on one page: each write of one (onEcriture) makes the other ask its rows
  // again (actualisation grows), as its cards or choices read the first one's table.
  actualisation?: number;
  onEcriture?: () => void;
}

export function PageRegistreMetier<L extends LigneRegistre, V extends VueRegistre<L>>({ description: d, actualisation, onEcriture }: ProprietesPageRegistre<L, V>) {
  const { afficherNotice, ouvrirPage, intention, prendreIntention } = useCadre();
  const filtres = useFiltresMemorises(d.commande);
  const criteres = { recherche: filtres.recherche, ...(filtres.statut === TOUS ? {} : { filtres: { statut: filtres.statut } }) };
  const { vue, erreur, suite, remplacer: remplacerVue, argumentsPage, recharger } = usePageRegistre<V>(d.commande, criteres);
  const remplacer = (v: Parameters<typeof remplacerVue>[0]) => {
    remplacerVue(v);
    onEcriture?.();
  };
  const premiere = useRef(true);
  useEffect(() => {
    if (premiere.current) premiere.current = false;
    else recharger();
  }, [actualisation]);
  const [edition, setEdition] = useState<Edition | null>(null);
  const [aSupprimer, setASupprimer] = useState<L | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const [message, setMessage] = useState('');

  // A form asked by another page opens once the rows are there (a record to edit must be among them).
  useEffect(() => {
    if (!vue || !intention || intention.commande !== d.commande) return;
    prendreIntention();
    if (intention.formulaire === 'nouveau') nouveau();
    else {
      const ligne = vue.lignes.find((l) => l.id === intention.id);
      if (ligne) modifier(ligne);
    }
  }, [vue !== null, intention]);

  if (!vue) return <ChargementPage erreur={erreur} />;

  const signaler = (texte: string, refus = false) => (d.messages === 'ligne' ? setMessage(texte) : afficherNotice(texte, refus));

  const nouveau = () => {
    setMessage('');
    setEdition({ id: null, valeurs: { ...vue.nouveau }, erreur: '', champ: '' });
  };
  const modifier = (l: L) => {
    const valeurs = Object.fromEntries(Object.entries(l.fiche).filter(([k]) => !ENVELOPPE.includes(k)));
    setEdition({ id: l.id, valeurs, erreur: '', champ: '' });
  };
  const saisir = (champ: string, valeur: string) =>
    setEdition((e) => {
      if (!e) return e;
      const valeurs = { ...e.valeurs, [champ]: valeur };
      return { ...e, valeurs: d.formulaire.apresSaisie?.(champ, valeurs, e.id === null, vue) ?? valeurs };
    });

  const enregistrer = async () => {
    if (!edition || envoi) return;
    setEnvoi(true);
    try {
      const r = await appeler(`${d.commande}.enregistrer`, {
        ...(edition.id ? { id: edition.id } : {}),
        fiche: edition.valeurs,
        page: argumentsPage,
      });
      if (r.ok) {
        setEdition(null);
        remplacer(r.vue as unknown as typeof vue & object);
        signaler(r.notice);
      } else {
        // Refused by the form's checks: the dialog stays open, says why and marks the field.
        setEdition({ ...edition, erreur: r.notice, champ: r.champ ?? '' });
        if (d.messages === 'ligne') setMessage(r.notice);
      }
    } catch (e) {
      // Nothing was recorded (record gone, damaged register, write refused): the dialog stays
      // open with what was typed and says why.
      setEdition({ ...edition, erreur: (e as Error).message, champ: '' });
      if (d.messages === 'ligne') setMessage((e as Error).message);
    } finally {
      setEnvoi(false);
    }
  };

  const demanderSuppression = async (l: L) => {
    setMessage('');
    if (d.suppression.verifierAvant) {
      try {
        const { refus } = await appeler(`${d.commande}.controlerSuppression`, { id: l.id });
        if (refus) return signaler(refus, true);
      } catch (e) {
        return signaler((e as Error).message, true);
      }
    }
    setASupprimer(l);
  };
  // An action of a row ("Suspendre"): done at once, its notice in the page's way; a refusal
  // changes nothing and the rows stay as stored.
  const agir = async (l: L, a: BoutonAction) => {
    if (envoi) return;
    setEnvoi(true);
    setMessage('');
    try {
      const r = await appeler(a.commande, { id: l.id, ...(a.args ?? {}), page: argumentsPage });
      if (r.ok) remplacer(r.vue as unknown as typeof vue & object);
      signaler(r.notice, !r.ok);
    } catch (e) {
      signaler((e as Error).message, true);
    } finally {
      setEnvoi(false);
    }
  };
  const supprimer = async () => {
    if (!aSupprimer || envoi) return;
    setEnvoi(true);
    try {
      const r = await appeler(`${d.commande}.supprimer`, { id: aSupprimer.id, page: argumentsPage });
      if (r.ok) remplacer(r.vue as unknown as typeof vue & object);
      signaler(r.notice);
    } catch (e) {
      signaler((e as Error).message, true);
    } finally {
      setASupprimer(null);
      setEnvoi(false);
    }
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow={d.entete.eyebrow}
        titre={d.entete.titre}
        explication={d.entete.explication}
        secondaire={d.entete.secondaire}
        action={{ libelle: d.entete.action, onClick: nouveau, desactive: !vue.creationPossible }}
      />
      {d.avis && (
        <p class="standingNotice" role="note">
          {d.avis}
        </p>
      )}
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      {d.messages === 'ligne' && message && (
        <p class="pageMessage" role="status">
          {message}
        </p>
      )}
      <BarreFiltres
        recherche={filtres.recherche}
        onRecherche={filtres.setRecherche}
        placeholder={d.recherche.placeholder}
        libelleRecherche={d.recherche.libelle}
        statut={filtres.statut}
        onStatut={filtres.setStatut}
        statuts={d.statuts ?? []}
        libelleStatut={d.selecteurStatut?.libelle}
        libelleTous={d.selecteurStatut?.tous}
      />
      <PanneauTableau>
        {vue.totalRegistre === 0 ? (
          vue.creationPossible && d.etatVide({ vue, nouveau, ouvrirPage })
        ) : vue.lignes.length === 0 ? (
          <EtatVide icone={d.icone} titre={d.titreAucunResultat ?? 'Aucun résultat'} texte={d.texteAucunResultat ?? 'Modifiez les critères de recherche.'} />
        ) : (
          <Tableau
            legende={d.legende}
            lignes={vue.lignes}
            cle={(l) => l.id}
            colonnes={d.colonnes}
            barree={(l) => l.annulee === true}
            actionsLigne={(l) => [
              ...(d.modifiable !== false ? [actionModifier(() => modifier(l), d.verrouillee?.(l))] : []),
              ...(d.actionsLigne?.(l) ?? []).map((a) => ({ libelle: a.libelle, icone: a.icone, desactive: envoi, onClick: () => void agir(l, a) })),
              ...(d.supprimable !== false ? [actionSupprimer(() => void demanderSuppression(l), d.verrouillee?.(l))] : []),
            ]}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      {d.aide && <LigneAide>{d.aide}</LigneAide>}
      {edition && (
        <FormulaireRegistre
          description={d.formulaire}
          vue={vue}
          valeurs={edition.valeurs}
          creation={edition.id === null}
          erreur={edition.erreur}
          champInvalide={edition.champ}
          enCours={envoi}
          onSaisie={saisir}
          onFermer={() => setEdition(null)}
          onEnregistrer={() => void enregistrer()}
        />
      )}
      {aSupprimer && (
        <DialogueConfirmation
          eyebrow={d.suppression.eyebrow}
          titre={d.suppression.titre(aSupprimer)}
          phrase={d.suppression.phrase(aSupprimer)}
          enCours={envoi}
          onAnnuler={() => setASupprimer(null)}
          onConfirmer={() => void supprimer()}
        />
      )}
    </PageRegistre>
  );
}
