// The map drawing: 900 × 430 units, packs projected once and moved by a transform, outlines,
// names, the grid and the pond markers. Every name is drawn as SVG text, never as markup.
import { useMemo } from 'preact/hooks';
import type { Contour, DessinPack, Localite, Marqueur } from '../../commandes/carte';
import { espacer, projeter, transformPack, type Vue } from './vueCarte';

export interface Affichage {
  contours: boolean;
  noms: boolean;
  regions: boolean;
  nomsRegions: boolean;
  adm2: boolean;
  nomsDepartements: boolean;
  routes: boolean;
  villages: boolean;
  bassins: boolean;
}

const HALO = { stroke: '#edf4ef', 'stroke-width': 2.5, 'paint-order': 'stroke' } as const;

// A pack's paths: built once per pack and switches, so a pan or a zoom only changes the transform.
function CouchePack({ dessin, administratif, a }: { dessin: DessinPack; administratif: boolean; a: Affichage }) {
  const polygones = a.regions && (dessin.niveau !== 2 || a.adm2);
  return useMemo(
    () => (
      <g>
        {polygones &&
          dessin.polygones.map((d, i) => (
            <path
              key={i}
              d={d}
              fill-rule="evenodd"
              vector-effect="non-scaling-stroke"
              {...(administratif
                ? { fill: '#e6b96a', 'fill-opacity': 0.12, stroke: '#bc7726', 'stroke-width': 2 }
                : { fill: '#dce9da', stroke: '#8aaa91', 'stroke-width': 1 })}
            />
          ))}
        {a.routes && dessin.lignes && <path d={dessin.lignes} fill="none" stroke="#9a8765" stroke-width={1.6} vector-effect="non-scaling-stroke" />}
        {a.villages && dessin.points && (
          <path d={dessin.points} fill="none" stroke="#516b75" stroke-width={4.8} stroke-linecap="round" vector-effect="non-scaling-stroke" />
        )}
      </g>
    ),
    [dessin, administratif, polygones, a.routes, a.villages],
  );
}

export interface ProprietesDessin {
  vue: Vue;
  zoom: number;
  packs: { dessin: DessinPack; administratif: boolean }[];
  affichage: Affichage;
  contours: Contour[];
  localites: Localite[];
  marqueurs: Marqueur[];
  selection: string | null;
  onLocalite: (l: Localite) => void;
  onBassin: (id: string) => void;
}

export function DessinCarte(p: ProprietesDessin) {
  const { vue: v, affichage: a } = p;
  const dansVue = (lon: number, lat: number, facteur: number, strict: boolean) => {
    const dx = Math.abs(lon - v.lon), dy = Math.abs(lat - v.lat);
    return strict ? dx < v.etendueLon * facteur && dy < v.etendueLat * facteur : dx <= v.etendueLon * facteur && dy <= v.etendueLat * facteur;
  };
  const noms =
    a.noms && a.villages
      ? espacer(
          p.localites.filter((l) => dansVue(l.lon, l.lat, 1.12, false)),
          (l) => projeter(v, l.lon, l.lat),
          (l) => Math.max(48, Math.min(110, 5 * l.nom.length)),
          19,
          90,
        )
      : [];
  const etiquettes = a.regions
    ? espacer(
        p.packs.flatMap(({ dessin }) =>
          (dessin.niveau === 1 && a.nomsRegions) || (dessin.niveau === 2 && a.adm2 && a.nomsDepartements && p.zoom >= 3)
            ? dessin.etiquettes.filter((e) => dansVue(e.lon, e.lat, 1, true)).map((e) => ({ ...e, niveau: dessin.niveau }))
            : [],
        ),
        (e) => projeter(v, e.lon, e.lat),
        (e) => (e.niveau === 1 ? 90 : 75),
        18,
        85,
      )
    : [];
  return (
    <svg class="carteSvg" viewBox="0 0 900 430" role="img" aria-label="Carte géographique hors ligne avec bassins">
      <defs>
        <clipPath id="carteCadre">
          <rect x={12} y={12} width={876} height={406} />
        </clipPath>
      </defs>
      <rect x={0} y={0} width={900} height={430} fill="#f5faf6" />
      <g clip-path="url(#carteCadre)">
        {p.packs.map(({ dessin, administratif }) =>
          dessin.cadre ? (
            <g key={dessin.cle} transform={transformPack(dessin.cadre, v)} data-pack={dessin.nom}>
              <CouchePack dessin={dessin} administratif={administratif} a={a} />
            </g>
          ) : null,
        )}
        {a.contours &&
          p.contours.map((c) => {
            const pts = c.ring.map(([lon, lat]) => projeter(v, lon, lat));
            const [x0, y0] = pts[0];
            return (
              <g key={c.code} class="carteContour">
                <path
                  d={`M${pts.map(([x, y]) => `${x} ${y}`).join('L')}Z`}
                  fill="#efb04a"
                  fill-opacity={0.3}
                  stroke="#d46b11"
                  stroke-width={3}
                />
                <text x={x0} y={y0 - 10} font-size={14} font-weight="bold" fill="#a74e0b">
                  {`${c.code} · contour`}
                </text>
              </g>
            );
          })}
        {noms.map(({ element: l, x, y }, i) => (
          <g key={`l${i}`} class="carteLocalite" onClick={() => p.onLocalite(l)}>
            <circle cx={x} cy={y} r={3} fill="#375b74" />
            <text x={x + 5} y={y - 5} font-size={10} fill="#263c49" {...HALO}>
              {l.nom}
            </text>
          </g>
        ))}
        {etiquettes.map(({ element: e, x, y }, i) => (
          <text
            key={`e${i}`}
            x={x}
            y={y}
            text-anchor="middle"
            pointer-events="none"
            {...HALO}
            {...(e.niveau === 1 ? { 'font-size': 12, 'font-weight': 'bold', fill: '#753b0d' } : { 'font-size': 10, fill: '#163c55' })}
          >
            {e.nom}
          </text>
        ))}
      </g>
      <g stroke="#d1ded6" pointer-events="none">
        {[50, 150, 250, 350, 450, 550, 650, 750, 850].map((x) => (
          <line key={`v${x}`} x1={x} y1={20} x2={x} y2={410} />
        ))}
        {[35, 125, 215, 305, 395].map((y) => (
          <line key={`h${y}`} x1={20} y1={y} x2={880} y2={y} />
        ))}
      </g>
      <text x={22} y={27} font-size={12} fill="#66736a">
        N ↑
      </text>
      <text x={780} y={408} font-size={12} fill="#66736a">
        Longitude →
      </text>
      {a.bassins &&
        p.marqueurs.map((m) => {
          const [x, y] = projeter(v, m.lon, m.lat);
          const choisi = m.id === p.selection;
          return (
            <g
              key={m.id}
              class="carteMarqueur"
              role="button"
              tabIndex={0}
              aria-label={`Sélectionner ${m.nom}`}
              onClick={() => p.onBassin(m.id)}
              onKeyDown={(e) => {
                if (e.key === 'Enter' || e.key === ' ') {
                  e.preventDefault();
                  p.onBassin(m.id);
                }
              }}
            >
              <circle cx={x} cy={y} r={choisi ? 13 : 10} fill={choisi ? '#d87517' : m.cage ? '#2c6fb0' : '#087b4a'} stroke="#fff" stroke-width={3} />
              <text x={x + 14} y={y - 13} font-size={13} font-weight="bold" fill="#163b29">
                {m.code}
              </text>
            </g>
          );
        })}
      {p.marqueurs.length === 0 && (
        <>
          <text x={450} y={195} text-anchor="middle" font-size={20} font-weight="bold" fill="#163b29">
            Aucun bassin géolocalisé
          </text>
          <text x={450} y={225} text-anchor="middle" font-size={15} fill="#4d5b52">
            Renseignez latitude et longitude dans le module Bassins.
          </text>
        </>
      )}
    </svg>
  );
}
