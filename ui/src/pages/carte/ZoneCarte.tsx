// The map's interactions: drag to pan, the wheel and the buttons to zoom, a double click to zoom
// in; the drawing itself comes as children.
import type { ComponentChildren } from 'preact';
import { useRef, useState } from 'preact/hooks';
import { borneZoom, deltaMolette, zoomMolette, type Vue } from './vueCarte';

export type Decalage = { lon: number; lat: number };

interface ProprietesZone {
  base: Vue; // the frame before zoom and pan
  vue: Vue; // the frame drawn
  zoom: number;
  pan: Decalage;
  setZoom: (z: number | ((z: number) => number)) => void;
  setPan: (p: Decalage) => void;
  reinitialiser: () => void;
  children: ComponentChildren;
}

export function ZoneCarte({ base, vue, zoom, pan, setZoom, setPan, reinitialiser, children }: ProprietesZone) {
  const [enGlisse, setEnGlisse] = useState(false);
  const glisse = useRef<{ x: number; y: number; pan: Decalage; vue: Vue } | null>(null);
  const svgBoite = useRef<HTMLDivElement>(null);

  // Drawing units per screen pixel of the drawing's box.
  const echelle = () => {
    const r = svgBoite.current?.getBoundingClientRect();
    return r && r.width > 0 ? { x: 900 / r.width, y: 430 / r.height, gauche: r.left, haut: r.top } : { x: 1, y: 1, gauche: 0, haut: 0 };
  };
  const molette = (e: WheelEvent) => {
    e.preventDefault();
    const s = echelle();
    const r = zoomMolette(base, zoom, pan, deltaMolette(e.deltaY, e.deltaMode), (e.clientX - s.gauche) * s.x, (e.clientY - s.haut) * s.y);
    if (!r) return;
    setZoom(r.zoom);
    setPan(r.pan);
  };
  const debutGlisse = (e: PointerEvent) => {
    if (e.button !== 0 || (e.target as Element).closest('.carteMarqueur, .carteLocalite')) return;
    (e.currentTarget as HTMLElement).setPointerCapture(e.pointerId);
    glisse.current = { x: e.clientX, y: e.clientY, pan, vue };
    setEnGlisse(true);
  };
  const glisser = (e: PointerEvent) => {
    const g = glisse.current;
    if (!g) return;
    const s = echelle();
    const dx = (e.clientX - g.x) * s.x;
    const dy = (e.clientY - g.y) * s.y;
    setPan({ lon: g.pan.lon - (dx / 360) * g.vue.etendueLon, lat: g.pan.lat + (dy / 165) * g.vue.etendueLat });
  };
  const finGlisse = () => {
    glisse.current = null;
    setEnGlisse(false);
  };

  return (
    <div
      class={enGlisse ? 'carteZone carteGlisse' : 'carteZone'}
      ref={svgBoite}
      onWheel={molette}
      onPointerDown={debutGlisse}
      onPointerMove={glisser}
      onPointerUp={finGlisse}
      onPointerCancel={finGlisse}
      onDblClick={() => setZoom((z) => borneZoom(z * 1.2))}
    >
      {children}
      <div class="carteZoom" onPointerDown={(e) => e.stopPropagation()} onDblClick={(e) => e.stopPropagation()}>
        <button type="button" aria-label="Agrandir la carte" title="Zoom avant" onClick={() => setZoom((z) => borneZoom(z * 1.2))}>
          +
        </button>
        <button type="button" aria-label="Réduire la carte" title="Zoom arrière" onClick={() => setZoom((z) => borneZoom(z / 1.2))}>
          −
        </button>
        <button type="button" aria-label="Recentrer la carte" title="Recentrer" onClick={reinitialiser}>
          ⌖
        </button>
      </div>
    </div>
  );
}
