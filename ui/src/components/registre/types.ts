// What a register page receives from its core view command and what its description holds.
// A register page is described once (columns, filters, form fields, deletion texts, empty
// state) and PageRegistreMetier does the rest: see PageRegistreMetier.tsx.
import type { ComponentChildren } from 'preact';
import type { ActionLigne, PageRegistre } from '../../commandes';
import type { IconeAction } from '../ActionsLigne';
import type { CarteStat } from '../CartesStats';
import type { Colonne } from '../Tableau';

export type Fiche = Record<string, unknown>;

// A choice of a select: a text shown as it is stored, or a value with its label.
export type Choix = string | { valeur: string; libelle?: string };

// Every row carries its stored record (for "Modifier") and the text the search looks in.
export interface LigneRegistre {
  id: string;
  code: string;
  fiche: Fiche;
  recherche: string;
  statut?: unknown;
  // A record cancelled with a trail (or a ledger entry offset by one): listed, struck through.
  annulee?: boolean;
}

export interface VueRegistre<L extends LigneRegistre = LigneRegistre> {
  lignes: L[];
  cartes: CarteStat[];
  nouveau: Fiche; // a new record's fields
  options: Record<string, Choix[]>; // the selects' choices by field name
}

// "<page>.enregistrer": saved, or refused by the form's checks with the field to mark.
export interface ReponseEnregistrement<V> {
  ok: boolean;
  notice: string;
  champ?: string;
  id?: string;
  vue?: V;
}

export type DescriptionChamp = {
  nom: string;
  libelle: string;
  pleineLargeur?: boolean;
  placeholder?: string;
  aide?: string; // a line of help under the field
  // The record's identity typed at creation (a registration number): read-only while editing,
  // with this help instead.
  verrouilleEnEdition?: string;
} & (
  | { genre: 'texte' }
  | { genre: 'nombre'; min?: number; pas?: number }
  | { genre: 'zoneTexte' }
  | { genre: 'date' } // jj/mm/aaaa typed, YYYY-MM-DD sent
  | { genre: 'choix'; options?: string } // key of vue.options, the field's name by default
  | { genre: 'affichage'; rendu: (valeurs: Fiche) => ComponentChildren } // read-only, computed by the core
);

export interface ContexteEtatVide<V> {
  vue: V;
  nouveau: () => void;
  ouvrirPage: (id: string) => void;
}

// A button of a row that runs one of the register's actions on that record ("Suspendre").
export interface BoutonAction {
  commande: ActionLigne;
  libelle: string; // the icon button's tooltip and accessible name
  icone: IconeAction;
  args?: Record<string, string>;
}

export interface DescriptionRegistre<L extends LigneRegistre, V extends VueRegistre<L>> {
  commande: PageRegistre; // "pisciculteurs" → pisciculteurs.page, .enregistrer, .supprimer, .controlerSuppression
  icone: string; // the register's icon, shown by the empty states
  // secondaire: a second register under the page's first one (a log under its register).
  entete: { eyebrow?: string; titre: string; explication: string; action: string; secondaire?: boolean };
  avis?: ComponentChildren; // a standing notice under the header
  recherche: { placeholder: string; libelle?: string };
  statuts?: string[]; // the status selector's choices after "Tous"; none: no selector
  selecteurStatut?: { libelle: string; tous: string }; // its accessible name and first choice ("Type", "Toutes")
  verrouillee?: (ligne: L) => boolean; // a row whose "Modifier" and "Supprimer" are shown disabled
  modifiable?: boolean; // false: no "Modifier" (a log only ever added to)
  supprimable?: boolean; // false: no "Supprimer"
  actionsLigne?: (ligne: L) => BoutonAction[];
  legende: string; // the table's accessible name
  colonnes: Colonne<L>[];
  formulaire: {
    eyebrow: string;
    titreNouveau: string;
    titreModifier: string;
    libelleCreer?: string;
    libelleModifier?: string;
    champs: DescriptionChamp[];
    // A warning that also keeps the form from being sent (a farm without any farmer).
    avertissement?: (vue: V) => string | null;
    // A rule applied as the user types (a new pond's type brings its default density).
    apresSaisie?: (champ: string, valeurs: Fiche, creation: boolean, vue: V) => Fiche;
  };
  suppression: {
    eyebrow?: string;
    titre: (ligne: L) => string;
    phrase: (ligne: L) => string;
    verifierAvant?: boolean; // ask the core before opening the confirmation
  };
  etatVide: (contexte: ContexteEtatVide<V>) => ComponentChildren; // the register is empty
  titreAucunResultat?: string;
  texteAucunResultat?: string;
  // "notice": the frame's timed notice; "ligne": a status line of the page, kept until the next action.
  messages?: 'notice' | 'ligne';
  aide?: ComponentChildren; // hint under the table
}
