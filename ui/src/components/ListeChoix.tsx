// A select of records: a first empty choice ("Choisir un bassin"), then each record by its label.
// Usage: <ListeChoix valeur={fiche.bassinId} vide="Choisir un bassin" choix={vue.options.bassins}
//          onChoix={(id) => changer('bassinId', id)} {...marque('bassinId')} />
// A choice with `desactive` is shown but cannot be taken (a pond still drying).
export interface ChoixListe {
  id: string;
  libelle: string;
  desactive?: boolean;
}

export function ListeChoix({ valeur, vide, choix, onChoix, desactive, ...attributs }: { valeur: string; vide: string; choix: ChoixListe[]; onChoix: (id: string) => void; desactive?: boolean; 'aria-invalid'?: true }) {
  return (
    <select value={valeur} disabled={desactive} {...attributs} onChange={(e) => onChoix(e.currentTarget.value)}>
      <option value="">{vide}</option>
      {choix.map((c) => (
        <option key={c.id} value={c.id} disabled={c.desactive}>
          {c.libelle}
        </option>
      ))}
    </select>
  );
}
