// What the core's sales page view holds (core/commerce/ventes/vue.cpp).
import type { CarteStat } from '../../components';
import type { ParametresFiscaux } from '../../commandes';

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
  nouveau: { lotId: string; stockId: string };
  options: { lotId: ChoixVente[]; stockId: ChoixVente[]; paiement: string[]; clients: string[] };
  fiscalite: ParametresFiscaux;
}
