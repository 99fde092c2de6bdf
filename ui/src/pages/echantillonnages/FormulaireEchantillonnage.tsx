// "Nouvel échantillonnage": a batch in progress, a date, the fish weighed and their total weight.
import { useState } from 'preact/hooks';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import type { LigneCroissance, NouvelEchantillonnage, VueEchantillonnages } from '../../commandes/echantillonnages';

const g = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });

export function FormulaireEchantillonnage({ vue, lotId, onFermer, onFait }: { vue: VueEchantillonnages; lotId: string; onFermer: () => void; onFait: () => void }) {
  const [fiche, setFiche] = useState<NouvelEchantillonnage>({ ...vue.nouveau, lotId });
  const { envoyer, envoi, marque, refus } = useEnvoi(onFait, onFermer);
  const changer = (champ: keyof NouvelEchantillonnage, valeur: string) => setFiche((f) => ({ ...f, [champ]: valeur }));

  // The weight this sampling will give, beside the batch's current one.
  const nb = Number(fiche.nbPeses);
  const total = Number(fiche.poidsTotal);
  const ligne: LigneCroissance | undefined = vue.lignes.find((l) => l.id === fiche.lotId);
  const apercu = nb > 0 && total > 0 ? `${g.format(total / nb)} g${ligne ? ` (précédent : ${ligne.poidsMoyen})` : ''}` : '—';

  const enregistrer = () => envoyer('echantillonnages.enregistrer', { fiche });

  return (
    <DialogueFormulaire eyebrow="MODULE ÉCHANTILLONNAGES" titre="Nouvel échantillonnage" onFermer={onFermer} onEnregistrer={enregistrer} enCours={envoi} refus={refus}>
      <Champ nom="lotId" libelle="Lot">
        <ListeChoix valeur={fiche.lotId} vide="Choisir un lot" choix={vue.options.lots} onChoix={(id) => changer('lotId', id)} {...marque('lotId')} />
      </Champ>
      <Champ nom="date" libelle="Date">
        <ChampDate valeur={fiche.date} {...marque('date')} onValeur={(v) => changer('date', v)} />
      </Champ>
      <Champ nom="nbPeses" libelle="Nombre de poissons pesés">
        <ChampNombre valeur={fiche.nbPeses} {...marque('nbPeses')} onValeur={(v) => changer('nbPeses', v)} />
      </Champ>
      <Champ nom="poidsTotal" libelle="Poids total de l’échantillon (g)">
        <ChampNombre valeur={fiche.poidsTotal} {...marque('poidsTotal')} onValeur={(v) => changer('poidsTotal', v)} />
      </Champ>
      <Champ nom="tailleMoyenne" libelle="Taille moyenne (cm, facultatif)">
        <ChampNombre valeur={fiche.tailleMoyenne} {...marque('tailleMoyenne')} onValeur={(v) => changer('tailleMoyenne', v)} />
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
