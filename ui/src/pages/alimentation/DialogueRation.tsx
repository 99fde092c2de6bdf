// "Distribuer une ration": the core takes the feed out of the stock and records the ration in one commit.
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import type { FicheRation, VueAlimentation } from '../../commandes/alimentation';

interface Proprietes {
  vue: VueAlimentation;
  page: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: VueAlimentation & VuePagee) => void;
}

export function DialogueRation({ vue, page, onFermer, onFait }: Proprietes) {
  const [fiche, setFiche] = useState<FicheRation>(() => ({ ...vue.nouveau }));
  const { envoyer, envoi, marque, refus } = useEnvoi<VueAlimentation>((v) => v && onFait(v), onFermer, page);
  const changer = (champ: keyof FicheRation, v: string) => setFiche((f) => ({ ...f, [champ]: v }));
  const conseil = vue.conseils.find((l) => l.id === fiche.lotId)?.conseil;
  return (
    <DialogueFormulaire
      eyebrow="MODULE ALIMENTATION"
      titre="Distribuer une ration"
      onFermer={onFermer}
      onEnregistrer={() => void envoyer('alimentation.enregistrer', { fiche })}
      refus={refus}
      enCours={envoi || vue.options.aliments.length === 0}
      libelleEnregistrer="Distribuer et sortir du stock"
    >
      <Champ nom="lotId" libelle="Lot de poissons">
        <ListeChoix valeur={fiche.lotId} vide="Choisir un lot" choix={vue.options.lots} onChoix={(v) => changer('lotId', v)} {...marque('lotId')} />
      </Champ>
      <Champ nom="stockId" libelle="Aliment">
        <ListeChoix valeur={fiche.stockId} vide="Choisir un aliment" choix={vue.options.aliments} onChoix={(v) => changer('stockId', v)} {...marque('stockId')} />
      </Champ>
      <Champ nom="quantite" libelle="Quantité distribuée">
        <ChampNombre valeur={fiche.quantite} required {...marque('quantite')} onValeur={(v) => changer('quantite', v)} />
      </Champ>
      <Champ nom="date" libelle="Date">
        <ChampDate valeur={fiche.date} required {...marque('date')} onValeur={(v) => changer('date', v)} />
      </Champ>
      <Champ nom="observations" libelle="Observations" pleineLargeur>
        <textarea rows={2} value={fiche.observations} placeholder="Ex. 2 repas, appétit faible, eau chaude" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
      {conseil && <p class="formText fullWidth">{conseil}</p>}
    </DialogueFormulaire>
  );
}
