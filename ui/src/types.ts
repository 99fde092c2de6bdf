// Shapes of what the core answers to the frame.
export interface ModuleMenu {
  id: string;
  label: string;
  description: string;
  icon: string;
}

export interface Structure {
  nom?: string;
  responsable?: string;
  [champ: string]: unknown;
}

// What the frame shows around every page, read again at every change of page.
export interface EtatCadre {
  structure: Structure;
  alertesASuivre: number;
  // A register the alerts read cannot be read: the badge does not pass for clear.
  alertesIncompletes?: boolean;
}

export interface Demarrage extends EtatCadre {
  produit: { id: string; nom: string; version: string };
  menu: ModuleMenu[];
  hoteDisponible: boolean;
  // Why a register cannot go on (a journal found at start that could not be replayed).
  arrets: string[];
  // What the start mended in a register an older version had damaged (one line per repair).
  reparations?: string[];
}

// A stored field shown as text: anything but a text (a damaged or older record) reads as empty.
export function texteDe(valeur: unknown): string {
  return typeof valeur === 'string' ? valeur.trim() : '';
}
