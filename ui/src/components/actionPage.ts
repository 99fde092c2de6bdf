// A page's action sent to the core, with the three outcomes every register command has:
// done (new view and notice), refused by the form's checks (notice and the field to mark),
// or stopped by the core (record gone, write refused: one French text).
// Usage: const r = await executerAction<VueLots>('lots.transferer', args);
//        if (r.etat === 'fait') { remplacer(r.vue); fermer(); } afficherNoticePage(r.notice);
import { useState } from 'preact/hooks';
import { invoke, type Arguments } from '../bridge';
import { useCadre } from '../frame/contexte';

export interface ReponseRegistre<V> {
  ok: boolean;
  notice: string;
  champ?: string;
  id?: string;
  vue?: V;
}

export type IssueAction<V> =
  | { etat: 'fait'; notice: string; vue: V | undefined }
  | { etat: 'refuse'; notice: string; champ: string }
  | { etat: 'erreur'; notice: string };

export async function executerAction<V>(commande: string, args: Arguments): Promise<IssueAction<V>> {
  try {
    const r = await invoke<ReponseRegistre<V>>(commande, args);
    if (r.ok) return { etat: 'fait', notice: r.notice, vue: r.vue };
    return { etat: 'refuse', notice: r.notice, champ: r.champ ?? '' };
  } catch (e) {
    return { etat: 'erreur', notice: (e as Error).message };
  }
}

// A dialog's sending to the core: the notice in the page's box; a refusal keeps the dialog open with
// its field marked; anything else (done, or stopped by the core) hands the view on and closes it.
// Usage: const { envoyer, envoi, marque } = useEnvoi<VueLots>(onFait, onFermer);
//        <input {...marque('nom')} />   …   onEnregistrer={() => envoyer('lots.enregistrer', { fiche })}
export function useEnvoi<V>(onFait: (vue: V | undefined) => void, onFermer: () => void) {
  const { afficherNoticePage } = useCadre();
  const [champInvalide, setChampInvalide] = useState('');
  const [refus, setRefus] = useState<{ champ: string; notice: string } | null>(null);
  const [envoi, setEnvoi] = useState(false);
  const envoyer = async (commande: string, args: Arguments) => {
    setEnvoi(true);
    const r = await executerAction<V>(commande, args);
    setEnvoi(false);
    afficherNoticePage(r.notice, r.etat !== 'fait');
    if (r.etat === 'refuse') {
      setRefus({ champ: r.champ, notice: r.notice });
      return setChampInvalide(r.champ);
    }
    if (r.etat === 'fait') onFait(r.vue);
    onFermer();
  };
  const marque = (champ: string) => ({ 'aria-invalid': champInvalide === champ ? (true as const) : undefined });
  // A check of the form itself (a value off its input step) marks the field without sending.
  // `refus` goes to DialogueFormulaire, which shows it beside its field.
  return { envoyer, envoi, marque, marquer: setChampInvalide, refus };
}
