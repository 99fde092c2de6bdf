// "Confirmer un versement": the receipt and its protected income are written by the core in
// one commit; only money really received is confirmed.
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, useEnvoi } from '../../components';
import { ChampDate, ChampNombre } from '../../components/champs';
import type { LigneVente, VueVentes } from '../../commandes/ventes';

const MODES = ['Espèces', 'Mobile Money', 'Virement', 'Autre'];
let dernierMode = 'Espèces';

interface Proprietes {
  vente: LigneVente;
  aujourdhui: string; // the core's UTC date
  page?: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: (VueVentes & VuePagee) | undefined) => void;
}

export function DialogueEncaissement({ vente, aujourdhui, page, onFermer, onFait }: Proprietes) {
  const reste = Math.max(0, vente.totalMontant - vente.recuMontant);
  const [montant, setMontant] = useState(String(reste));
  const [date, setDate] = useState(aujourdhui);
  const [mode, setMode] = useState(dernierMode);
  const { envoyer, envoi, marque, refus } = useEnvoi<VueVentes>(onFait, onFermer, page);
  return (
    <DialogueFormulaire
      eyebrow="ENCAISSEMENT"
      titre="Confirmer un versement"
      onFermer={onFermer}
      onEnregistrer={() => {
        dernierMode = mode;
        void envoyer('ventes.encaisser', { venteId: vente.id, montant, date, mode });
      }}
      refus={refus}
      enCours={envoi}
      libelleEnregistrer="Confirmer l’encaissement réel"
    >
      <p class="formText fullWidth">{`${vente.code} · ${vente.client}`}</p>
      <p class="formText fullWidth">{`Total facture : ${vente.total} · Déjà encaissé : ${vente.recu} · ${vente.reste}`}</p>
      <Champ nom="montant" libelle="Montant réellement reçu (FCFA)">
        <ChampNombre valeur={montant} {...marque('montant')} onValeur={setMontant} />
      </Champ>
      <Champ nom="date" libelle="Date du paiement">
        <ChampDate valeur={date} {...marque('date')} onValeur={setDate} />
      </Champ>
      <Champ nom="mode" libelle="Mode de paiement">
        <select value={mode} onChange={(e) => setMode(e.currentTarget.value)}>
          {MODES.map((m) => (
            <option key={m} value={m}>
              {m}
            </option>
          ))}
        </select>
      </Champ>
      <p class="formWarning fullWidth" role="note">
        Confirmer uniquement une somme réellement reçue. Cette action crée une recette protégée dans Finances et un reçu numéroté, sans mouvement de stock. Aucun paiement fictif pour les essais.
      </p>
    </DialogueFormulaire>
  );
}
