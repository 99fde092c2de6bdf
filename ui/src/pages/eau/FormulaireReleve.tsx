// "Nouveau relevé": a pond, a date and time, the measures taken (the others stay empty).
import { useState } from 'preact/hooks';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import type { NouveauReleve, VueEau } from './types';

export function FormulaireReleve({ vue, bassinId, onFermer, onFait }: { vue: VueEau; bassinId: string; onFermer: () => void; onFait: () => void }) {
  const [fiche, setFiche] = useState<NouveauReleve>({ ...vue.nouveau, bassinId });
  const { envoyer, envoi, marque, marquer } = useEnvoi(onFait, onFermer);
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
    <DialogueFormulaire eyebrow="MODULE QUALITÉ DE L’EAU" titre="Nouveau relevé" onFermer={onFermer} onEnregistrer={enregistrer} enCours={envoi} libelleEnregistrer="Enregistrer le relevé">
      <Champ libelle="Bassin">
        <ListeChoix valeur={fiche.bassinId ?? ''} vide="Choisir un bassin" choix={vue.options.bassins} onChoix={(id) => changer('bassinId', id)} {...marque('bassinId')} />
      </Champ>
      <Champ libelle="Date">
        <input type="date" value={fiche.date} max={vue.aujourdhui} {...marque('date')} onInput={(e) => changer('date', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Heure">
        <input type="time" value={fiche.heure} {...marque('heure')} onInput={(e) => changer('heure', e.currentTarget.value)} />
      </Champ>
      {vue.options.mesures.map((m) => (
        <Champ key={m.cle} libelle={m.libelle}>
          <input inputMode="decimal" value={fiche[m.cle] ?? ''} placeholder="non mesuré" {...marque(m.cle)} onInput={(e) => changer(m.cle, e.currentTarget.value)} />
        </Champ>
      ))}
      <Champ libelle="Observations" pleineLargeur>
        <textarea rows={2} value={fiche.observations} placeholder="Ex. couleur de l’eau, poissons en surface, odeur, pluie récente" onInput={(e) => changer('observations', e.currentTarget.value)} />
      </Champ>
      <p class="formText fullWidth">{`Laissez vide un paramètre non mesuré. Seuils appliqués : ceux de l’espèce du lot en cours dans le bassin (${espece}).`}</p>
    </DialogueFormulaire>
  );
}
