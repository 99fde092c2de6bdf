// The batch sheet ("Fiche"): its line, four figures, harvest outlook, ponds in order and deaths.
import { Bouton, CartesStats, Dialogue, useDonneesPage } from '../../components';

export function FeuilleLot({ id, onFermer }: { id: string; onFermer: () => void }) {
  const { donnees: f, erreur } = useDonneesPage('lots.fiche', { id });
  return (
    <Dialogue eyebrow="FICHE DU LOT" titre={f?.titre ?? ''} onFermer={onFermer}>
      {!f ? (
        <p class="sheetLine">{erreur || 'Chargement…'}</p>
      ) : (
        <div class="batchSheet">
          <p class="sheetLine">{f.ligne}</p>
          <CartesStats cartes={f.cartes} />
          <p class="sheetOutlook">{f.perspective}</p>
          <h3>Bassins successifs</h3>
          <table class="registreTable sheetTable">
            <thead>
              <tr>
                <th>Date</th>
                <th>Mouvement</th>
                <th>Motif</th>
              </tr>
            </thead>
            <tbody>
              {f.bassins.map((b, i) => (
                <tr key={i}>
                  <td>{b.date}</td>
                  <td>{b.mouvement}</td>
                  <td>{b.motif}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <h3>{f.mortalitesTitre}</h3>
          {f.mortalites.length === 0 ? (
            <p class="sheetEmpty">Aucune mortalité enregistrée.</p>
          ) : (
            <table class="registreTable sheetTable">
              <thead>
                <tr>
                  <th>Date</th>
                  <th>Morts</th>
                  <th>Cause</th>
                </tr>
              </thead>
              <tbody>
                {f.mortalites.map((m, i) => (
                  <tr key={i}>
                    <td>{m.date}</td>
                    <td>{m.morts}</td>
                    <td>{m.cause}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      )}
      <div class="modalActions">
        <Bouton variante="secondaire" onClick={onFermer}>
          Fermer
        </Bouton>
      </div>
    </Dialogue>
  );
}
