// The shared reference tables (species, pond types, stages, exit reasons, units), asked of
// the core once per session: forms never keep copies of their own.
import { appeler } from './commandes';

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
  regions: string[];
}

let enCours: Promise<TablesDeReference> | null = null;

export function tablesDeReference(): Promise<TablesDeReference> {
  if (!enCours) {
    enCours = appeler('references.tables', {});
    // A failed call is asked again next time rather than kept.
    enCours.catch(() => {
      enCours = null;
    });
  }
  return enCours;
}
