// The map's view window: where a position is drawn in the 900 × 430 drawing space for a centre and
// two spans, the frames the page starts from, the wheel zoom that keeps the pointed place still,
// the transform that draws a pack projected once in its own frame, and the spacing of labels.
import type { CadrePack } from '../../commandes/carte';

export const LARGEUR = 900;
export const HAUTEUR = 430;
export const ZOOM_MIN = 0.75;
export const ZOOM_MAX = 64;

export interface Vue {
  lon: number;
  lat: number;
  etendueLon: number; // longitude offset drawn 360 units from the centre
  etendueLat: number; // latitude offset drawn 165 units from the centre
}

export function projeter(v: Vue, lon: number, lat: number): [number, number] {
  return [450 + ((lon - v.lon) / v.etendueLon) * 360, 215 - ((lat - v.lat) / v.etendueLat) * 165];
}

// The mean of the geolocated ponds; spans from their spread (0.1 with fewer than two).
export function cadreBassins(points: { lat: number; lon: number }[]): Vue {
  if (points.length === 0) return { lon: 0, lat: 0, etendueLon: 0.1, etendueLat: 0.1 };
  const lat = points.reduce((s, p) => s + p.lat, 0) / points.length;
  const lon = points.reduce((s, p) => s + p.lon, 0) / points.length;
  if (points.length < 2) return { lon, lat, etendueLon: 0.1, etendueLat: 0.1 };
  const ecartLat = Math.max(...points.map((p) => Math.abs(p.lat - lat)));
  const ecartLon = Math.max(...points.map((p) => Math.abs(p.lon - lon)));
  return { lon, lat, etendueLat: Math.max(0.02, ecartLat * 2.5), etendueLon: Math.max(0.02, ecartLon * 2.5) };
}

// The background view of bounds [min lon, min lat, max lon, max lat], in the drawing's proportions.
export function cadreFond(b: [number, number, number, number]): Vue {
  let etendueLat = Math.max(0.1, ((b[3] - b[1]) / 2) * 1.12);
  let etendueLon = Math.max(0.1, ((b[2] - b[0]) / 2) * 1.12);
  const k = Math.max(etendueLat / 165, etendueLon / 360);
  etendueLat = k * 165;
  etendueLon = k * 360;
  return { lon: (b[0] + b[2]) / 2, lat: (b[1] + b[3]) / 2, etendueLon, etendueLat };
}

export function reunirBornes(liste: ([number, number, number, number] | null)[]): [number, number, number, number] | null {
  let r: [number, number, number, number] | null = null;
  for (const b of liste) {
    if (!b) continue;
    r = r ? [Math.min(r[0], b[0]), Math.min(r[1], b[1]), Math.max(r[2], b[2]), Math.max(r[3], b[3])] : [...b];
  }
  return r;
}

// An outline's centre and radius.
export function cadreContour(ring: [number, number][]): Vue {
  const lons = ring.map((p) => p[0]);
  const lats = ring.map((p) => p[1]);
  const minLon = Math.min(...lons), maxLon = Math.max(...lons), minLat = Math.min(...lats), maxLat = Math.max(...lats);
  const rayon = Math.max(0.001, maxLat - minLat, maxLon - minLon) * 1.8;
  return { lon: (minLon + maxLon) / 2, lat: (minLat + maxLat) / 2, etendueLon: rayon, etendueLat: rayon };
}

// The base view with the zoom and the pan applied.
export function vueEffective(base: Vue, zoom: number, pan: { lon: number; lat: number }): Vue {
  return { lon: base.lon + pan.lon, lat: base.lat + pan.lat, etendueLon: base.etendueLon / zoom, etendueLat: base.etendueLat / zoom };
}

export function borneZoom(z: number): number {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, z));
}

// The wheel's delta in pixels (lines × 16, pages × 160), bounded to −100..100.
export function deltaMolette(delta: number, mode: number): number {
  const px = mode === 1 ? delta * 16 : mode === 2 ? delta * 160 : delta;
  return Math.max(-100, Math.min(100, px));
}

// The zoom and pan after a wheel step at (px, py): the place under the pointer stays there.
export function zoomMolette(
  base: Vue,
  zoom: number,
  pan: { lon: number; lat: number },
  delta: number,
  px: number,
  py: number,
): { zoom: number; pan: { lon: number; lat: number } } | null {
  const nouveau = borneZoom(zoom * Math.exp(-delta * 0.0012));
  if (nouveau === zoom) return null;
  const avant = vueEffective(base, zoom, pan);
  const lon = avant.lon + ((px - 450) / 360) * avant.etendueLon;
  const lat = avant.lat - ((py - 215) / 165) * avant.etendueLat;
  const etendueLon = base.etendueLon / nouveau;
  const etendueLat = base.etendueLat / nouveau;
  // The centre that draws (lon, lat) at (px, py) with the new spans.
  const centreLon = lon - ((px - 450) / 360) * etendueLon;
  const centreLat = lat + ((py - 215) / 165) * etendueLat;
  return { zoom: nouveau, pan: { lon: centreLon - base.lon, lat: centreLat - base.lat } };
}

// The SVG transform that draws a pack, projected in its own frame (thousandths), in the view.
export function transformPack(cadre: CadrePack, v: Vue): string {
  const sx = cadre.etendueLon / v.etendueLon;
  const sy = cadre.etendueLat / v.etendueLat;
  const tx = 450 + ((cadre.lon - v.lon) / v.etendueLon) * 360 - 450 * sx;
  const ty = 215 - ((cadre.lat - v.lat) / v.etendueLat) * 165 - 215 * sy;
  return `matrix(${sx / 1000} 0 0 ${sy / 1000} ${tx} ${ty})`;
}

// Labels kept in list order, leaving out one closer to a kept label than the spacing; at most `max`.
export function espacer<T>(
  liste: T[],
  position: (e: T) => [number, number],
  ecartX: (e: T) => number,
  ecartY: number,
  max: number,
): { element: T; x: number; y: number }[] {
  const gardes: { element: T; x: number; y: number }[] = [];
  for (const e of liste) {
    if (gardes.length >= max) break;
    const [x, y] = position(e);
    const ex = ecartX(e);
    if (gardes.some((g) => Math.abs(g.x - x) < ex && Math.abs(g.y - y) < ecartY)) continue;
    gardes.push({ element: e, x, y });
  }
  return gardes;
}
