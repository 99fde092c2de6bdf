// The animal sheet ("Fiche"): four figures, identification and productivity, spawns and health records.
import { Bouton, CartesStats, Dialogue, useDonneesPage } from '../../components';

export function FeuilleGeniteur({ id, onFermer, onModifier }: { id: string; onFermer: () => void; onModifier: () => void }) {
  const { donnees: f, erreur } = useDonneesPage('geniteurs.fiche', { id });
  return (
    <Dialogue eyebrow={f?.eyebrow ?? 'FICHE GÉNITEUR'} titre={f?.titre ?? ''} onFermer={onFermer} largeur={980}>
      {!f ? (
        <p class="sheetLine">{erreur || 'Chargement…'}</p>
      ) : (
        <div class="batchSheet">
          <CartesStats cartes={f.cartes} />
          <div class="sheetBoxes">
            <div class="sheetBox">
              <h3>Identification</h3>
              {f.identification.map((l) => (
                <p key={l}>{l}</p>
              ))}
            </div>
            <div class="sheetBox">
              <h3>Productivité</h3>
              {f.productivite.map((l) => (
                <p key={l}>{l}</p>
              ))}
            </div>
          </div>
          <h3>{`Reproductions (${f.reproductions.length})`}</h3>
          {f.reproductions.length === 0 ? (
            <p class="sheetEmpty">Aucune reproduction enregistrée.</p>
          ) : (
            <table class="registreTable sheetTable">
              <thead>
                <tr>
                  <th>Ponte</th>
                  <th>Méthode</th>
                  <th>Partenaire</th>
                  <th>Œufs</th>
                  <th>Issue</th>
                  <th>Larves / alevins</th>
                </tr>
              </thead>
              <tbody>
                {f.reproductions.map((r) => (
                  <tr key={r.id}>
                    <td>{r.date}</td>
                    <td>{r.methode}</td>
                    <td>{r.partenaire}</td>
                    <td>{r.oeufs}</td>
                    <td>{r.issue}</td>
                    <td>{r.larvesAlevins}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
          <h3>{`Santé (${f.sante.length})`}</h3>
          {f.sante.length === 0 ? (
            <p class="sheetEmpty">Aucune intervention sanitaire enregistrée.</p>
          ) : (
            <table class="registreTable sheetTable">
              <thead>
                <tr>
                  <th>Date</th>
                  <th>Type</th>
                  <th>Motif / produit</th>
                  <th>Intervenant</th>
                  <th>Rappel</th>
                </tr>
              </thead>
              <tbody>
                {f.sante.map((s) => (
                  <tr key={s.id}>
                    <td>{s.date}</td>
                    <td>{s.type}</td>
                    <td>{s.motif}</td>
                    <td>{s.intervenant}</td>
                    <td>{s.rappel}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      )}
      <div class="modalActions">
        <Bouton variante="secondaire" onClick={onModifier}>
          Modifier la fiche
        </Bouton>
        <Bouton variante="secondaire" onClick={onFermer}>
          Fermer
        </Bouton>
      </div>
    </Dialogue>
  );
}
