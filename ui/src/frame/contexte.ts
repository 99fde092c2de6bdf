// What the frame offers every page, through `useCadre()`.
// Usage in a page: const { afficherNotice } = useCadre(); … afficherNotice(reponse.notice);
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { ModuleMenu, Structure } from '../types';

export interface Cadre {
  // The timed notice of the window: "✓ " + text, 2600 ms (4500 ms above 70 characters).
  afficherNotice: (texte: string) => void;
  // The page-notice variant: no "✓ ", no timer; stays until clicked, replaced or cleared.
  afficherNoticePage: (texte: string) => void;
  effacerNoticePage: () => void;
  // Opens another page (alerts and dashboard shortcuts).
  ouvrirPage: (id: string) => void;
  modules: ModuleMenu[];
  structure: Structure;
  // Reads again what the frame shows (organisation, alert badge) after a page changed it.
  rafraichirCadre: () => void;
  hoteDisponible: boolean;
}

export const ContexteCadre = createContext<Cadre | null>(null);

export function useCadre(): Cadre {
  const cadre = useContext(ContexteCadre);
  if (!cadre) throw new Error('useCadre hors du cadre');
  return cadre;
}
