// What the national dashboard command answers: every figure is written by the core.
export type IdFiliere = 'toutes' | 'tilapia' | 'silures' | 'autres' | 'transformation';

export interface ChoixNational {
  filiere: IdFiliere;
  region: string;
  departement: string;
  commune: string;
  espece: string;
}

export interface RegionNationale {
  id: string;
  nom: string;
  pisciculteurs: string;
  fermes: string;
  poissons: string;
  barre: number; // % of the largest regional fish count
  donnees: boolean;
}

export interface VueNational {
  filiere: IdFiliere;
  choix: { departements: string[]; communes: string[]; especes: string[] };
  transformations: string;
  registresIllisibles: string[];
  // Absent for the processing chain.
  cartes?: Record<'pisciculteurs' | 'fermes' | 'superficie' | 'poissons' | 'lots' | 'recoltes' | 'stocksEnAlerte', string>;
  recoltes?: { cle: string; quantite: string }[];
  especes?: { espece: string; poissons: string }[];
  regions?: RegionNationale[];
  // null when a place is chosen: stocks are not tied to places.
  stocks?: { lignes: string; alertes: string; details: { produit: string; quantite: string; seuil: string; unite: string }[] } | null;
}
