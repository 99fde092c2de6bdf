import { describe, expect, it } from 'vitest';
import { datesLisibles, ECART_DATES, geometrieCourbe, LARGEUR_COURBE, MARGE_DROITE, MARGE_GAUCHE, pasRond, type PointMesure } from './courbeMesures';

const DROITE = LARGEUR_COURBE - MARGE_DROITE;

describe('geometrieCourbe', () => {
  it('places the first and last dates at the ends of the axis, in date order', () => {
    const g = geometrieCourbe(
      [
        { id: 'b', date: '2025-06-11', valeur: 20 },
        { id: 'a', date: '2025-06-01', valeur: 10 },
        { id: 'c', date: '2025-06-06', valeur: 15 },
      ],
      170,
    )!;
    expect(g.points.map((p) => p.id)).toEqual(['a', 'c', 'b']);
    expect(g.points.map((p) => p.x)).toEqual([MARGE_GAUCHE, (MARGE_GAUCHE + DROITE) / 2, DROITE]);
    // higher values sit higher, evenly
    expect(g.points[0]!.y).toBeGreaterThan(g.points[1]!.y);
    expect(g.points[0]!.y - g.points[1]!.y).toBeCloseTo(g.points[1]!.y - g.points[2]!.y, 9);
  });

  it('graduates the value axis in round steps that take in every value and limit', () => {
    const g = geometrieCourbe(
      [
        { id: 'a', date: '2025-06-01', valeur: 1.5 },
        { id: 'b', date: '2025-06-02', valeur: 4.2 },
      ],
      150,
      [{ valeur: 3, libelle: 'minimum conseillé 3 mg/L' }],
    )!;
    const valeurs = g.graduations.map((t) => t.valeur);
    expect(valeurs).toEqual([1, 2, 3, 4, 5]);
    expect(g.graduations[0]!.y).toBe(g.base);
    expect(g.graduations[4]!.y).toBe(g.haut);
    // the limit line lies where the value 3 lies
    expect(g.seuils).toEqual([{ valeur: 3, libelle: 'minimum conseillé 3 mg/L', y: g.graduations[2]!.y }]);
  });

  it('stretches the axis to a target weight far above the measures', () => {
    const g = geometrieCourbe(
      [
        { id: 'a', date: '2025-05-15', valeur: 5 },
        { id: 'b', date: '2025-06-14', valeur: 30 },
      ],
      170,
      [{ valeur: 350, libelle: 'poids visé 350 g' }],
    )!;
    const derniere = g.graduations[g.graduations.length - 1]!.valeur;
    expect(g.graduations[0]!.valeur).toBe(0);
    expect(derniere).toBeGreaterThanOrEqual(350);
    expect(g.seuils[0]!.y).toBeGreaterThanOrEqual(g.haut);
    expect(g.seuils[0]!.y).toBeLessThan(g.points[1]!.y);
  });

  it('puts every point at the middle when all dates are equal', () => {
    const g = geometrieCourbe(
      [
        { id: 'a', date: '2025-06-01', valeur: 3 },
        { id: 'b', date: '2025-06-01', valeur: 4 },
      ],
      150,
    )!;
    expect(g.points.map((p) => p.x)).toEqual([(MARGE_GAUCHE + DROITE) / 2, (MARGE_GAUCHE + DROITE) / 2]);
    expect(g.dates.map((d) => d.date)).toEqual(['2025-06-01']);
  });

  it('leaves out values that are not positive and needs two points', () => {
    expect(
      geometrieCourbe(
        [
          { id: 'a', date: '2025-06-01', valeur: 0 },
          { id: 'b', date: '2025-06-02', valeur: 4 },
        ],
        150,
      ),
    ).toBeNull();
  });

  it('writes only the dates that fit, the first and the last among them', () => {
    const points: PointMesure[] = Array.from({ length: 60 }, (_, i) => ({
      id: String(i),
      date: `2025-${String(4 + Math.floor(i / 30)).padStart(2, '0')}-${String((i % 30) + 1).padStart(2, '0')}`,
      valeur: 5 + i,
    }));
    const g = geometrieCourbe(points, 150)!;
    const xs = g.dates.map((d) => d.x);
    expect(g.dates[0]!.date).toBe('2025-04-01');
    expect(g.dates[g.dates.length - 1]!.date).toBe('2025-05-30');
    for (let i = 1; i < xs.length; i++) expect(xs[i]! - xs[i - 1]!).toBeGreaterThanOrEqual(ECART_DATES);
    expect(g.dates.length).toBeGreaterThan(4);
  });
});

describe('pasRond', () => {
  it.each([
    [4, 1],
    [3.6, 1],
    [7, 2],
    [18, 5],
    [400, 100],
    [0.3, 0.1],
  ])('span %d → step %d', (etendue, pas) => {
    expect(pasRond(etendue)).toBeCloseTo(pas, 12);
  });
});

describe('datesLisibles', () => {
  it('keeps the last date in place of a too-close neighbour', () => {
    const d = datesLisibles([
      { date: '2025-06-01', x: 58 },
      { date: '2025-06-10', x: 200 },
      { date: '2025-06-20', x: 580 },
      { date: '2025-06-21', x: 616 },
    ]);
    expect(d.map((x) => x.date)).toEqual(['2025-06-01', '2025-06-10', '2025-06-21']);
  });
});
