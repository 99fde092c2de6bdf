// "Courbe de croissance" of a batch: the chart, its samplings newest first, deletion of one.
import { Bouton, CourbeMesures, Dialogue, useDonneesPage, useSuppression } from '../../components';
import type { CourbeLot } from './types';

export function DialogueCourbe({ lotId, onFermer, onChange }: { lotId: string; onFermer: () => void; onChange: () => void }) {
  const { donnees: c, erreur, recharger } = useDonneesPage<CourbeLot>('echantillonnages.courbe', { lotId });
  const suppression = useSuppression<CourbeLot['lignes'][number]>('echantillonnages.supprimer', (l) => `L’échantillonnage ${l.code} sera supprimé de cet ordinateur.`, () => {
    recharger();
    onChange();
  });

  return (
    <Dialogue eyebrow="COURBE DE CROISSANCE" titre={c?.titre ?? ''} onFermer={onFermer} largeur={860}>
      {!c ? (
        <p>{erreur || 'Chargement…'}</p>
      ) : (
        <>
          <CourbeMesures points={c.points} seuils={c.seuils} />
          <div class="tableScroll dialogTable">
            <table class="registreTable">
              <thead>
                <tr>
                  <th>Code</th>
                  <th>Date</th>
                  <th>Pesés</th>
                  <th>Poids moyen</th>
                  <th>Taille</th>
                  <th>Observations</th>
                  <th aria-label="Actions" />
                </tr>
              </thead>
              <tbody>
                {c.lignes.map((l) => (
                  <tr key={l.id}>
                    <td class="codeCell">{l.code}</td>
                    <td>{l.date}</td>
                    <td>{l.peses}</td>
                    <td>
                      <strong>{l.poidsMoyen}</strong>
                    </td>
                    <td>{l.taille}</td>
                    <td>{l.observations}</td>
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
