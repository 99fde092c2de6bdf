// "Historique de l’eau" of a pond: oxygen and temperature charts, then every reading newest first.
import { CourbeMesures, useDonneesPage } from '../../components';
import { DialogueJournal } from '../../components/suivi/DialogueJournal';
import type { HistoriqueEau } from '../../commandes/eau';

const mesures = ['Temp.', 'O₂', 'pH', 'NH₃/NH₄', 'NO₂', 'Secchi', 'Renouv.'];
const sansCourbe = 'Au moins deux relevés de cette mesure sont nécessaires pour tracer la courbe.';

export function DialogueHistorique({ bassinId, onFermer, onChange }: { bassinId: string; onFermer: () => void; onChange: () => void }) {
  return (
    <DialogueJournal
      eyebrow="HISTORIQUE DE L’EAU"
      largeur={900}
      journal={useDonneesPage('eau.historique', { bassinId })}
      graphiques={(h) => (
        <>
          <h3 class="chartHeading">Oxygène dissous</h3>
          <CourbeMesures points={h.oxygene} unite="mg/L" hauteur={150} seuils={h.seuils.oxygene} titre="Oxygène dissous" vide={sansCourbe} />
          <h3 class="chartHeading">Température</h3>
          <CourbeMesures points={h.temperature} unite="°C" hauteur={150} seuils={h.seuils.temperature} titre="Température" vide={sansCourbe} />
        </>
      )}
      classeTableau="historyTable"
      colonnes={[{ titre: 'Date', rendu: (l) => l.date }, ...mesures.map((titre, i) => ({ titre, rendu: (l: HistoriqueEau['lignes'][number]) => l.valeurs[i] }))]}
      suppression={{ commande: 'eau.supprimer', phrase: (l) => `Le relevé ${l.code} sera supprimé de cet ordinateur.` }}
      onFermer={onFermer}
      onChange={onChange}
    />
  );
}
