// What "eau.page" and "eau.historique" answer.
import type { CarteStat, PointMesure, Seuil } from './communs';

export interface LigneEau {
  id: string;
  nom: string;
  sousTitre: string;
  dernier: string | null;
  age: string;
  // Temperature, oxygen, pH, ammonia, nitrites, transparency: each from the freshest reading that has it.
  mesures: { valeur: string; date: string | null }[];
  niveau: 'Urgent' | 'Attention' | 'Bon' | 'Aucun relevé';
  constats: string;
  aDesReleves: boolean;
}

export type NouveauReleve = Record<string, string>;

export interface VueEau {
  lignes: LigneEau[];
  cartes: CarteStat[];
  aide: string;
  aujourdhui: string;
  nouveau: NouveauReleve;
  options: {
    bassins: { id: string; libelle: string; espece: string }[];
    mesures: { cle: string; libelle: string; pas: number }[];
  };
}

export interface HistoriqueEau {
  titre: string;
  oxygene: PointMesure[];
  temperature: PointMesure[];
  seuils: { oxygene: Seuil[]; temperature: Seuil[] }; // the limits of the pond's species
  lignes: { id: string; code: string; date: string; valeurs: string[]; confirmation: string }[];
}
