// The sale dialog, one for both kinds: a product out of the stock or live fish out of a batch.
// The core checks the sale and takes the goods out in the same commit; the two totals shown
// are the core's own computation.
import { useEffect, useState } from 'preact/hooks';
import { appeler, type ArgumentsPage, type VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, useEnvoi } from '../../components';
import { ChampNombre } from '../../components/champs';
import type { ChoixDialogueVente, VueVentes } from '../../commandes/ventes';

export type NatureVente = 'Produit' | 'Poissons vivants';

// The customer name and the payment mode keep their last values between two sales.
const dernier = { client: '', paiement: 'Espèces' };

interface Proprietes {
  nature: NatureVente;
  vue: ChoixDialogueVente;
  page?: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: (VueVentes & VuePagee) | undefined) => void;
}

export function DialogueVente({ nature, vue, page, onFermer, onFait }: Proprietes) {
  const vivants = nature === 'Poissons vivants';
  const [client, setClient] = useState(dernier.client);
  const [lotId, setLotId] = useState(vue.nouveau.lotId);
  const [stockId, setStockId] = useState(vue.nouveau.stockId);
  const [quantite, setQuantite] = useState('1');
  const [prix, setPrix] = useState('0');
  const [paiement, setPaiement] = useState(dernier.paiement);
  const [taxes, setTaxes] = useState<string[]>([]);
  const [totaux, setTotaux] = useState({ ht: '0 FCFA', ttc: '0 FCFA' });
  const fait = (v: (VueVentes & VuePagee) | undefined) => {
    dernier.client = '';
    onFait(v);
  };
  const { envoyer, envoi, marque, refus } = useEnvoi<VueVentes>(fait, onFermer, page);

  useEffect(() => {
    let actuel = true;
    appeler('ventes.totaux', { quantite, prixUnitaire: prix, taxes }).then((t) => actuel && setTotaux(t), () => {});
    return () => {
      actuel = false;
    };
  }, [quantite, prix, taxes.join('|')]);

  const choisi = vivants ? lotId : stockId;
  const choix = vivants ? vue.options.lotId : vue.options.stockId;
  const enregistrer = () => {
    dernier.client = client;
    dernier.paiement = paiement;
    void envoyer('ventes.enregistrer', {
      fiche: { nature, client, ...(vivants ? { lotId } : { stockId }), quantite, prixUnitaire: prix, paiement, taxes },
    });
  };

  return (
    <DialogueFormulaire
      eyebrow="VENTES & ACHATS"
      titre={vivants ? 'Vente de poissons vivants' : 'Vente de produit'}
      onFermer={onFermer}
      onEnregistrer={enregistrer}
      refus={refus}
      enCours={envoi || !choisi}
      libelleEnregistrer={vivants ? 'Valider la vente et sortir du lot' : 'Valider la vente et sortir du stock'}
    >
      <Champ nom="client" libelle="Client" pleineLargeur>
        <input list="clientsVente" value={client} placeholder="Nom du client ou choisir une fiche" {...marque('client')} onInput={(e) => setClient(e.currentTarget.value)} />
        <datalist id="clientsVente">
          {vue.options.clients.map((c) => (
            <option key={c} value={c} />
          ))}
        </datalist>
      </Champ>
      <Champ nom={vivants ? 'lotId' : 'stockId'} libelle={vivants ? 'Lot de poissons' : 'Article du stock'}>
        <select value={choisi} {...marque(vivants ? 'lotId' : 'stockId')} onChange={(e) => (vivants ? setLotId : setStockId)(e.currentTarget.value)}>
          <option value="">{vivants ? 'Choisir un lot' : 'Choisir un article'}</option>
          {choix.map((c) => (
            <option key={c.valeur} value={c.valeur} disabled={c.desactive}>
              {c.libelle}
            </option>
          ))}
        </select>
      </Champ>
      <Champ nom="quantite" libelle={vivants ? 'Nombre de poissons' : 'Quantité'}>
        <ChampNombre valeur={quantite} {...marque('quantite')} onValeur={setQuantite} />
      </Champ>
      <Champ nom="prixUnitaire" libelle={vivants ? 'Prix par poisson (FCFA)' : 'Prix unitaire (FCFA)'}>
        <ChampNombre valeur={prix} {...marque('prixUnitaire')} onValeur={setPrix} />
      </Champ>
      <Champ nom="paiement" libelle="Mode de paiement prévu (aucun encaissement automatique)">
        <select value={paiement} onChange={(e) => setPaiement(e.currentTarget.value)}>
          {vue.options.paiement.map((p) => (
            <option key={p} value={p}>
              {p}
            </option>
          ))}
        </select>
      </Champ>
      <Champ nom="totalHt" libelle="Total HT">
        <output class="computedField">{totaux.ht}</output>
      </Champ>
      <fieldset class="fullWidth taxesVente">
        <legend>Taxes applicables (sélection manuelle)</legend>
        <p class="formText">Aucune taxe n’est appliquée par défaut. Les taux sont saisis par l’administrateur, sans validation fiscale automatique.</p>
        {vue.fiscalite.taxes.length === 0 ? (
          <p class="formText">Aucune taxe configurée. Utilisez « Fiscalité » dans Ventes & achats.</p>
        ) : (
          vue.fiscalite.taxes.map((t) => (
            <label key={t.id} class="checkLine">
              <input
                type="checkbox"
                checked={taxes.includes(t.id)}
                onChange={(e) => setTaxes(e.currentTarget.checked ? [...taxes, t.id] : taxes.filter((x) => x !== t.id))}
              />{' '}
              {`${t.nom} — ${String(t.taux).replace('.', ',')} %`}
            </label>
          ))
        )}
      </fieldset>
      <Champ nom="totalTtc" libelle="Total TTC calculé">
        <output class="computedField">{totaux.ttc}</output>
      </Champ>
      <p class="formWarning fullWidth" role="note">
        {(vivants ? 'La validation déduit immédiatement les poissons vendus de l’effectif du lot.' : 'La validation déduit immédiatement la quantité vendue de Stocks.') +
          ' Cette vente ne crée pas automatiquement une recette dans Finances. Encaissez ensuite uniquement les montants réellement reçus.'}
      </p>
    </DialogueFormulaire>
  );
}
