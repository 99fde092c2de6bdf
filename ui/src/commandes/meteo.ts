// What the weather commands answer: every text is written by the core.
export type VilleMeteo = Record<string, unknown> & { name: string; latitude: number; longitude: number };

export interface JourMeteo {
  date: string;
  conditions: string;
  min: string;
  max: string;
  pluie: string;
  probabilite: string;
  vent: string;
}

export interface CacheAffiche {
  miseAJour: string;
  avertissementVille: string;
  cartes: { libelle: string; valeur: string }[];
  conditions: string;
  jours: JourMeteo[];
  risques: string[];
}

export interface VueMeteo {
  ville: VilleMeteo;
  nomVille: string;
  coordonnees: string;
  cache: CacheAffiche | null;
}

// An answer to a request that is no longer the latest of its kind carries only `perime`.
export type ReponseActualisation =
  | { perime: true }
  | { ok: true; vue: VueMeteo; avertissement?: string }
  | { ok: false; message: string; vue: VueMeteo };

export type ReponseRecherche = { perime: true } | { resultats: { ville: VilleMeteo; libelle: string }[]; message: string };
