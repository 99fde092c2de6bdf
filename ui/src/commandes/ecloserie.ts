// What "reproduction.page" answers: spawns already written the French way, with the dialogs' proposals.
import type { CarteStat } from './communs';

export interface FichePonte {
  femelleId: string;
  maleId: string;
  methode: string;
  datePonte: string;
  poidsOeufs: number | string;
  nbOeufs: number | string;
  observations: string;
}

export interface LignePonte {
  id: string;
  code: string;
  fiche: FichePonte;
  recherche: string;
  femelle: string;
  espece: string;
  male: string;
  methode: string;
  ponte: string;
  datePonte: string;
  dateEclosionPrevue: string;
  oeufs: string;
  poidsOeufs: string;
  eclosion: string;
  eclosionDetail: string;
  issue: string;
  reussie: boolean;
  alevinage: boolean;
  enAttente: boolean;
  larvesAlevins: string;
  lot: string;
  supprimable: boolean;
  nbOeufs: number;
  nbLarves: number;
  larvesProposees: number;
  nomPropose: string;
  statut: string;
}

export interface ChoixGeniteur {
  id: string;
  libelle: string;
  espece: string;
  incubation: number;
}

export interface VueEcloserie {
  lignes: LignePonte[];
  cartes: CarteStat[];
  attendues: { id: string; femelle: string; detail: string; badge: string; actif: boolean }[];
  nouveau: FichePonte;
  aujourdhui: string;
  delais: string;
  bassinPropose: string;
  options: {
    femelles: ChoixGeniteur[];
    males: ChoixGeniteur[];
    bassins: { id: string; libelle: string }[];
    methodes: string[];
    issues: string[];
    stades: string[];
  };
}
