// What the core's sales page view holds (core/commerce/ventes/vue.cpp).
import type { CarteStat } from './communs';

export interface LigneVente {
  id: string;
  code: string;
  fiche: Record<string, unknown>;
  recherche: string;
  date: string;
  client: string;
  produit: string;
  lot: string;
  quantite: string;
  total: string;
  recu: string;
  reste: string;
  etat: string;
  encaissable: boolean;
  annulee: boolean;
  annulation: string;
  totalMontant: number;
  recuMontant: number;
}

export interface Recu {
  id: string;
  code: string;
  venteId: string;
  venteCode: string;
  date: string;
  montant: string;
  mode: string;
  venteExiste: boolean;
  annulee: boolean;
  annulation: string;
}

export interface ChoixVente {
  valeur: string;
  libelle: string;
  desactive?: boolean;
}

export interface VueVentes {
  lignes: LigneVente[];
  cartes: CarteStat[];
  // The receipts panel's first window; more come from "ventes.recus".
  encaissements: Recu[];
  encaissementsTotal: number;
  aujourdhuiUtc: string;
}

export interface FenetreRecus {
  encaissements: Recu[];
  encaissementsTotal: number;
}

// What the sale dialog offers, read from the core when it opens.
export interface ChoixDialogueVente {
  // `taxes`: the taxes set to apply by default, ticked when the dialog opens.
  nouveau: { lotId: string; stockId: string; taxes: string[] };
  options: { lotId: ChoixVente[]; stockId: ChoixVente[]; paiement: string[]; clients: string[] };
  fiscalite: ParametresFiscaux;
}

// A printable invoice or receipt built by the core, and what the host files it under.
export interface DocumentCommercial {
  html: string;
  reference: string;
  kind: string;
}

// The tax settings a sale's taxes are ticked from.
export interface ParametresFiscaux {
  pays: string;
  identifiantFiscal: string;
  taxes: { id: string; nom: string; taux: number; parDefaut: boolean }[];
}
