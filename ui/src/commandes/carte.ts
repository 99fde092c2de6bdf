// What the map commands answer.
import type { VuePagee } from './communs';

export interface Marqueur {
  id: string;
  code: string;
  nom: string;
  lat: number;
  lon: number;
  cage: boolean;
  detail: string;
  gps: string;
}

export interface LigneBassin {
  id: string;
  code: string;
  nom: string;
  surface: string;
  latitude: string;
  longitude: string;
  geolocalise: boolean;
}

export interface Contour {
  code: string;
  name: string;
  ring: [number, number][];
  aire: string;
}

export interface ChoixFonds {
  actif: string | null;
  superposes: string[];
}

export interface VueCarte {
  compteurs: { total: number; geolocalises: number; sansGps: number; surface: string };
  marqueurs: Marqueur[];
  lignes: LigneBassin[];
  contours: Contour[];
  contoursIllisibles: boolean;
  fonds: { cle: string; nom: string }[];
  choix: ChoixFonds;
  erreurFonds: string;
  limites: { fond: number; contour: number };
}
export type VueCartePagee = VueCarte & Omit<VuePagee, 'creationPossible' | 'registresIllisibles'>;

export interface CadrePack {
  lon: number;
  lat: number;
  etendueLon: number;
  etendueLat: number;
}

export interface Localite {
  nom: string;
  type: string;
  lon: number;
  lat: number;
}

// A pack projected once into its own frame, in thousandths of a drawing unit.
export interface DessinPack {
  cle: string;
  nom: string;
  niveau: number;
  objets: number;
  cadre: CadrePack | null;
  bornes: [number, number, number, number] | null; // min lon, min lat, max lon, max lat
  polygones: string[];
  lignes: string;
  points: string;
  etiquettes: { nom: string; lon: number; lat: number }[];
  localites: Localite[];
}
