// A page's data: asked from the core when the page opens (the frame remounts a page at every visit),
// again on `recharger()`, and replaced by what an action answered with `remplacer(vue)`.
// Usage: const { donnees: feuille, erreur } = useDonneesPage('lots.fiche', { id });
//        if (!feuille) return <ChargementPage erreur={erreur} />;
import { useEffect, useState } from 'preact/hooks';
import { appeler, type Commandes, type NomCommande } from '../commandes';

export function useDonneesPage<N extends NomCommande>(commande: N, args: Commandes[N]['args']) {
  type Reponse = Commandes[N]['reponse'];
  const [donnees, setDonnees] = useState<Reponse | null>(null);
  const [erreur, setErreur] = useState('');
  const [version, setVersion] = useState(0);
  const cle = JSON.stringify(args);

  useEffect(() => {
    let actuel = true;
    appeler(commande, JSON.parse(cle) as Commandes[N]['args']).then(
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
