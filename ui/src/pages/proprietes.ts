// What the frame hands the pages and the organisation dialog: the pages take it from here, below
// the page list that imports them.
import type { Structure } from '../types';

// What the frame hands every page (pages also reach the notice and navigation through useCadre()).
export interface ProprietesPage {
  structure: Structure;
  // Opens the organisation dialog "Votre structure"; undefined while that dialog is not built.
  onEditStructure?: () => void;
  modulesDisponibles: string[];
  onOuvrir: (id: string) => void;
}

// The organisation dialog of the frame (eyebrow "CONFIGURATION", title "Votre structure").
export interface ProprietesDialogueStructure {
  structure: Structure;
  onFermer: () => void;
  onEnregistre: () => void;
}
