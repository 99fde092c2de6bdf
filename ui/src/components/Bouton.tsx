// The four button styles of every page.
// Usage: <Bouton variante="principal" onClick={ajouter}>+ Ajouter un pisciculteur</Bouton>
//        <Bouton variante="secondaire" petit>Modifier</Bouton>, "danger" (red outline), "dangerPlein" (solid red).
import type { ComponentChildren, JSX } from 'preact';

export type VarianteBouton = 'principal' | 'secondaire' | 'danger' | 'dangerPlein';

const classes: Record<VarianteBouton, string> = {
  principal: 'primaryButton',
  secondaire: 'secondaryButton',
  danger: 'dangerButton',
  dangerPlein: 'solidDangerButton',
};

type Proprietes = Omit<JSX.HTMLAttributes<HTMLButtonElement>, 'class'> & {
  variante?: VarianteBouton;
  petit?: boolean;
  type?: 'button' | 'submit';
  disabled?: boolean;
  children: ComponentChildren;
};

export function Bouton({ variante = 'principal', petit = false, type = 'button', children, ...reste }: Proprietes) {
  return (
    <button type={type} class={`${classes[variante]}${petit ? ' smallButton' : ''}`} {...reste}>
      {children}
    </button>
  );
}
