// Geometry of the dated-measures chart in a 640-wide drawing: where each point goes, the value
// axis with round graduations, the dates that fit without overlapping, and the limit lines.
// Usage: const g = geometrieCourbe(points, 170, seuils); if (!g) → "Au moins deux mesures…"; else draw g.
import type { PointMesure, Seuil } from '../commandes/communs';

export type { PointMesure, Seuil };

export interface PointPlace extends PointMesure {
  x: number;
  y: number;
}

export interface GeometrieCourbe {
  points: PointPlace[];
  base: number; // y of the date axis
  haut: number; // y of the top of the drawing area
  gauche: number; // x of the value axis
  droite: number; // x of the right end of the drawing area
  graduations: { valeur: number; y: number }[];
  dates: { date: string; x: number }[];
  seuils: (Seuil & { y: number })[];
}

export const LARGEUR_COURBE = 640;
export const MARGE_GAUCHE = 58;
export const MARGE_DROITE = 34;
export const MARGE_HAUT = 22;
export const MARGE_BAS = 30;
// Room a date written jj/mm/aaaa takes under the axis, with a gap.
export const ECART_DATES = 74;

// The day's noon, so dates a day apart are always 24 h apart.
function midi(date: string): number {
  const [a, m, j] = date.split('-').map(Number);
  return Date.UTC(a ?? 0, (m ?? 1) - 1, j ?? 1, 12);
}

// A round step (1, 2 or 5 × a power of ten) that cuts the span in about four.
export function pasRond(etendue: number): number {
  const brut = etendue / 4;
  const puissance = 10 ** Math.floor(Math.log10(brut));
  const f = brut / puissance;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * puissance;
}

// The dates to write under the axis: the first, then each one far enough from the last written,
// and always the last (in place of its too-close neighbour).
export function datesLisibles(places: { date: string; x: number }[]): { date: string; x: number }[] {
  const gardees: { date: string; x: number }[] = [];
  for (const p of places) {
    const derniere = gardees[gardees.length - 1];
    if (derniere && derniere.date === p.date) continue;
    if (!derniere || p.x - derniere.x >= ECART_DATES) gardees.push(p);
  }
  const fin = places[places.length - 1];
  if (fin && gardees[gardees.length - 1]!.date !== fin.date) {
    if (gardees.length > 1 && fin.x - gardees[gardees.length - 1]!.x < ECART_DATES) gardees.pop();
    if (fin.x - gardees[gardees.length - 1]!.x >= ECART_DATES) gardees.push(fin);
  }
  return gardees;
}

// Null when fewer than two positive, finite values remain.
export function geometrieCourbe(points: PointMesure[], hauteur: number, seuils: Seuil[] = []): GeometrieCourbe | null {
  const gardes = points
    .filter((p) => Number.isFinite(p.valeur) && p.valeur > 0)
    .map((p, i) => ({ p, i, t: midi(p.date) }))
    .sort((a, b) => (a.p.date < b.p.date ? -1 : a.p.date > b.p.date ? 1 : a.i - b.i));
  if (gardes.length < 2) return null;
  const limites = seuils.filter((s) => Number.isFinite(s.valeur));
  const valeurs = [...gardes.map((g) => g.p.valeur), ...limites.map((s) => s.valeur)];
  const min = Math.min(...valeurs);
  const max = Math.max(...valeurs);
  const marge = max > min ? (max - min) * 0.08 : Math.abs(max) * 0.1 || 1;
  const pas = pasRond(max - min + 2 * marge);
  const bas = Math.max(0, Math.floor((min - marge) / pas) * pas);
  const sommet = Math.ceil((max + marge) / pas) * pas;

  const gauche = MARGE_GAUCHE;
  const droite = LARGEUR_COURBE - MARGE_DROITE;
  const haut = MARGE_HAUT;
  const base = hauteur - MARGE_BAS;
  const y = (v: number) => base - ((v - bas) / (sommet - bas)) * (base - haut);
  const t0 = gardes[0]!.t;
  const t1 = gardes[gardes.length - 1]!.t;
  const places = gardes.map(({ p, t }) => ({
    ...p,
    x: gauche + (t1 === t0 ? 0.5 : (t - t0) / (t1 - t0)) * (droite - gauche),
    y: y(p.valeur),
  }));
  const graduations: { valeur: number; y: number }[] = [];
  for (let v = bas; v <= sommet + pas / 2; v += pas) {
    const arrondi = Number(v.toPrecision(12));
    graduations.push({ valeur: arrondi, y: y(arrondi) });
  }
  return {
    points: places,
    base,
    haut,
    gauche,
    droite,
    graduations,
    dates: datesLisibles(places.map((p) => ({ date: p.date, x: p.x }))),
    seuils: limites.map((s) => ({ ...s, y: y(s.valeur) })),
  };
}
