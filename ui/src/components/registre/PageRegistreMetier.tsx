// The register page every register uses: header with its main action, stat cards, filter bar,
// table with "Modifier" / "Supprimer", empty states, the form dialog fed by the core's checks
// and the confirmation before a deletion. A register gives only its description (types.ts):
//
//   export function Pisciculteurs() {
//     return <PageRegistreMetier description={description} />;
//   }
//
// The core answers the commands "<commande>.page", ".enregistrer", ".supprimer" and
// ".controlerSuppression" (core/registre/registre_metier.hpp); every action answers the refreshed view.
import { useState } from 'preact/hooks';
import { invoke } from '../../bridge';
import { useCadre } from '../../frame/contexte';
import { BarreFiltres } from '../BarreFiltres';
import { CartesStats } from '../CartesStats';
import { ChargementPage } from '../ChargementPage';
import { DialogueConfirmation } from '../DialogueConfirmation';
import { PageRegistre, EnteteRegistre } from '../EnteteRegistre';
import { EtatVide } from '../EtatVide';
import { LigneAide, PanneauTableau } from '../Panneau';
import { BoutonsActions, Tableau } from '../Tableau';
import { useDonneesPage } from '../useDonneesPage';
import { filtrerLignes, useFiltresMemorises } from './filtres';
import { FormulaireRegistre } from './FormulaireRegistre';
import type { DescriptionRegistre, Fiche, LigneRegistre, ReponseEnregistrement, VueRegistre } from './types';

interface Edition {
  id: string | null; // null: a new record
  valeurs: Fiche;
  erreur: string;
  champ: string;
}

const ENVELOPPE = ['id', 'code', 'createdAt', 'updatedAt'];

export function PageRegistreMetier<L extends LigneRegistre, V extends VueRegistre<L>>({ description: d }: { description: DescriptionRegistre<L, V> }) {
  const { afficherNotice, ouvrirPage } = useCadre();
  const { donnees: vue, erreur, recharger, remplacer } = useDonneesPage<V>(`${d.commande}.page`);
  const filtres = useFiltresMemorises(d.commande);
  const [edition, setEdition] = useState<Edition | null>(null);
  const [aSupprimer, setASupprimer] = useState<L | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const [message, setMessage] = useState('');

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
      const r = await invoke<ReponseEnregistrement<V>>(`${d.commande}.enregistrer`, {
        ...(edition.id ? { id: edition.id } : {}),
        fiche: edition.valeurs,
      });
      if (r.ok) {
        setEdition(null);
        if (r.vue) remplacer(r.vue);
        signaler(r.notice);
      } else {
        // Refused by the form's checks: the dialog stays open, says why and marks the field.
        setEdition({ ...edition, erreur: r.notice, champ: r.champ ?? '' });
        if (d.messages === 'ligne') setMessage(r.notice);
      }
    } catch (e) {
      // Nothing was recorded (record gone, write refused): the dialog closes on the notice.
      setEdition(null);
      signaler((e as Error).message, true);
      recharger();
    } finally {
      setEnvoi(false);
    }
  };

  const demanderSuppression = async (l: L) => {
    setMessage('');
    if (d.suppression.verifierAvant) {
      try {
        const { refus } = await invoke<{ refus: string | null }>(`${d.commande}.controlerSuppression`, { id: l.id });
        if (refus) return signaler(refus, true);
      } catch (e) {
        return signaler((e as Error).message, true);
      }
    }
    setASupprimer(l);
  };
  const supprimer = async () => {
    if (!aSupprimer || envoi) return;
    setEnvoi(true);
    try {
      const r = await invoke<{ notice: string; vue: V }>(`${d.commande}.supprimer`, { id: aSupprimer.id });
      remplacer(r.vue);
      signaler(r.notice);
    } catch (e) {
      signaler((e as Error).message, true);
    } finally {
      setASupprimer(null);
      setEnvoi(false);
    }
  };

  const visibles = filtrerLignes(vue.lignes, filtres.recherche, filtres.statut);
  return (
    <PageRegistre>
      <EnteteRegistre eyebrow={d.entete.eyebrow} titre={d.entete.titre} explication={d.entete.explication} action={{ libelle: d.entete.action, onClick: nouveau }} />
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
      />
      <PanneauTableau>
        {vue.lignes.length === 0 ? (
          d.etatVide({ vue, nouveau, ouvrirPage })
        ) : visibles.length === 0 ? (
          <EtatVide icone={d.icone} titre={d.titreAucunResultat ?? 'Aucun résultat'} texte={d.texteAucunResultat ?? 'Modifiez les critères de recherche.'} />
        ) : (
          <Tableau
            legende={d.legende}
            lignes={visibles}
            cle={(l) => l.id}
            colonnes={d.colonnes}
            actions={(l) => <BoutonsActions onModifier={() => modifier(l)} onSupprimer={() => void demanderSuppression(l)} />}
          />
        )}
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
