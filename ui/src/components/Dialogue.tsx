// The dialog pattern of every page: backdrop, white box, eyebrow, title and round "×".
// Closing (×, Escape, a press on the backdrop) only calls onFermer: it never saves.
// Usage: {ouvert && <Dialogue eyebrow="MODULE FERMES" titre="Nouvelle ferme" onFermer={() => setOuvert(false)}>…</Dialogue>}
// `confirmation` gives the narrow alert dialog; `fermerSurFond={false}` keeps it open on a backdrop press;
// `largeur={860}` widens a dialog that holds a chart (never beyond 95 % of the window).
import type { ComponentChildren } from 'preact';
import { useEffect, useId, useRef } from 'preact/hooks';

// Open dialogs, innermost last: Escape closes only the one on top.
const pile: string[] = [];

export interface ProprietesDialogue {
  eyebrow: string;
  titre: string;
  onFermer: () => void;
  confirmation?: boolean;
  fermerSurFond?: boolean;
  largeur?: number;
  children: ComponentChildren;
}

export function Dialogue({ eyebrow, titre, onFermer, confirmation = false, fermerSurFond = true, largeur, children }: ProprietesDialogue) {
  const id = useId();
  const boite = useRef<HTMLDivElement>(null);
  const fermer = useRef(onFermer);
  fermer.current = onFermer;

  useEffect(() => {
    pile.push(id);
    const precedent = document.activeElement as HTMLElement | null;
    boite.current?.focus();
    const touche = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && pile[pile.length - 1] === id) {
        e.preventDefault();
        fermer.current();
      }
    };
    window.addEventListener('keydown', touche);
    return () => {
      window.removeEventListener('keydown', touche);
      pile.splice(pile.indexOf(id), 1);
      precedent?.focus?.();
    };
  }, [id]);

  return (
    <div
      class="modalBackdrop"
      onMouseDown={(e) => {
        if (fermerSurFond && e.target === e.currentTarget) fermer.current();
      }}
    >
      <div
        ref={boite}
        class={confirmation ? 'modal confirmModal' : 'modal'}
        role={confirmation ? 'alertdialog' : 'dialog'}
        aria-modal="true"
        aria-labelledby={`${id}-titre`}
        tabIndex={-1}
        style={largeur ? { width: `min(${largeur}px, 95vw)` } : undefined}
      >
        <header class="modalHeader">
          <div>
            <p class="eyebrow">{eyebrow}</p>
            <h2 id={`${id}-titre`}>{titre}</h2>
          </div>
          <button type="button" class="modalClose" aria-label="Fermer" title="Fermer" onClick={() => fermer.current()}>
            ×
          </button>
        </header>
        {children}
      </div>
    </div>
  );
}
