// Under a register table: how many rows are shown of how many match, and the button that asks
// the core for the next window, so every row can be reached.
import { Bouton } from '../Bouton';
import { afficherCompte } from './compte';

export function SuiteLignes({ affichees, total, onSuite }: { affichees: number; total: number; onSuite: () => void }) {
  if (total === 0) return null;
  return (
    <div class="suiteLignes">
      <p role="status">
        {affichees < total ? `${afficherCompte(affichees)} ligne(s) affichée(s) sur ${afficherCompte(total)}` : `${afficherCompte(total)} ligne(s)`}
      </p>
      {affichees < total && (
        <Bouton variante="secondaire" onClick={onSuite}>
          Afficher plus
        </Bouton>
      )}
    </div>
  );
}
