// Deleting a record from a dialog's list: the confirmation, the core's command, the page notice,
// then `apres()` (read the list again). Usage:
//   const suppression = useSuppression<Ligne>('eau.supprimer', (l) => `Le relevé ${l.code} sera supprimé…`, recharger);
//   <Bouton variante="danger" petit onClick={() => suppression.demander(l)}>Supprimer</Bouton>  …  {suppression.confirmation}
import { useState } from 'preact/hooks';
import type { NomCommande } from '../commandes';
import { useCadre } from '../contexteCadre';
import { executerAction } from './actionPage';
import { DialogueConfirmation } from './DialogueConfirmation';

export function useSuppression<L extends { id: string; confirmation: string }>(commande: NomCommande, phrase: (l: L) => string, apres: () => void) {
  const { afficherNoticePage } = useCadre();
  const [aSupprimer, setASupprimer] = useState<L | null>(null);
  const supprimer = async (l: L) => {
    const r = await executerAction(commande, { id: l.id });
    afficherNoticePage(r.notice, r.etat !== 'fait');
    setASupprimer(null);
    apres();
  };
  const confirmation = aSupprimer && (
    <DialogueConfirmation
      titre={aSupprimer.confirmation}
      phrase={phrase(aSupprimer)}
      libelleConfirmer="Supprimer"
      onAnnuler={() => setASupprimer(null)}
      onConfirmer={() => void supprimer(aSupprimer)}
    />
  );
  return { demander: setASupprimer, confirmation };
}
