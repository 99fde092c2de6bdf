import { describe, expect, it } from 'vitest';
import { geometrieCourbe } from './courbeMesures';

describe('geometrieCourbe', () => {
  it('places the first and last dates at the margins and scales values between 0.9 × min and 1.1 × max', () => {
    const g = geometrieCourbe(
      [
        { id: 'b', date: '2025-06-11', valeur: 20 },
        { id: 'a', date: '2025-06-01', valeur: 10 },
        { id: 'c', date: '2025-06-06', valeur: 15 },
      ],
      170,
    )!;
    expect(g.points.map((p) => p.id)).toEqual(['a', 'c', 'b']);
    expect(g.points.map((p) => p.x)).toEqual([38, 320, 602]);
    expect(g.base).toBe(142);
    // bottom 9, top 22: v = 10 → 142 − 1/13 × 116.8
    expect(g.points[0]!.y).toBeCloseTo(142 - (1 / 13) * 116.8, 9);
    expect(g.points[2]!.y).toBeCloseTo(142 - (11 / 13) * 116.8, 9);
  });

  it('puts every point at the middle when all dates are equal', () => {
    const g = geometrieCourbe(
      [
        { id: 'a', date: '2025-06-01', valeur: 3 },
        { id: 'b', date: '2025-06-01', valeur: 4 },
      ],
      150,
    )!;
    expect(g.points.map((p) => p.x)).toEqual([320, 320]);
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
});
