// "Historique de l’eau" of a pond: oxygen and temperature charts, then every reading newest first.
import { Bouton, CourbeMesures, Dialogue, useDonneesPage, useSuppression } from '../../components';
import type { HistoriqueEau } from './types';

const sansCourbe = 'Au moins deux relevés de cette mesure sont nécessaires pour tracer la courbe.';

const colonnes = ['Code', 'Date', 'Temp.', 'O₂', 'pH', 'NH₃/NH₄', 'NO₂', 'Secchi', 'Renouv.'];

export function DialogueHistorique({ bassinId, onFermer, onChange }: { bassinId: string; onFermer: () => void; onChange: () => void }) {
  const { donnees: h, erreur, recharger } = useDonneesPage<HistoriqueEau>('eau.historique', { bassinId });
  const suppression = useSuppression<HistoriqueEau['lignes'][number]>('eau.supprimer', (l) => `Le relevé ${l.code} sera supprimé de cet ordinateur.`, () => {
    recharger();
    onChange();
  });

  return (
    <Dialogue eyebrow="HISTORIQUE DE L’EAU" titre={h?.titre ?? ''} onFermer={onFermer} largeur={900}>
      {!h ? (
        <p>{erreur || 'Chargement…'}</p>
      ) : (
        <>
          <h3 class="chartHeading">Oxygène dissous</h3>
          <CourbeMesures points={h.oxygene} unite="mg/L" hauteur={150} seuils={h.seuils.oxygene} titre="Oxygène dissous" vide={sansCourbe} />
          <h3 class="chartHeading">Température</h3>
          <CourbeMesures points={h.temperature} unite="°C" hauteur={150} seuils={h.seuils.temperature} titre="Température" vide={sansCourbe} />
          <div class="tableScroll historyTable">
            <table class="registreTable">
              <thead>
                <tr>
                  {colonnes.map((c) => (
                    <th key={c}>{c}</th>
                  ))}
                  <th aria-label="Actions" />
                </tr>
              </thead>
              <tbody>
                {h.lignes.map((l) => (
                  <tr key={l.id}>
                    <td class="codeCell">{l.code}</td>
                    <td>{l.date}</td>
                    {l.valeurs.map((v, i) => (
                      <td key={i}>{v}</td>
                    ))}
                    <td>
                      <Bouton variante="danger" petit onClick={() => suppression.demander(l)}>
                        Supprimer
                      </Bouton>
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
      <div class="modalActions">
        <Bouton variante="secondaire" onClick={onFermer}>
          Fermer
        </Bouton>
      </div>
      {suppression.confirmation}
    </Dialogue>
  );
}
