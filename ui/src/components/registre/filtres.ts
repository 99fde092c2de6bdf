// The search and status filter of register pages, remembered while the interface runs: leaving a
// page and coming back finds them as they were.
import { useState } from 'preact/hooks';
import { TOUS } from '../BarreFiltres';
import type { LigneRegistre } from './types';

const memoire = new Map<string, { recherche: string; statut: string }>();

export function useFiltresMemorises(page: string) {
  const depart = memoire.get(page) ?? { recherche: '', statut: TOUS };
  const [recherche, setRecherche] = useState(depart.recherche);
  const [statut, setStatut] = useState(depart.statut);
  return {
    recherche,
    statut,
    setRecherche: (r: string) => {
      memoire.set(page, { recherche: r, statut: memoire.get(page)?.statut ?? statut });
      setRecherche(r);
    },
    setStatut: (s: string) => {
      memoire.set(page, { recherche: memoire.get(page)?.recherche ?? recherche, statut: s });
      setStatut(s);
    },
  };
}

// Rows whose status is the chosen one ("Tous": any) and whose search text holds the query,
// both lower-cased the French way, the query trimmed.
export function filtrerLignes<L extends LigneRegistre>(lignes: L[], recherche: string, statut: string): L[] {
  const q = recherche.trim().toLocaleLowerCase('fr');
  return lignes.filter(
    (l) => (statut === TOUS || l.statut === statut) && (!q || l.recherche.toLocaleLowerCase('fr').includes(q)),
  );
}
