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

export interface Demarrage {
  produit: { id: string; nom: string; version: string };
  menu: ModuleMenu[];
  structure: Structure;
  hoteDisponible: boolean;
}
