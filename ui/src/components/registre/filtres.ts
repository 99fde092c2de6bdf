// The search and status filter of register pages, remembered while the interface runs: leaving a
// page and coming back finds them as they were.
import { useState } from 'preact/hooks';
import { TOUS } from '../BarreFiltres';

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
