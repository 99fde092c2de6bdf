// What the forecasts command answers: every figure is written by the core.
export type OngletPrevisions = 'production' | 'lots' | 'stocks' | 'transformation';

export interface ValeurScenario {
  texte: string;
  alerte: boolean; // at or under the summed threshold (stocks)
}

export interface LignePrevision {
  nom: string;
  note: string; // "Seuil : 25 sacs", "Entrée : 150 kg" or empty
  unite: string;
  reference: string;
  valeurs: ValeurScenario[]; // pessimistic, central, optimistic
}

export interface VuePrevisions {
  compteurs: Record<OngletPrevisions, number>;
  sourcesIllisibles: string[];
  registresIllisibles: string[];
  baisse: number;
  hausse: number;
  onglet: OngletPrevisions;
  lignes: LignePrevision[];
  total: number;
  debut: number;
  totalRegistre: number;
}

export interface ArgumentsPrevisions {
  baisse: number;
  hausse: number;
  onglet: OngletPrevisions;
  debut?: number;
  nombre?: number;
}
