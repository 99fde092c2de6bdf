// The filter bar (`filtersBar`): search field, status selector whose first choice is "Tous", "Réinitialiser".
// Usage: <BarreFiltres recherche={q} onRecherche={setQ} placeholder="Rechercher par nom, code, téléphone, commune…"
//          statut={statut} onStatut={setStatut} statuts={['Actif', 'Inactif']} />
// With no statuts the bar has the search field and "Réinitialiser" only; libelleRecherche names the field.
// "Réinitialiser" empties the search and puts the selector back on "Tous". Extra selectors go in children.
import type { ComponentChildren } from 'preact';
import { Bouton } from './Bouton';

export const TOUS = 'Tous';

export interface ProprietesFiltres {
  recherche: string;
  onRecherche: (texte: string) => void;
  placeholder: string;
  statut: string;
  onStatut: (statut: string) => void;
  statuts: string[];
  libelleStatut?: string;
  libelleTous?: string; // the first choice's text when it is not "Tous" ("Toutes")
  libelleRecherche?: string;
  // A page whose filters have other defaults (or extra selectors) puts them back itself.
  onReinitialiser?: () => void;
  children?: ComponentChildren;
  // Selectors that come before the status one (the species, coarser than a status).
  avantStatut?: ComponentChildren;
}

export function BarreFiltres(p: ProprietesFiltres) {
  return (
    <div class={p.statuts.length > 0 ? 'filtersBar' : 'filtersBar sansStatut'} role="search">
      <input
        type="search"
        class="searchField"
        value={p.recherche}
        placeholder={p.placeholder}
        aria-label={p.libelleRecherche ?? 'Rechercher'}
        onInput={(e) => p.onRecherche(e.currentTarget.value)}
      />
      {p.avantStatut}
      {p.statuts.length > 0 && (
        <select value={p.statut} aria-label={p.libelleStatut ?? 'Statut'} onChange={(e) => p.onStatut(e.currentTarget.value)}>
          {[TOUS, ...p.statuts].map((s) => (
            <option key={s} value={s}>
              {s === TOUS ? (p.libelleTous ?? TOUS) : s}
            </option>
          ))}
        </select>
      )}
      {p.children}
      <Bouton
        variante="secondaire"
        onClick={() => {
          if (p.onReinitialiser) return p.onReinitialiser();
          p.onRecherche('');
          p.onStatut(TOUS);
        }}
      >
        Réinitialiser
      </Bouton>
    </div>
  );
}
