// What "references.tables" answers: the shared reference tables.
export interface Espece {
  cle: string;
  nom: string;
  souches: string[];
  dureeIncubationJours: number;
  poidsCible: number;
  tMin: number;
  tMax: number;
  o2Min: number;
}

export interface TypeBassin {
  type: string;
  densiteMax: number;
}

export interface TablesDeReference {
  especes: Espece[];
  typesBassin: TypeBassin[];
  stades: string[];
  motifsSortieGeniteur: string[];
  unites: string[];
  unitesStocksAchats: string[];
  unitesRecoltes: string[];
}
