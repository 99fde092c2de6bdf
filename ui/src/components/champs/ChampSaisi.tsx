// A text field that reads what is typed with the shared readers (saisie.ts) and hands the form
// what the core stores, whatever the browser's language. What the user typed stays on screen.
// Usage: see ChampNombre, ChampDate, ChampHeure.
import type { JSX } from 'preact';
import { useRef, useState } from 'preact/hooks';

export type AttributsChamp = Omit<JSX.InputHTMLAttributes<HTMLInputElement>, 'value' | 'onInput' | 'type' | 'class'>;

export interface ProprietesChampSaisi extends AttributsChamp {
  valeur: unknown; // the stored value: 1.5, "2026-12-15", "07:30", or a text as typed
  onValeur: (valeur: string) => void;
}

export function ChampSaisi({
  valeur,
  onValeur,
  afficher,
  envoyer,
  onFocus,
  onBlur,
  reecrire = true,
  ...attributs
}: ProprietesChampSaisi & { afficher: (v: unknown) => string; envoyer: (texte: string) => string; reecrire?: boolean }) {
  const [saisi, setTexte] = useState(() => afficher(valeur));
  const stocke = valeur === undefined || valeur === null ? '' : String(valeur);
  // A value changed by the form itself (a type's default density) replaces what was typed.
  const texte = envoyer(saisi) === stocke ? saisi : afficher(valeur);
  // A click that gives the focus keeps the whole value selected, so typing replaces it.
  const vientDEntrer = useRef(false);
  return (
    <input
      type="text"
      autoComplete="off"
      spellcheck={false}
      {...attributs}
      value={texte}
      onInput={(e) => {
        const t = e.currentTarget.value;
        setTexte(t);
        onValeur(envoyer(t));
      }}
      onFocus={(e) => {
        vientDEntrer.current = true;
        e.currentTarget.select();
        onFocus?.(e);
      }}
      onMouseUp={(e) => {
        if (vientDEntrer.current) e.preventDefault();
        vientDEntrer.current = false;
      }}
      onBlur={(e) => {
        vientDEntrer.current = false;
        // A readable entry is rewritten the usual way (7h30 → 07:30); an unreadable one stays as typed.
        const envoye = envoyer(texte);
        const propre = afficher(envoye);
        if (reecrire && envoye !== texte && envoyer(propre) === envoye) setTexte(propre);
        onBlur?.(e);
      }}
    />
  );
}
