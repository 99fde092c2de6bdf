import { describe, expect, it } from 'vitest';
import { cadreBassins, cadreContour, cadreFond, deltaMolette, espacer, projeter, transformPack, vueEffective, zoomMolette } from './vueCarte';

describe('la fenêtre de la carte', () => {
  const v = { lon: 2, lat: 13, etendueLon: 1, etendueLat: 0.5 };

  it('projette une position : centre au milieu, une étendue à 360 et 165 unités', () => {
    expect(projeter(v, 2, 13)).toEqual([450, 215]);
    expect(projeter(v, 3, 13.5)).toEqual([810, 50]);
    expect(projeter(v, 1, 12.5)).toEqual([90, 380]);
  });

  it('cadre les bassins : moyenne, écart × 2,5 avec un minimum, 0,1 pour un seul', () => {
    expect(cadreBassins([])).toEqual({ lon: 0, lat: 0, etendueLon: 0.1, etendueLat: 0.1 });
    expect(cadreBassins([{ lat: 13.5, lon: 2.1 }])).toEqual({ lon: 2.1, lat: 13.5, etendueLon: 0.1, etendueLat: 0.1 });
    const c = cadreBassins([
      { lat: 13, lon: 2 },
      { lat: 14, lon: 2.004 },
    ]);
    expect(c.lat).toBeCloseTo(13.5);
    expect(c.etendueLat).toBeCloseTo(1.25);
    expect(c.etendueLon).toBe(0.02);
  });

  it('garde les proportions du dessin pour le fond', () => {
    const f = cadreFond([0, 11, 16, 24]);
    expect(f.lon).toBe(8);
    expect(f.lat).toBe(17.5);
    expect(f.etendueLon / f.etendueLat).toBeCloseTo(360 / 165);
    expect(f.etendueLat).toBeCloseTo(7.28);
    expect(f.etendueLon).toBeCloseTo((7.28 / 165) * 360);
  });

  it('centre un contour avec son rayon', () => {
    const c = cadreContour([
      [2, 13.5],
      [2.001, 13.5],
      [2.001, 13.501],
      [2, 13.501],
      [2, 13.5],
    ]);
    expect(c.lon).toBeCloseTo(2.0005);
    expect(c.etendueLon).toBeCloseTo(0.0018);
  });

  it('garde sous le pointeur le lieu pointé quand la molette zoome', () => {
    const pan = { lon: 0.1, lat: -0.05 };
    const avant = vueEffective(v, 2, pan);
    const r = zoomMolette(v, 2, pan, -100, 700, 100)!;
    expect(r.zoom).toBeCloseTo(2 * Math.exp(0.12));
    const apres = vueEffective(v, r.zoom, r.pan);
    const lon = avant.lon + ((700 - 450) / 360) * avant.etendueLon;
    const lat = avant.lat - ((100 - 215) / 165) * avant.etendueLat;
    const [x, y] = projeter(apres, lon, lat);
    expect(x).toBeCloseTo(700);
    expect(y).toBeCloseTo(100);
    // At the bound nothing happens.
    expect(zoomMolette(v, 64, pan, -50, 0, 0)).toBeNull();
  });

  it('lit la molette en pixels, bornée à ±100', () => {
    expect(deltaMolette(3, 1)).toBe(48);
    expect(deltaMolette(1, 2)).toBe(100);
    expect(deltaMolette(-250, 0)).toBe(-100);
  });

  it('dessine un pack projeté dans son cadre au même endroit que projeter', () => {
    const cadre = { lon: 8, lat: 17, etendueLon: 9, etendueLat: 4.125 };
    const vue = vueEffective(v, 3, { lon: 0.2, lat: 0.1 });
    const m = /matrix\(([^ ]+) 0 0 ([^ ]+) ([^ ]+) ([^ ]+)\)/.exec(transformPack(cadre, vue))!.slice(1).map(Number);
    const [lon, lat] = [2.3, 13.2];
    const xp = (450 + ((lon - cadre.lon) / cadre.etendueLon) * 360) * 1000;
    const yp = (215 - ((lat - cadre.lat) / cadre.etendueLat) * 165) * 1000;
    const [x, y] = projeter(vue, lon, lat);
    expect(m[0] * xp + m[2]).toBeCloseTo(x, 6);
    expect(m[1] * yp + m[3]).toBeCloseTo(y, 6);
  });

  it('écarte les noms trop proches d’un nom déjà placé, dans l’ordre de la liste', () => {
    const noms = [
      { n: 'A', x: 100, y: 100 },
      { n: 'B', x: 150, y: 110 },
      { n: 'C', x: 100, y: 130 },
      { n: 'D', x: 300, y: 100 },
    ];
    const gardes = espacer(noms, (e) => [e.x, e.y], () => 90, 18, 85).map((g) => g.element.n);
    expect(gardes).toEqual(['A', 'C', 'D']);
    expect(espacer(noms, (e) => [e.x, e.y], () => 1, 1, 2)).toHaveLength(2);
  });
});
