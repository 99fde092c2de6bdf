// The shapes every command's arguments and answers are built of, below every register's own.
export type Fiche = Record<string, unknown>;
export type Rien = Record<string, never>;

// What a page asks of its register: the rows matching its search and filters, in its order,
// from `debut`, `nombre` at a time (200 by default).
export interface ArgumentsPage {
  recherche?: string;
  filtres?: Record<string, string>;
  tri?: { champ: string; descendant?: boolean };
  debut?: number;
  nombre?: number;
}

// What every register page view carries besides its own members.
export interface VuePagee {
  total: number; // rows matching the search and filters
  debut: number;
  totalRegistre: number; // rows of the whole view
  creationPossible: boolean; // false when the register's own table cannot be read
  registresIllisibles: string[]; // one warning line per table the page cannot read
}

// The one answer of a save or an action: done with the notice and the page's window, or
// refused by the form's checks with the field to mark. Anything else is a thrown French text.
export type ReponseRegistre<V> = { ok: true; notice: string; id?: string; vue: V & VuePagee } | { ok: false; notice: string; champ?: string };


// A stat card: small label, large number (formatted by the core), caption.
export interface CarteStat {
  libelle: string;
  valeur: string | number;
  legende?: string;
}

// A dated measure of a chart.
export interface PointMesure {
  id: string;
  date: string; // YYYY-MM-DD
  valeur: number;
}

// A limit drawn as a line across the chart (a species' minimum oxygen, a batch's target weight).
export interface Seuil {
  valeur: number;
  libelle: string;
}
