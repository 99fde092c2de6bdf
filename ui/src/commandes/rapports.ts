import type { CarteStat } from './communs';

// One card of the reports grid: `nom` is what the page sends back to export it.
export interface CarteRapport {
  nom: string;
  titre: string;
  icone: string;
  description: string;
}

export interface VueRapports {
  cartes: CarteStat[];
  rapports: CarteRapport[];
  registresIllisibles: string[];
}

// The message of an export; in a browser the file itself, to download here.
export interface ExportRapport {
  message: string;
  telechargement?: { nom: string; contenu?: string; base64?: string };
}
