// Geometry of the dated-measures chart: where each point, label and date goes in a 640-wide drawing.
// Usage: const g = geometrieCourbe(points, 170); if (!g) → "Au moins deux mesures…"; else draw g.points.
export interface PointMesure {
  id: string;
  date: string; // YYYY-MM-DD
  valeur: number;
}

export interface PointPlace extends PointMesure {
  x: number;
  y: number;
}

export const LARGEUR_COURBE = 640;
export const MARGE_COURBE = 38;

// The day's noon, so dates a day apart are always 24 h apart.
function midi(date: string): number {
  const [a, m, j] = date.split('-').map(Number);
  return Date.UTC(a ?? 0, (m ?? 1) - 1, j ?? 1, 12);
}

// Null when fewer than two positive, finite values remain.
export function geometrieCourbe(points: PointMesure[], hauteur: number): { points: PointPlace[]; base: number } | null {
  const gardes = points
    .filter((p) => Number.isFinite(p.valeur) && p.valeur > 0)
    .map((p, i) => ({ p, i, t: midi(p.date) }))
    .sort((a, b) => (a.p.date < b.p.date ? -1 : a.p.date > b.p.date ? 1 : a.i - b.i));
  if (gardes.length < 2) return null;
  const m = MARGE_COURBE;
  const t0 = gardes[0]!.t;
  const t1 = gardes[gardes.length - 1]!.t;
  const valeurs = gardes.map((g) => g.p.valeur);
  const haut = 1.1 * Math.max(...valeurs);
  const bas = 0.9 * Math.min(...valeurs);
  const base = hauteur - m + 10;
  return {
    base,
    points: gardes.map(({ p, t }) => {
      const f = t1 === t0 ? 0.5 : (t - t0) / (t1 - t0);
      return {
        ...p,
        x: m + f * (LARGEUR_COURBE - 2 * m),
        y: base - ((p.valeur - bas) / Math.max(0.001, haut - bas)) * (hauteur - 1.4 * m),
      };
    }),
  };
}
