// A page's action sent to the core, with the three outcomes every register command has:
// done (notice and the page's new window of rows), refused by the form's checks (notice and the
// field to mark), or stopped by the core (record gone, damaged register, write refused: one French text).
// Usage: const r = await executerAction<VueLots>('lots.transferer', args);
//        if (r.etat === 'fait') { remplacer(r.vue); fermer(); } afficherNoticePage(r.notice);
import { useState } from 'preact/hooks';
import { appeler, type ArgumentsPage, type NomCommande, type ReponseRegistre, type VuePagee } from '../commandes';
import { useCadre } from '../contexteCadre';

export type IssueAction<V> =
  | { etat: 'fait'; notice: string; vue: (V & VuePagee) | undefined }
  | { etat: 'refuse'; notice: string; champ: string }
  | { etat: 'erreur'; notice: string };

export async function executerAction<V>(commande: NomCommande, args: Record<string, unknown>): Promise<IssueAction<V>> {
  try {
    const r = (await appeler(commande, args as never)) as ReponseRegistre<V>;
    if (r.ok) return { etat: 'fait', notice: r.notice, vue: r.vue };
    return { etat: 'refuse', notice: r.notice, champ: r.champ ?? '' };
  } catch (e) {
    return { etat: 'erreur', notice: (e as Error).message };
  }
}

// A dialog's sending to the core: the notice in the page's box; done hands the page's new window
// on and closes the dialog; a refusal, by the form's checks or by the core, keeps it open with
// what was typed (the form's refusal marks its field). `page` is the window the page shows.
// Usage: const { envoyer, envoi, marque } = useEnvoi<VueLots>(onFait, onFermer, page);
//        <input {...marque('nom')} />   …   onEnregistrer={() => envoyer('lots.enregistrer', { fiche })}
export function useEnvoi<V>(onFait: (vue: (V & VuePagee) | undefined) => void, onFermer: () => void, page?: ArgumentsPage) {
  const { afficherNoticePage } = useCadre();
  const [champInvalide, setChampInvalide] = useState('');
  const [refus, setRefus] = useState<{ champ: string; notice: string } | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const envoyer = async (commande: NomCommande, args: Record<string, unknown>) => {
    setEnvoi(true);
    const r = await executerAction<V>(commande, page ? { ...args, page } : args);
    setEnvoi(false);
    afficherNoticePage(r.notice, r.etat !== 'fait');
    if (r.etat === 'refuse') {
      setRefus({ champ: r.champ, notice: r.notice });
      return setChampInvalide(r.champ);
    }
    if (r.etat === 'erreur') return setChampInvalide('');
    onFait(r.vue);
    onFermer();
  };
  const marque = (champ: string) => ({ 'aria-invalid': champInvalide === champ ? (true as const) : undefined });
  // A check of the form itself (a value off its input step) marks the field without sending.
  // `refus` goes to DialogueFormulaire, which shows it beside its field.
  return { envoyer, envoi, marque, marquer: setChampInvalide, refus };
}
