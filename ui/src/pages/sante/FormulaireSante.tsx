// The health form: a new intervention (three presets, or a reminder's copy) or a change. The core
// checks everything and books the cost; this keeps what was typed.
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import type { FicheSante, LigneSante, VueSante } from '../../commandes/sante';

export interface Ouverture {
  ligne: LigneSante | null; // null: a new record
  fiche: FicheSante;
}

interface Proprietes {
  vue: VueSante;
  ouverture: Ouverture;
  page: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: VueSante & VuePagee) => void;
}

function Liste({ valeur, choix, onChoix }: { valeur: string; choix: string[]; onChoix: (v: string) => void }) {
  return (
    <select value={valeur} onChange={(e) => onChoix(e.currentTarget.value)}>
      {choix.map((c) => (
        <option key={c} value={c}>
          {c}
        </option>
      ))}
    </select>
  );
}

export function FormulaireSante({ vue, ouverture, page, onFermer, onFait }: Proprietes) {
  const { ligne } = ouverture;
  const [fiche, setFiche] = useState<FicheSante>(() => ({ ...ouverture.fiche }));
  const [comptabiliser, setComptabiliser] = useState(true);
  const { envoyer, envoi, marque, refus } = useEnvoi<VueSante>((v) => v && onFait(v), onFermer, page);
  const changer = (champ: keyof FicheSante, valeur: string) => setFiche((f) => ({ ...f, [champ]: valeur }));
  const comptabilise = Boolean(ligne?.fiche.financeId);
  const mortalite = fiche.type === 'Mortalité';
  const propre = ligne?.fiche.lotId;
  const lots = propre && !vue.options.lots.some((l) => l.id === propre) ? [...vue.options.lots, { id: propre, libelle: ligne.cible }] : vue.options.lots;
  const geniteurs = vue.options.geniteurs.filter((g) => g.actif || g.id === ligne?.fiche.geniteurId);
  const titre = ligne ? 'Modifier l’intervention' : mortalite ? 'Déclarer une mortalité' : fiche.statut === 'Planifié' ? 'Planifier une intervention' : 'Nouvelle intervention';
  const fiches = { ...fiche, ...(ligne ? {} : { comptabiliser }) };
  return (
    <DialogueFormulaire
      eyebrow="MODULE SANTÉ"
      titre={titre}
      onFermer={onFermer}
      refus={refus}
      onEnregistrer={() => void envoyer('sante.enregistrer', { ...(ligne ? { id: ligne.id } : {}), fiche: fiches })}
      enCours={envoi}
      libelleEnregistrer={ligne ? 'Enregistrer les modifications' : 'Enregistrer'}
    >
      <Champ nom="type" libelle="Type d’intervention">
        <Liste valeur={fiche.type} choix={vue.options.types} onChoix={(v) => changer('type', v)} />
      </Champ>
      <Champ nom="statut" libelle="Statut">
        <Liste valeur={fiche.statut} choix={['Réalisé', 'Planifié']} onChoix={(v) => changer('statut', v)} />
      </Champ>
      <Champ nom="date" libelle="Date">
        <ChampDate valeur={fiche.date} {...marque('date')} onValeur={(v) => changer('date', v)} />
      </Champ>
      <Champ nom="cible" libelle="Cible">
        <Liste valeur={fiche.cible} choix={['Lot', 'Géniteur']} onChoix={(v) => changer('cible', v)} />
      </Champ>
      {fiche.cible === 'Lot' ? (
        <>
          <Champ nom="lotId" libelle="Lot de poissons">
            <ListeChoix valeur={fiche.lotId} vide="Choisir un lot" choix={lots} {...marque('lotId')} onChoix={(id) => changer('lotId', id)} />
          </Champ>
          <Champ nom="nbMorts" libelle="Poissons morts constatés">
            <ChampNombre valeur={fiche.nbMorts} {...marque('nbMorts')} onValeur={(v) => changer('nbMorts', v)} />
          </Champ>
        </>
      ) : (
        <Champ nom="geniteurId" libelle="Géniteur">
          <ListeChoix valeur={fiche.geniteurId} vide="Choisir un géniteur" choix={geniteurs} {...marque('geniteurId')} onChoix={(id) => changer('geniteurId', id)} />
        </Champ>
      )}
      <Champ nom="motif" libelle={mortalite ? 'Cause probable' : 'Maladie / motif'}>
        <input value={fiche.motif} list="causesSante" placeholder="Choisir ou saisir" onInput={(e) => changer('motif', e.currentTarget.value)} />
        <datalist id="causesSante">
          {vue.options.causes.map((c) => (
            <option key={c} value={c} />
          ))}
        </datalist>
      </Champ>
      {!mortalite && (
        <>
          <Champ libelle="Produit">
            <input value={fiche.produit} placeholder="Ex. sel (NaCl), chaux, oxytétracycline" onInput={(e) => changer('produit', e.currentTarget.value)} />
          </Champ>
          <Champ libelle="Dose">
            <input value={fiche.dose} placeholder="Ex. 10 g/L pendant 30 min" onInput={(e) => changer('dose', e.currentTarget.value)} />
          </Champ>
          <Champ libelle="Mode d’application">
            <Liste valeur={fiche.voie} choix={vue.options.voies} onChoix={(v) => changer('voie', v)} />
          </Champ>
          <Champ nom="delaiAttenteJours" libelle="Délai d’attente avant récolte (jours)">
            <ChampNombre valeur={fiche.delaiAttenteJours} {...marque('delaiAttenteJours')} onValeur={(v) => changer('delaiAttenteJours', v)} />
          </Champ>
          <Champ nom="prochainRappel" libelle="Prochain rappel">
            <ChampDate valeur={fiche.prochainRappel} {...marque('prochainRappel')} onValeur={(v) => changer('prochainRappel', v)} />
          </Champ>
        </>
      )}
      <Champ libelle="Intervenant">
        <input value={fiche.veterinaire} placeholder="Ex. vétérinaire, technicien piscicole" onInput={(e) => changer('veterinaire', e.currentTarget.value)} />
      </Champ>
      <Champ nom="cout" libelle="Coût (FCFA)">
        <ChampNombre valeur={fiche.cout} disabled={comptabilise} {...marque('cout')} onValeur={(v) => changer('cout', v)} />
      </Champ>
      {!ligne && fiche.statut === 'Réalisé' && (
        <label class="field">
          <span>
            <input type="checkbox" checked={comptabiliser} onChange={(e) => setComptabiliser(e.currentTarget.checked)} /> Enregistrer le coût en dépense dans Finances
          </span>
        </label>
      )}
      {comptabilise && <p class="formText fullWidth">Coût comptabilisé dans Finances : montant, statut, date, type et cible ne se modifient plus.</p>}
      <Champ libelle="Observations" pleineLargeur>
        <textarea rows={2} value={fiche.observations} placeholder="Symptômes observés : nage en surface, nageoires abîmées, taches, perte d’appétit…" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}
