// What the frame offers every page, through `useCadre()`.
// Usage in a page: const { afficherNotice } = useCadre(); … afficherNotice(reponse.notice);
import { createContext } from 'preact';
import { useContext } from 'preact/hooks';
import type { ModuleMenu, Structure } from './types';

// A form another page asks a register page to open once it shows (the dashboard's shortcuts).
export type Intention = { commande: string; formulaire: 'nouveau' } | { commande: string; formulaire: 'modifier'; id: string };

export interface Cadre {
  // The notice of the window: a success ("✓ " + text) leaves after 2600 ms (4500 ms above 70
  // characters); a refusal (`refus`) has no tick and stays until the user dismisses it.
  afficherNotice: (texte: string, refus?: boolean) => void;
  // The production pages' variant: the same, without the tick.
  afficherNoticePage: (texte: string, refus?: boolean) => void;
  effacerNoticePage: () => void;
  // Opens another page (alerts and dashboard shortcuts), with a form to open there.
  ouvrirPage: (id: string, intention?: Intention) => void;
  // The form the opened page is asked to open; taken once by that page.
  intention: Intention | null;
  prendreIntention: () => void;
  modules: ModuleMenu[];
  structure: Structure;
  // Reads again what the frame shows (organisation, alert badge) after a page changed it.
  rafraichirCadre: () => void;
  hoteDisponible: boolean;
  // The running version ("1.0.4"), as the core states the product.
  version: string;
}

export const ContexteCadre = createContext<Cadre | null>(null);

export function useCadre(): Cadre {
  const cadre = useContext(ContexteCadre);
  if (!cadre) throw new Error('useCadre hors du cadre');
  return cadre;
}
