// The line chart of dated measurements: average weights of a batch, oxygen or temperature of a pond,
// with a value axis in its unit, the dates that fit, and the limits drawn as dashed lines.
// Usage: <CourbeMesures points={[{ id, date: '2025-06-01', valeur: 35 }, …]} seuils={[{ valeur: 350, libelle: 'poids visé 350 g' }]} />
//        <CourbeMesures points={oxygene} unite="mg/L" hauteur={150} titre="Oxygène dissous" vide="Au moins deux relevés…" />
import { geometrieCourbe, LARGEUR_COURBE, type PointMesure, type Seuil } from './courbeMesures';

const nombre = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });
const graduation = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 2 });
// A pale outline keeps a label readable where it crosses a line.
const halo = { stroke: '#f5faf6', 'stroke-width': 3, 'paint-order': 'stroke' };
// Above this many points, values are read from each point's tooltip rather than written over it.
const POINTS_ETIQUETES = 12;

function dateAffichee(date: string): string {
  const [a, m, j] = date.split('-');
  return `${j}/${m}/${a}`;
}

export interface ProprietesCourbe {
  points: PointMesure[];
  unite?: string;
  hauteur?: number;
  seuils?: Seuil[];
  titre?: string; // the chart's accessible name
  vide?: string; // shown instead of a chart with fewer than two measures
}

export function CourbeMesures({
  points,
  unite = 'g',
  hauteur = 170,
  seuils = [],
  titre = 'Courbe de croissance',
  vide = 'Au moins deux mesures sont nécessaires pour tracer la courbe de croissance.',
}: ProprietesCourbe) {
  // Axes and limit labels need more room than the bare line.
  const h = hauteur + 40;
  const g = geometrieCourbe(points, h, seuils);
  if (!g) return <p class="chartEmpty">{vide}</p>;
  const etiquettes = g.points.length <= POINTS_ETIQUETES;
  return (
    <svg class="mesuresChart" viewBox={`0 0 ${LARGEUR_COURBE} ${h}`} role="img" aria-label={titre}>
      <text x={8} y={13} font-size="11" font-weight="bold" fill="#66736a">
        {unite}
      </text>
      {g.graduations.map((t) => (
        <g key={t.valeur} class="chartTick">
          <line x1={g.gauche} y1={t.y} x2={g.droite} y2={t.y} stroke="#e3ece6" />
          <text x={g.gauche - 8} y={t.y + 4} text-anchor="end" font-size="10" fill="#66736a">
            {graduation.format(t.valeur)}
          </text>
        </g>
      ))}
      <line x1={g.gauche} y1={g.haut} x2={g.gauche} y2={g.base} stroke="#cfdcd3" />
      <line x1={g.gauche} y1={g.base} x2={g.droite} y2={g.base} stroke="#cfdcd3" />
      {g.seuils.map((s) => (
        <g key={s.libelle} class="chartLimit">
          <line x1={g.gauche} y1={s.y} x2={g.droite} y2={s.y} stroke="#c0392b" stroke-width="1.5" stroke-dasharray="6 4" />
          <text x={g.droite} y={s.y - 4} text-anchor="end" font-size="10" font-weight="bold" fill="#a43929" {...halo}>
            {s.libelle}
          </text>
        </g>
      ))}
      <polyline points={g.points.map((p) => `${p.x},${p.y}`).join(' ')} fill="none" stroke="#0d6538" stroke-width="3" stroke-linejoin="round" />
      {g.points.map((p) => (
        <g key={p.id}>
          <circle cx={p.x} cy={p.y} r={etiquettes ? 5 : 3.5} fill="#f3a326" stroke="#fff" stroke-width="2">
            <title>{`${dateAffichee(p.date)} : ${nombre.format(p.valeur)} ${unite}`}</title>
          </circle>
          {etiquettes && (
            <text x={p.x} y={p.y - 10} text-anchor="middle" font-size="11" font-weight="bold" fill="#17231c" {...halo}>
              {`${nombre.format(p.valeur)} ${unite}`}
            </text>
          )}
        </g>
      ))}
      {g.dates.map((d) => (
        <text key={d.date} class="chartDate" x={d.x} y={g.base + 18} text-anchor="middle" font-size="10" fill="#66736a">
          {dateAffichee(d.date)}
        </text>
      ))}
    </svg>
  );
}
