// The top bar above every page: greeting, organisation line and the help button.
import { texteDe, type Structure } from '../types';

export function BarreSuperieure({ structure, onAide }: { structure: Structure; onAide: () => void }) {
  const responsable = texteDe(structure.responsable);
  const nom = texteDe(structure.nom);
  return (
    <header class="topbar">
      <div>
        <p class="eyebrow">APPLICATION DESKTOP PROFESSIONNELLE</p>
        <p class="topbarTitle">Bonjour, {responsable || 'Administrateur'}</p>
        <p class="topbarLine">{`${nom} · votre espace KEMORA Rorurovudodo est prêt.`}</p>
      </div>
      <button type="button" class="helpButton" title="Aide" aria-label="Aide" onClick={onAide}>
        ?
      </button>
    </header>
  );
}
