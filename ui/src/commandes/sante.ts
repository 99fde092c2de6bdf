// What "sante.page" answers: records, calendar and figures already written the French way.
import type { CarteStat } from './communs';

export interface FicheSante {
  date: string;
  type: string;
  cible: string;
  lotId: string;
  geniteurId: string;
  nbMorts: number | string;
  motif: string;
  produit: string;
  dose: string;
  voie: string;
  veterinaire: string;
  cout: number | string;
  delaiAttenteJours: number | string;
  prochainRappel: string;
  statut: string;
  observations: string;
  financeId?: string;
  code?: string;
}

export interface LigneSante {
  id: string;
  code: string;
  fiche: FicheSante;
  recherche: string;
  date: string;
  planifiee: boolean;
  typeIntervention: string;
  motif: string;
  cible: string;
  traites: string;
  morts: string;
  nbMorts: number;
  produit: string;
  produitDetail: string;
  intervenant: string;
  attente: string;
  rappel: string;
  cout: string;
  comptabilise: boolean;
  type: string;
}

export interface EntreeCalendrier {
  id: string;
  rappel: boolean;
  echeance: string;
  intervention: string;
  cible: string;
  etat: string;
  retard: boolean;
}

export interface VueSante {
  lignes: LigneSante[];
  cartes: CarteStat[];
  mortalite: { lot: string; morts: string; taux: string; niveau: string; gravite: number }[];
  calendrier: EntreeCalendrier[];
  delaisAttente: string[];
  nouveau: FicheSante;
  aujourdhui: string;
  options: {
    types: string[];
    voies: string[];
    causes: string[];
    lots: { id: string; libelle: string }[];
    geniteurs: { id: string; libelle: string; actif: boolean }[];
  };
}
