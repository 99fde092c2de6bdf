import { EtatVide } from '../../components';

// Shown instead of "no alert" when a register the rules read cannot be read: an empty list then
// proves nothing, and must not look like a clean bill of health.
export function AlertesIncompletes() {
  return (
    <EtatVide
      icone="⚠️"
      titre="Alertes incomplètes"
      texte="Un registre illisible empêche de vérifier toutes les règles : restaurez une sauvegarde (Paramètres › Données et sauvegardes)."
    />
  );
}
