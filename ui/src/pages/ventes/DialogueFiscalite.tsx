// "Paramètres fiscaux": every change is saved by the core at once; closing keeps what was saved.
import { useEffect, useState } from 'preact/hooks';
import { appeler, type ParametresFiscaux } from '../../commandes';
import { Bouton, Champ, Dialogue } from '../../components';
import { ChampNombre } from '../../components/champs';

// "TVA" the first time the dialog is shown, empty once a tax was added.
let nomPropose = 'TVA';

export function DialogueFiscalite({ onFermer }: { onFermer: () => void }) {
  const [p, setP] = useState<ParametresFiscaux | null>(null);
  const [pays, setPays] = useState<string[]>([]);
  const [identifiant, setIdentifiant] = useState('');
  const [nom, setNom] = useState(nomPropose);
  const [taux, setTaux] = useState('0');
  const [message, setMessage] = useState('');
  useEffect(() => {
    appeler('fiscalite.lire', {}).then(
      (r) => {
        setP(r.fiscalite);
        setPays(r.pays);
        setIdentifiant(r.fiscalite.identifiantFiscal);
      },
      (e: Error) => setMessage(e.message),
    );
  }, []);
  const appliquer = async (envoi: Promise<{ ok: boolean; notice: string; fiscalite?: ParametresFiscaux }>, apres?: () => void) => {
    try {
      const r = await envoi;
      setMessage(r.notice);
      if (r.ok && r.fiscalite) {
        setP(r.fiscalite);
        apres?.();
      }
    } catch (e) {
      setMessage((e as Error).message);
    }
  };
  return (
    <Dialogue eyebrow="FISCALITÉ" titre="Paramètres fiscaux" onFermer={onFermer}>
      {p && (
        <div class="formGrid">
          <Champ nom="pays" libelle="Pays">
            <select value={p.pays} onChange={(e) => void appliquer(appeler('fiscalite.enregistrer', { pays: e.currentTarget.value }))}>
              {pays.map((x) => (
                <option key={x} value={x}>
                  {x}
                </option>
              ))}
            </select>
          </Champ>
          <Champ nom="identifiantFiscal" libelle="Identifiant fiscal de la structure">
            <input
              value={identifiant}
              placeholder="À renseigner si applicable"
              onInput={(e) => setIdentifiant(e.currentTarget.value)}
              onBlur={() => identifiant !== p.identifiantFiscal && void appliquer(appeler('fiscalite.enregistrer', { identifiantFiscal: identifiant }))}
            />
          </Champ>
          <Champ nom="nom" libelle="Nom de taxe">
            <input value={nom} placeholder="TVA, taxe locale…" onInput={(e) => setNom(e.currentTarget.value)} />
          </Champ>
          <Champ nom="taux" libelle="Taux (%)">
            <ChampNombre valeur={taux} onValeur={setTaux} />
          </Champ>
          <p class="formText fullWidth">
            Les taux ne sont pas préremplis : vérifiez leur base légale et leur applicabilité avant utilisation. Chaque taxe est calculée sur le montant HT, puis arrondie au franc entier.
          </p>
          <div class="fullWidth">
            <Bouton
              variante="secondaire"
              onClick={() =>
                void appliquer(appeler('fiscalite.ajouterTaxe', { nom, taux }), () => {
                  nomPropose = '';
                  setNom('');
                  setTaux('0');
                })
              }
            >
              + Ajouter cette taxe
            </Bouton>
          </div>
          <ul class="fullWidth listeTaxes">
            {p.taxes.map((t) => (
              <li key={t.id}>
                {`${t.nom} — ${String(t.taux).replace('.', ',')} %`}{' '}
                <label class="checkLine">
                  <input
                    type="checkbox"
                    checked={t.parDefaut}
                    onChange={(e) => void appliquer(appeler('fiscalite.parDefaut', { id: t.id, parDefaut: e.currentTarget.checked }))}
                  />{' '}
                  Appliquer par défaut aux nouvelles ventes
                </label>{' '}
                <Bouton variante="danger" petit onClick={() => void appliquer(appeler('fiscalite.retirerTaxe', { id: t.id }))}>
                  Retirer
                </Bouton>
              </li>
            ))}
          </ul>
          {message && (
            <p class="formText fullWidth" role="status">
              {message}
            </p>
          )}
          <p class="formWarning fullWidth">KEMORA Rorurovudodo n’est pas un système de facturation certifié SECeF/DGI. Aucun taux n’est réputé légal sans vérification.</p>
          <div class="fullWidth">
            <Bouton
              onClick={() =>
                void appliquer(appeler('fiscalite.enregistrer', { pays: p.pays, identifiantFiscal: identifiant }), onFermer)
              }
            >
              Enregistrer et fermer
            </Bouton>
          </div>
        </div>
      )}
      {!p && message && <p class="warningLine">{message}</p>}
    </Dialogue>
  );
}
