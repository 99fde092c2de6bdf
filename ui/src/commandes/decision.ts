// The business-intelligence view as the core computes it; every figure comes formatted.
export interface CarteDecision {
  libelle: string;
  valeur: string;
  note: string;
}
export interface BarreSource {
  titre: string;
  lignes: string;
  largeur: number; // % of the track
}
export interface EtatSource {
  titre: string;
  domaine: string;
  lignes: string;
  etat: string;
  illisible: boolean;
}
export interface VueDecision {
  cartes: CarteDecision[];
  barres: Record<string, BarreSource[]>; // by domain choice, "Toutes" included
  indicateurs: { libelle: string; valeur: string; source: string }[];
  rendement: { valeur: string; note: string };
  sources: EtatSource[];
  avertissement: string | null;
}
