// A select of records: a first empty choice ("Choisir un bassin"), then each record by its label.
// A list of more than 15 records gets a search field beside it: typing keeps the matching records
// (every word, accents and case aside) and takes the first of them when the chosen one is not among them.
// Usage: <ListeChoix valeur={fiche.bassinId} vide="Choisir un bassin" choix={vue.options.bassins}
//          onChoix={(id) => changer('bassinId', id)} {...marque('bassinId')} />
// A choice with `desactive` is shown but cannot be taken (a pond still drying).
import type { JSX } from 'preact';
import { useState } from 'preact/hooks';

export interface ChoixListe {
  id: string;
  libelle: string;
  desactive?: boolean;
}

export const SEUIL_RECHERCHE = 15;

// Lower case without accents, so "etang" finds "Étang".
export function sansAccents(texte: string): string {
  return texte.normalize('NFD').replace(/\p{M}/gu, '').toLocaleLowerCase('fr');
}

// The choices whose label holds every word of the search.
export function filtrerChoix<C extends ChoixListe>(choix: C[], recherche: string): C[] {
  const mots = sansAccents(recherche).split(/\s+/).filter(Boolean);
  if (mots.length === 0) return choix;
  return choix.filter((c) => {
    const l = sansAccents(c.libelle);
    return mots.every((m) => l.includes(m));
  });
}

type Attributs = Omit<JSX.SelectHTMLAttributes<HTMLSelectElement>, 'value' | 'onChange' | 'disabled'>;

export function ListeChoix({
  valeur,
  vide,
  choix,
  onChoix,
  desactive,
  ...attributs
}: Attributs & { valeur: string; vide?: string; choix: ChoixListe[]; onChoix: (id: string) => void; desactive?: boolean }) {
  const [recherche, setRecherche] = useState('');
  const cherchable = choix.length > SEUIL_RECHERCHE && !desactive;
  const trouves = cherchable ? filtrerChoix(choix, recherche) : choix;
  // The chosen record stays listed, so the select never shows another one than the form holds.
  const montres = trouves.some((c) => c.id === valeur) ? trouves : [...choix.filter((c) => c.id === valeur), ...trouves];
  const liste = (
    <select value={valeur} disabled={desactive} {...attributs} onChange={(e) => onChoix(e.currentTarget.value)}>
      {vide !== undefined && <option value="">{vide}</option>}
      {montres.map((c) => (
        <option key={c.id} value={c.id} disabled={c.desactive}>
          {c.libelle}
        </option>
      ))}
    </select>
  );
  if (!cherchable) return liste;
  return (
    <div class="choixCherchable">
      {liste}
      <input
        type="search"
        class="searchField"
        value={recherche}
        placeholder="Rechercher…"
        aria-label="Rechercher dans la liste"
        autoComplete="off"
        onInput={(e) => {
          const texte = e.currentTarget.value;
          setRecherche(texte);
          const premier = filtrerChoix(choix, texte).find((c) => !c.desactive);
          if (texte.trim() && premier && !filtrerChoix(choix, texte).some((c) => c.id === valeur)) onChoix(premier.id);
        }}
        onKeyDown={(e) => {
          // Enter takes the search's choice rather than sending the form.
          if (e.key === 'Enter') e.preventDefault();
        }}
      />
      {recherche.trim() && <small class="choixCompte">{`${trouves.length} sur ${choix.length}`}</small>}
    </div>
  );
}
