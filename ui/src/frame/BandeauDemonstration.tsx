// The demonstration cooperative: offered on the dashboard while nothing is recorded, and, while it
// is shown, a band above every page saying plainly that these are demonstration data, with the
// way back to the user's own. Either change starts the interface again on the other records.
import { useState } from 'preact/hooks';
import { appeler } from '../commandes';
import { Bouton } from '../components';

async function basculer(commande: 'open_demonstration' | 'close_demonstration', echec: (texte: string) => void) {
  try {
    await appeler(commande, {});
    window.location.reload();
  } catch (e) {
    echec((e as Error).message);
  }
}

export function BandeauDemonstration() {
  const [envoi, setEnvoi] = useState(false);
  const [erreur, setErreur] = useState('');
  return (
    <section class="bandeauDemonstration" role="region" aria-label="Données de démonstration">
      <p>
        <strong>Données de démonstration.</strong> Vous explorez une coopérative fictive, créée pour découvrir
        l’application. Vos propres données ne sont ni montrées ni modifiées.
      </p>
      <Bouton
        variante="secondaire"
        disabled={envoi}
        onClick={() => {
          setEnvoi(true);
          void basculer('close_demonstration', (t) => (setErreur(t), setEnvoi(false)));
        }}
      >
        Revenir à mes données
      </Bouton>
      {erreur && <p role="alert">{erreur}</p>}
    </section>
  );
}

export function OffreDemonstration() {
  const [envoi, setEnvoi] = useState(false);
  const [erreur, setErreur] = useState('');
  return (
    <section class="panel offreDemonstration" aria-label="Découvrir l’application">
      <div>
        <h2>Première visite ?</h2>
        <p>
          Parcourez toutes les pages sur une coopérative fictive déjà remplie : pisciculteurs, bassins, lots, ventes,
          alertes… Vos données restent à part, et un clic vous y ramène.
        </p>
      </div>
      <Bouton
        disabled={envoi}
        onClick={() => {
          setEnvoi(true);
          void basculer('open_demonstration', (t) => (setErreur(t), setEnvoi(false)));
        }}
      >
        {envoi ? 'Préparation de la démonstration…' : 'Découvrir avec une coopérative de démonstration'}
      </Bouton>
      {erreur && (
        <p class="formError" role="alert">
          {erreur}
        </p>
      )}
    </section>
  );
}
