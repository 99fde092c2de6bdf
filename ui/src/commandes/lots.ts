// What "lots.page" and "lots.fiche" answer: rows with their figures already written the French way.
import type { CarteStat } from './communs';

export interface FicheLot {
  id?: string;
  nom: string;
  espece: string;
  souche: string;
  stade: string;
  fermeId: string;
  bassinId: string;
  origine: string;
  fournisseur: string;
  dateEmpoissonnement: string;
  nombreInitial: number | string;
  poidsMoyenInitial: number | string;
  poidsCible: number | string;
  responsable: string;
  observations: string;
  code?: string;
}

export interface LigneLot {
  id: string;
  code: string;
  nom: string;
  icone: string;
  sousTitre: string;
  bassin: string;
  bassinId: string;
  empoissonne: string;
  effectif: string;
  depart: string;
  survie: string;
  morts: string;
  poidsMoyen: string;
  objectif: string;
  biomasse: string;
  densite: string;
  statut: string;
  enCours: boolean;
  delaiAttente: string;
  recherche: string;
  fiche: FicheLot;
}

export interface ChoixBassin {
  id: string;
  libelle: string;
  nom: string;
  actif: boolean;
  enAssec: boolean;
  fermeId: string;
}

export interface VueLots {
  lignes: LigneLot[];
  cartes: CarteStat[];
  nouveau: FicheLot;
  aujourdhui: string;
  options: {
    origines: string[];
    issues: string[];
    fermes: { id: string; libelle: string }[];
    bassins: ChoixBassin[];
    personnel: string[];
  };
}

export interface FeuilleLot {
  titre: string;
  ligne: string;
  cartes: CarteStat[];
  perspective: string;
  bassins: { date: string; mouvement: string; motif: string }[];
  mortalitesTitre: string;
  mortalites: { date: string; morts: string; cause: string }[];
}
