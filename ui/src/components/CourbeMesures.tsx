// The line chart of dated measurements: average weights of a batch, oxygen or temperature of a pond.
// Usage: <CourbeMesures points={[{ id, date: '2025-06-01', valeur: 35 }, …]} />            (grams, 170 high)
//        <CourbeMesures points={oxygene} unite="mg/L" hauteur={150} />
import { geometrieCourbe, LARGEUR_COURBE, MARGE_COURBE, type PointMesure } from './courbeMesures';

const nombre = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });

function dateAffichee(date: string): string {
  const [a, m, j] = date.split('-');
  return `${j}/${m}/${a}`;
}

export function CourbeMesures({ points, unite = 'g', hauteur = 170 }: { points: PointMesure[]; unite?: string; hauteur?: number }) {
  const g = geometrieCourbe(points, hauteur);
  if (!g) return <p class="chartEmpty">Au moins deux mesures sont nécessaires pour tracer la courbe de croissance.</p>;
  return (
    <svg
      class="mesuresChart"
      viewBox={`0 0 ${LARGEUR_COURBE} ${hauteur}`}
      role="img"
      aria-label="Courbe de croissance"
    >
      <line x1={MARGE_COURBE} y1={g.base} x2={LARGEUR_COURBE - MARGE_COURBE} y2={g.base} stroke="#cfdcd3" />
      <polyline
        points={g.points.map((p) => `${p.x},${p.y}`).join(' ')}
        fill="none"
        stroke="#0d6538"
        stroke-width="3"
        stroke-linejoin="round"
      />
      {g.points.map((p) => (
        <g key={p.id}>
          <circle cx={p.x} cy={p.y} r="5" fill="#f3a326" stroke="#fff" stroke-width="2" />
          <text x={p.x} y={p.y - 10} text-anchor="middle" font-size="11" font-weight="bold" fill="#17231c">
            {`${nombre.format(p.valeur)} ${unite}`}
          </text>
          <text x={p.x} y={hauteur - 8} text-anchor="middle" font-size="10" fill="#66736a">
            {dateAffichee(p.date)}
          </text>
        </g>
      ))}
    </svg>
  );
}
