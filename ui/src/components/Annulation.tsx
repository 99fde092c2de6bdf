// "Annuler…" on a row of a register whose records are final (a sale, a purchase, a ration, a cash
// receipt): a reason is asked (required, 200 characters at most) and the core cancels the record
// with its trail in one commit, or refuses and says why. A cancelled row shows its reason instead.
// Usage:
//   const annulation = useAnnulation<VueVentes>((vue) => (vue ? remplacer(vue) : recharger()), argumentsPage);
//   actions={(l) => annulation.action(l, { commande: 'ventes.annuler', titre: `Annuler la vente ${l.code}` })}
//   …  {annulation.dialogue}
import { useState } from 'preact/hooks';
import type { ArgumentsPage, CommandeAnnulation, VuePagee } from '../commandes';
import { useCadre } from '../contexteCadre';
import { executerAction } from './actionPage';
import { Bouton } from './Bouton';
import { Champ, DialogueFormulaire, type RefusFormulaire } from './DialogueFormulaire';

export const LONGUEUR_MOTIF_ANNULATION = 200;

// A row that may be cancelled: cancelled already when `annulation` holds its reason.
export interface LigneAnnulable {
  id: string;
  annulee?: boolean;
  annulation?: string;
}

interface Cible {
  commande: CommandeAnnulation;
  id: string;
  titre: string;
}

export function useAnnulation<V>(onFait: (vue: (V & VuePagee) | undefined) => void, page?: ArgumentsPage) {
  const [cible, setCible] = useState<Cible | null>(null);
  const action = (l: LigneAnnulable, c: Omit<Cible, 'id'>) =>
    l.annulee ? (
      <small class="motifAnnulation">{l.annulation}</small>
    ) : (
      <Bouton variante="danger" petit onClick={() => setCible({ ...c, id: l.id })}>
        Annuler…
      </Bouton>
    );
  const dialogue = cible && <DialogueAnnulation cible={cible} page={page} onFermer={() => setCible(null)} onFait={onFait} />;
  return { action, dialogue };
}

function DialogueAnnulation<V>({ cible, page, onFermer, onFait }: { cible: Cible; page?: ArgumentsPage; onFermer: () => void; onFait: (vue: (V & VuePagee) | undefined) => void }) {
  const { afficherNoticePage } = useCadre();
  const [motif, setMotif] = useState('');
  const [envoi, setEnvoi] = useState(false);
  const [refus, setRefus] = useState<RefusFormulaire | null>(null);
  const envoyer = async () => {
    setEnvoi(true);
    const r = await executerAction<V>(cible.commande, { id: cible.id, motif, ...(page ? { page } : {}) });
    setEnvoi(false);
    afficherNoticePage(r.notice, r.etat !== 'fait');
    if (r.etat === 'fait') {
      onFait(r.vue);
      return onFermer();
    }
    // A refusal of the cancellation itself (receipts still counted, stock gone…) is shown above the reason.
    setRefus({ champ: r.etat === 'refuse' ? r.champ : '', notice: r.notice });
  };
  return (
    <DialogueFormulaire eyebrow="ANNULATION" titre={cible.titre} onFermer={onFermer} onEnregistrer={() => void envoyer()} libelleEnregistrer="Confirmer l’annulation" libelleFermer="Fermer" enCours={envoi} refus={refus}>
      <p class="formText fullWidth">L’enregistrement reste dans l’historique, barré, avec son motif ; ce qu’il a fait (stock, lot, écriture) est contrepassé.</p>
      <Champ libelle="Motif de l’annulation" nom="motif" pleineLargeur>
        <textarea required maxLength={LONGUEUR_MOTIF_ANNULATION} value={motif} placeholder="Ex. erreur de saisie : 15 kg et non 150 kg" onInput={(e) => setMotif(e.currentTarget.value)} />
      </Champ>
    </DialogueFormulaire>
  );
}
