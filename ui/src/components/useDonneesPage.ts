// A page's data: asked from the core when the page opens (the frame remounts a page at every visit),
// again on `recharger()`, and replaced by what an action answered with `remplacer(vue)`.
// Usage: const { donnees: vue, erreur, recharger, remplacer } = useDonneesPage<VuePisciculteurs>('pisciculteurs.page');
//        if (!vue) return <ChargementPage erreur={erreur} />;
import { useEffect, useState } from 'preact/hooks';
import { invoke, type Arguments } from '../bridge';

export function useDonneesPage<T>(commande: string, args: Arguments = {}) {
  const [donnees, setDonnees] = useState<T | null>(null);
  const [erreur, setErreur] = useState('');
  const [version, setVersion] = useState(0);
  const cle = JSON.stringify(args);

  useEffect(() => {
    let actuel = true;
    invoke<T>(commande, JSON.parse(cle) as Arguments).then(
      (d) => {
        if (!actuel) return;
        setDonnees(d);
        setErreur('');
      },
      (e: Error) => actuel && setErreur(e.message),
    );
    return () => {
      actuel = false;
    };
  }, [commande, cle, version]);

  return { donnees, erreur, recharger: () => setVersion((v) => v + 1), remplacer: setDonnees };
}
