// "Nouveau relevé": a pond, a date and time, the measures taken (the others stay empty).
import { useState } from 'preact/hooks';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate, ChampHeure, ChampNombre } from '../../components/champs';
import type { NouveauReleve, VueEau } from '../../commandes/eau';

export function FormulaireReleve({ vue, bassinId, onFermer, onFait }: { vue: VueEau; bassinId: string; onFermer: () => void; onFait: () => void }) {
  const [fiche, setFiche] = useState<NouveauReleve>({ ...vue.nouveau, bassinId });
  const { envoyer, envoi, marque, marquer, refus } = useEnvoi(onFait, onFermer);
  const changer = (champ: string, valeur: string) => setFiche((f) => ({ ...f, [champ]: valeur }));
  const espece = vue.options.bassins.find((b) => b.id === fiche.bassinId)?.espece ?? '—';

  const enregistrer = () => {
    // Like a number input: a measure below 0 or off its step is marked and nothing is sent.
    const horsPas = vue.options.mesures.find((m) => {
      const texte = (fiche[m.cle] ?? '').trim().replace(',', '.');
      const v = Number(texte);
      return texte !== '' && Number.isFinite(v) && (v < 0 || Math.abs(v / m.pas - Math.round(v / m.pas)) > 1e-9);
    });
    if (horsPas) return marquer(horsPas.cle);
    return envoyer('eau.enregistrer', { fiche });
  };

  return (
    <DialogueFormulaire eyebrow="MODULE QUALITÉ DE L’EAU" titre="Nouveau relevé" onFermer={onFermer} onEnregistrer={enregistrer} enCours={envoi} refus={refus} libelleEnregistrer="Enregistrer le relevé">
      <Champ nom="bassinId" libelle="Bassin">
        <ListeChoix valeur={fiche.bassinId ?? ''} vide="Choisir un bassin" choix={vue.options.bassins} onChoix={(id) => changer('bassinId', id)} {...marque('bassinId')} />
      </Champ>
      <Champ nom="date" libelle="Date">
        <ChampDate valeur={fiche.date} {...marque('date')} onValeur={(v) => changer('date', v)} />
      </Champ>
      <Champ nom="heure" libelle="Heure">
        <ChampHeure valeur={fiche.heure} {...marque('heure')} onValeur={(v) => changer('heure', v)} />
      </Champ>
      {vue.options.mesures.map((m) => (
        <Champ nom={m.cle} key={m.cle} libelle={m.libelle}>
          <ChampNombre valeur={fiche[m.cle] ?? ''} placeholder="non mesuré" {...marque(m.cle)} onValeur={(v) => changer(m.cle, v)} />
        </Champ>
      ))}
      <Champ libelle="Observations" pleineLargeur>
        <textarea rows={2} value={fiche.observations} placeholder="Ex. couleur de l’eau, poissons en surface, odeur, pluie récente" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
      <p class="formText fullWidth">{`Laissez vide un paramètre non mesuré. Seuils appliqués : ceux de l’espèce du lot en cours dans le bassin (${espece}).`}</p>
    </DialogueFormulaire>
  );
}
