// A register page's rows, asked from the core a window at a time: the first 200 rows matching
// the search and filters when the page opens or a criterion changes, 200 more on `suite()`.
// A save answers the rows again from the first: `remplacer(reponse.vue)`, with `argumentsPage`
// sent along so the answer is the window the page shows.
// Usage: const { vue, erreur, suite, remplacer, argumentsPage } = usePageRegistre<VueLots>('lots', { recherche, filtres });
import { useEffect, useRef, useState } from 'preact/hooks';
import { appeler, type ArgumentsPage, type NomCommande, type PagePagee, type VuePagee } from '../../commandes';
import { executerAction } from '../actionPage';

export const FENETRE = 200;

type Criteres = Omit<ArgumentsPage, 'debut' | 'nombre'>;

export function usePageRegistre<V extends { lignes: unknown[] }>(page: PagePagee, criteres: Criteres) {
  const [vue, setVue] = useState<(V & VuePagee) | null>(null);
  const [erreur, setErreur] = useState('');
  const [version, setVersion] = useState(0);
  const demande = useRef(0);
  const cle = JSON.stringify(criteres);

  useEffect(() => {
    // Only the answer to the latest criteria is shown, whatever order the answers come in.
    const numero = ++demande.current;
    appeler(`${page}.page`, { ...(JSON.parse(cle) as Criteres), debut: 0, nombre: FENETRE }).then(
      (v) => {
        if (numero !== demande.current) return;
        setVue(v as unknown as V & VuePagee);
        setErreur('');
      },
      (e: Error) => numero === demande.current && setErreur(e.message),
    );
  }, [page, cle, version]);

  const suite = async () => {
    if (!vue) return;
    const numero = demande.current;
    try {
      const v = (await appeler(`${page}.page`, { ...criteres, debut: vue.lignes.length, nombre: FENETRE })) as unknown as V & VuePagee;
      if (numero !== demande.current) return;
      setVue((avant) => (avant ? { ...v, lignes: [...avant.lignes, ...v.lignes], debut: 0 } : v));
    } catch (e) {
      setErreur((e as Error).message);
    }
  };

  // The rows shown so far are asked again after a save (at least one window, at most what the core sends).
  const argumentsPage: ArgumentsPage = { ...criteres, debut: 0, nombre: Math.min(Math.max(vue?.lignes.length ?? 0, FENETRE), 1000) };

  const remplacer = (v: V & VuePagee) => {
    demande.current++;
    setVue(v);
  };
  // A row's action sent with the page's window (delete, reinstate): the new rows when done, the
  // core's notice either way, through the page's notice function.
  const agir = async (commande: NomCommande, args: Record<string, unknown>, afficher: (texte: string, refus?: boolean) => void) => {
    const r = await executerAction<V>(commande, { ...args, page: argumentsPage });
    if (r.etat === 'fait' && r.vue) remplacer(r.vue);
    afficher(r.notice, r.etat !== 'fait');
  };

  return { vue, erreur, suite, argumentsPage, recharger: () => setVersion((n) => n + 1), remplacer, agir };
}
