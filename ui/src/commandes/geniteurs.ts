// What "geniteurs.page" and "geniteurs.fiche" answer: rows and sheet already written the French way.
import type { CarteStat } from './communs';

export interface FicheGeniteur {
  identifiant: string;
  nom: string;
  espece: string;
  souche: string;
  sexe: string;
  dateNaissance: string;
  naissanceEstimee: boolean;
  poids: number | string;
  fermeId: string;
  bassinId: string;
  origine: string;
  dateEntree: string;
  signes: string;
  observations: string;
  statut?: string;
}

export interface LigneGeniteur {
  id: string;
  code: string;
  fiche: FicheGeniteur;
  recherche: string;
  symbole: string;
  identifiant: string;
  detail: string;
  libelle: string;
  espece: string;
  souche: string;
  sexe: string;
  age: string;
  poids: string;
  bassin: string;
  reproductions: string;
  alevins: string;
  statutTexte: string;
  actif: boolean;
  statut: string;
}

export interface Option {
  valeur: string;
  libelle: string;
}

export interface VueGeniteurs {
  lignes: LigneGeniteur[];
  cartes: CarteStat[];
  nouveau: FicheGeniteur;
  aujourdhui: string;
  options: {
    especes: (Option & { souches: string[] })[];
    sexe: string[];
    origine: string[];
    motifsSortie: string[];
    fermes: { id: string; libelle: string }[];
    bassins: { id: string; libelle: string; fermeId: string }[];
  };
}

export interface FeuilleGeniteur {
  id: string;
  eyebrow: string;
  titre: string;
  cartes: CarteStat[];
  identification: string[];
  productivite: string[];
  reproductions: { id: string; date: string; methode: string; partenaire: string; oeufs: string; issue: string; larvesAlevins: string }[];
  sante: { id: string; date: string; type: string; motif: string; intervenant: string; rappel: string }[];
}
