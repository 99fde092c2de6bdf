// The row of stat cards of a register page (`stats compactStats`): small label, large number, caption.
// Usage: <CartesStats cartes={[{ libelle: 'Pisciculteurs', valeur: vue.cartes.total, legende: 'enregistrés' }, …]} />
// Values come formatted from the core (French grouping); they are shown as given.

import type { CarteStat } from '../commandes/communs';

export type { CarteStat };

export function CartesStats({ cartes }: { cartes: CarteStat[] }) {
  return (
    <div class="stats compactStats">
      {cartes.map((c) => (
        <article class="statCard" key={c.libelle}>
          <span class="statLabel">{c.libelle}</span>
          <strong class="statValue">{c.valeur}</strong>
          {c.legende && <small class="statCaption">{c.legende}</small>}
        </article>
      ))}
    </div>
  );
}
