// What "production.page" answers: rows with their texts already written the French way.
import type { CarteStat } from './communs';

export interface FicheRecolte {
  pisciculteurId: string;
  fermeId: string;
  produit: string;
  typePeche: string;
  lotId: string;
  nombrePoissons: number | string;
  dateProduction: string;
  quantite: number | string;
  unite: string;
  prixUnitaire: number | string;
  observations: string;
  [champ: string]: unknown;
}

// A batch as the dialog shows it: its choice, the fish left, the hint, its latest withdrawal end.
export interface ChoixLotRecolte {
  id: string;
  libelle: string;
  fermeId: string;
  enCours: boolean;
  restants: string;
  indication: string;
  finDelai: string;
}

export interface LigneRecolte {
  id: string;
  code: string;
  icone: string;
  produit: string;
  detail: string;
  pisciculteur: string;
  ferme: string;
  lot: string;
  date: string;
  quantite: string;
  parPoisson: string;
  prix: string;
  entree: string | null; // "✓ STK-0001" once entered into stock
  ecarte: string | null; // the tooltip of "À écarter" while the withdrawal period runs
  confirmation: string;
  suppression: string;
  recherche: string;
  fiche: FicheRecolte;
}

export interface VueRecoltes {
  lignes: LigneRecolte[];
  cartes: CarteStat[];
  nouveau: FicheRecolte;
  aujourdhui: string;
  avertissement: string;
  arret: string; // an entry into stock left half-done that could not be completed at start
  options: {
    produits: string[];
    typesPeche: string[];
    unites: string[];
    pisciculteurs: { id: string; libelle: string }[];
    fermes: { id: string; libelle: string; pisciculteurId: string }[];
  };
}
