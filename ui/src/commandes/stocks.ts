// What "stocks.page" and "stocks.historique" answer: rows already written the French way.
import type { CarteStat } from './communs';

export interface FicheArticle {
  produit: string;
  categorie: string;
  quantite: number | string;
  unite: string;
  emplacement: string;
  seuilAlerte: number | string;
  observations: string;
  [champ: string]: unknown;
}

// The article a movement is about, as its row shows it.
export interface ArticleMouvement {
  id: string;
  produit: string;
  quantiteActuelle: string;
  unite: string;
}

export interface LigneStock extends ArticleMouvement {
  code: string;
  fiche: FicheArticle;
  recherche: string;
  observations: string;
  categorie: string;
  quantite: string;
  emplacement: string;
  alerte: boolean;
  statut: string;
}

export interface VueStocks {
  lignes: LigneStock[];
  cartes: CarteStat[];
  nouveau: FicheArticle;
  options: { categorie: string[]; unite: string[]; type: string[] };
}

export interface LigneMouvement {
  id: string;
  date: string;
  article: string;
  type: string;
  quantite: string;
  avant: string;
  apres: string;
  motif: string;
}

export interface HistoriqueStocks {
  lignes: LigneMouvement[];
  total: number;
  debut: number;
  illisible: boolean;
}
