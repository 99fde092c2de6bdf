// The dialog pattern of every page: backdrop, white box, eyebrow, title and round "×".
// Closing (×, Escape, a press on the backdrop) only calls onFermer: it never saves. Once a field
// of the dialog has been changed, Escape and a press outside first ask "Abandonner la saisie ?".
// Tab stays inside the open dialog; the title and the action row stay in view while the body scrolls.
// Usage: {ouvert && <Dialogue eyebrow="MODULE FERMES" titre="Nouvelle ferme" onFermer={() => setOuvert(false)}>…</Dialogue>}
// `confirmation` gives the narrow alert dialog; `fermerSurFond={false}` keeps it open on a backdrop press;
// `largeur={860}` widens a dialog that holds a chart (never beyond 95 % of the window).
import type { ComponentChildren } from 'preact';
import { useId, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { Bouton } from './Bouton';

// Open dialogs, innermost last: Escape and Tab concern only the one on top.
const pile: string[] = [];

const FOCALISABLES = 'button:not([disabled]), [href], input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

// Tab and Shift+Tab go round the dialog's own controls.
function garderLeFocus(boite: HTMLElement, e: KeyboardEvent) {
  const elements = Array.from(boite.querySelectorAll<HTMLElement>(FOCALISABLES)).filter((el) => el.offsetParent !== null);
  if (elements.length === 0) return e.preventDefault();
  const premier = elements[0]!;
  const dernier = elements[elements.length - 1]!;
  const actif = document.activeElement;
  if (!boite.contains(actif)) {
    e.preventDefault();
    (e.shiftKey ? dernier : premier).focus();
  } else if (e.shiftKey && (actif === premier || actif === boite)) {
    e.preventDefault();
    dernier.focus();
  } else if (!e.shiftKey && actif === dernier) {
    e.preventDefault();
    premier.focus();
  }
}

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
  // A field was changed: closing by Escape or outside the dialog asks first.
  const saisi = useRef(false);
  const [demande, setDemande] = useState(false);
  const fermerSansPerdre = useRef(() => {});
  fermerSansPerdre.current = () => (saisi.current ? setDemande(true) : fermer.current());

  // As soon as the dialog is in the page, so that a key pressed at once already stays inside.
  useLayoutEffect(() => {
    pile.push(id);
    const precedent = document.activeElement as HTMLElement | null;
    boite.current?.focus();
    const touche = (e: KeyboardEvent) => {
      if (pile[pile.length - 1] !== id || !boite.current) return;
      if (e.key === 'Escape') {
        e.preventDefault();
        fermerSansPerdre.current();
      } else if (e.key === 'Tab') garderLeFocus(boite.current, e);
    };
    window.addEventListener('keydown', touche);
    return () => {
      window.removeEventListener('keydown', touche);
      pile.splice(pile.indexOf(id), 1);
      precedent?.focus?.();
    };
  }, [id]);

  const marquerSaisie = (e: Event) => {
    if ((e.target as HTMLElement).closest?.('.modal') === boite.current) saisi.current = true;
  };

  return (
    <div
      class="modalBackdrop"
      onMouseDown={(e) => {
        if (fermerSurFond && e.target === e.currentTarget) fermerSansPerdre.current();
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
        onInput={marquerSaisie}
        onChange={marquerSaisie}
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
        {demande && (
          <Dialogue eyebrow="CONFIRMATION" titre="Abandonner la saisie ?" onFermer={() => setDemande(false)} confirmation>
            <p class="confirmText">Les informations saisies dans « {titre} » ne seront pas enregistrées.</p>
            <div class="modalActions">
              <Bouton variante="secondaire" onClick={() => setDemande(false)}>
                Continuer la saisie
              </Bouton>
              <Bouton variante="dangerPlein" onClick={() => fermer.current()}>
                Abandonner
              </Bouton>
            </div>
          </Dialogue>
        )}
      </div>
    </div>
  );
}
