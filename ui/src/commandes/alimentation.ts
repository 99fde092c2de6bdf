// What "alimentation.page" answers: rations, feeds, advised rations and cards, written the French way.
import type { CarteStat } from './communs';
import type { ArticleMouvement, FicheArticle } from './stocks';

export interface LigneRation {
  id: string;
  code: string;
  fiche: Record<string, unknown>;
  recherche: string;
  dateAffichee: string;
  lot: string;
  aliment: string;
  quantite: string;
  observations: string;
  annulee: boolean;
  annulation: string;
}

export interface LigneAliment extends ArticleMouvement {
  code: string;
  fiche: FicheArticle;
  produit: string;
  observations: string;
  quantite: string;
  emplacement: string;
  autonomie: string | null;
  autonomieFaible: boolean;
  alerte: boolean;
}

export interface LigneConseil {
  id: string;
  code: string;
  nom: string;
  effectifPoids: string;
  biomasse: string;
  taux: string;
  ration: string;
  recent: string;
  trente: string;
  indice: string | null;
  indiceEleve: boolean;
  conseil: string; // the ration dialog's hint
}

export interface FicheRation {
  lotId: string;
  stockId: string;
  quantite: number | string;
  date: string;
  observations: string;
}

export interface VueAlimentation {
  lignes: LigneRation[];
  aliments: LigneAliment[];
  conseils: LigneConseil[];
  cartes: CarteStat[];
  nouveau: FicheRation;
  nouvelAliment: FicheArticle;
  options: {
    lots: { id: string; libelle: string }[];
    aliments: { id: string; libelle: string }[];
    categorie: string[];
    unite: string[];
    type: string[];
  };
}
