// What "echantillonnages.page" and "echantillonnages.courbe" answer.
import type { CarteStat, PointMesure, Seuil } from './communs';

export interface LigneCroissance {
  id: string;
  libelle: string;
  echantillonnages: string;
  nbEchantillonnages: number;
  espece: string;
  age: string;
  bassin: string;
  dernier: string | null;
  poidsMoyen: string;
  vise: string;
  gmqRecent: number | null;
  croissanceRecente: string;
  croissanceGlobale: string;
  biomasse: string;
  effectif: string;
  pret: boolean;
  recolte: string | null;
  dans: string | null;
}

export interface NouvelEchantillonnage {
  lotId: string;
  date: string;
  nbPeses: number | string;
  poidsTotal: number | string;
  tailleMoyenne: number | string;
  observations: string;
}

export interface VueEchantillonnages {
  lignes: LigneCroissance[];
  cartes: CarteStat[];
  avertissement: string;
  aujourdhui: string;
  nouveau: NouvelEchantillonnage;
  options: { lots: { id: string; libelle: string }[] };
}

export interface CourbeLot {
  titre: string;
  points: PointMesure[];
  seuils: Seuil[]; // the batch's target weight
  lignes: { id: string; code: string; date: string; peses: string; poidsMoyen: string; taille: string; observations: string; confirmation: string }[];
}
