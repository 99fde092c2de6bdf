// "Nouvel échantillonnage": a batch in progress, a date, the fish weighed and their total weight.
import { useState } from 'preact/hooks';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import type { LigneCroissance, NouvelEchantillonnage, VueEchantillonnages } from './types';

const g = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });

export function FormulaireEchantillonnage({ vue, lotId, onFermer, onFait }: { vue: VueEchantillonnages; lotId: string; onFermer: () => void; onFait: () => void }) {
  const [fiche, setFiche] = useState<NouvelEchantillonnage>({ ...vue.nouveau, lotId });
  const { envoyer, envoi, marque } = useEnvoi(onFait, onFermer);
  const changer = (champ: keyof NouvelEchantillonnage, valeur: string) => setFiche((f) => ({ ...f, [champ]: valeur }));

  // The weight this sampling will give, beside the batch's current one.
  const nb = Number(fiche.nbPeses);
  const total = Number(fiche.poidsTotal);
  const ligne: LigneCroissance | undefined = vue.lignes.find((l) => l.id === fiche.lotId);
  const apercu = nb > 0 && total > 0 ? `${g.format(total / nb)} g${ligne ? ` (précédent : ${ligne.poidsMoyen})` : ''}` : '—';

  const enregistrer = () => envoyer('echantillonnages.enregistrer', { fiche });

  return (
    <DialogueFormulaire eyebrow="MODULE ÉCHANTILLONNAGES" titre="Nouvel échantillonnage" onFermer={onFermer} onEnregistrer={enregistrer} enCours={envoi}>
      <Champ libelle="Lot">
        <ListeChoix valeur={fiche.lotId} vide="Choisir un lot" choix={vue.options.lots} onChoix={(id) => changer('lotId', id)} {...marque('lotId')} />
      </Champ>
      <Champ libelle="Date">
        <input type="date" value={fiche.date} max={vue.aujourdhui} {...marque('date')} onInput={(e) => changer('date', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Nombre de poissons pesés">
        <input type="number" min="1" step="1" value={fiche.nbPeses} {...marque('nbPeses')} onInput={(e) => changer('nbPeses', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Poids total de l’échantillon (g)">
        <input type="number" min="0.1" step="any" value={fiche.poidsTotal} {...marque('poidsTotal')} onInput={(e) => changer('poidsTotal', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Taille moyenne (cm, facultatif)">
        <input type="number" min="0" step="0.1" value={fiche.tailleMoyenne} {...marque('tailleMoyenne')} onInput={(e) => changer('tailleMoyenne', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Poids moyen calculé">
        <input value={apercu} readOnly tabIndex={-1} />
      </Champ>
      <Champ libelle="Observations" pleineLargeur>
        <textarea rows={2} value={fiche.observations} placeholder="Ex. poissons homogènes, quelques individus chétifs, appétit" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}
