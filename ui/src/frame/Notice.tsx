// The notice box, fixed at the bottom right above everything; a page notice closes on a click.
import type { EtatNotice } from './notice';

export function Notice({ etat, onFermer }: { etat: EtatNotice | null; onFermer: () => void }) {
  if (!etat) return null;
  if (!etat.persistante)
    return (
      <div class="notice" role="status">
        {`✓ ${etat.texte}`}
      </div>
    );
  return (
    <div class="notice noticePage" role="status" title="Cliquer pour fermer" onClick={onFermer}>
      {etat.texte}
    </div>
  );
}
