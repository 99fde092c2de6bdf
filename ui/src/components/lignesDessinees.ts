// A long table draws its rows as they come near the screen: the first ones at once, more when the
// page is scrolled or the keyboard reaches the last drawn rows, and every row received when the list
// grows by "Afficher plus" (the user asked to see them). Rows once drawn stay drawn. Before the first
// rows are added, the columns keep the widths the first ones gave them, so nothing on screen moves
// sideways as rows come; a new window size lets them be measured again.
// Usage: const { dessinees, corps, surFocus, partiel } = useLignesDessinees(lignes, (l) => l.id);
//   <table aria-rowcount={partiel ? lignes.length + 1 : undefined}>…
//   <tbody ref={corps} onFocusIn={surFocus}>{dessinees.map(…)}</tbody>
import type { JSX } from 'preact';
import { useEffect, useRef, useState } from 'preact/hooks';

// More than a 1366 × 768 screen shows of any register, so the first screen is whole at once.
export const PREMIERES_LIGNES = 30;
const PAS = 40;

// How many rows to draw once the list changed from `avant` to `apres`: all of them when the new list
// is the old one with rows added after it, otherwise as many as before.
export function nombreApresChangement<T>(avant: T[], apres: T[], cle: (l: T) => string, nombre: number): number {
  const ajout =
    avant.length > 0 &&
    apres.length > avant.length &&
    cle(apres[0]!) === cle(avant[0]!) &&
    cle(apres[avant.length - 1]!) === cle(avant[avant.length - 1]!);
  return ajout ? Math.max(nombre, apres.length) : nombre;
}

// Whether the last drawn row (its box on screen) is close enough to the visible part of the page
// that the next rows must be drawn: its end is less than one screen below or above what is seen.
export function prochesDeLEcran(boite: { top: number; bottom: number; height: number }, hauteurEcran: number): boolean {
  return boite.height > 0 && boite.top < 2 * hauteurEcran && boite.bottom > -hauteurEcran;
}

// The columns ask for their present widths: text of the rows drawn next wraps within them, and
// only something that cannot wrap (a code, a badge) wider than its column widens it.
function figer(table: HTMLTableElement) {
  const titres = table.tHead?.rows[0]?.cells;
  if (!titres || table.dataset.largeursFigees !== undefined || table.offsetWidth === 0) return;
  const largeurs = Array.from(titres, (th) => th.getBoundingClientRect().width);
  Array.from(titres).forEach((th, i) => (th.style.width = `${largeurs[i]}px`));
  table.dataset.largeursFigees = '';
}

function liberer(table: HTMLTableElement) {
  if (table.dataset.largeursFigees === undefined) return;
  for (const th of Array.from(table.tHead?.rows[0]?.cells ?? [])) th.style.width = '';
  delete table.dataset.largeursFigees;
}

export function useLignesDessinees<T>(lignes: T[], cle: (l: T) => string) {
  const corps = useRef<HTMLTableSectionElement>(null);
  const nombre = useRef(PREMIERES_LIGNES);
  const precedentes = useRef(lignes);
  const [, redessiner] = useState(0);
  if (precedentes.current !== lignes) {
    nombre.current = nombreApresChangement(precedentes.current, lignes, cle, nombre.current);
    precedentes.current = lignes;
  }
  const partiel = nombre.current < lignes.length;
  const agrandir = (jusqua = nombre.current + PAS) => {
    if (nombre.current >= precedentes.current.length) return;
    const table = corps.current?.parentElement;
    if (table instanceof HTMLTableElement) figer(table);
    nombre.current = jusqua;
    redessiner((n) => n + 1);
  };

  // After each paint while rows are left: on every scroll of the page or of a dialog, and on a
  // resize, which also lets columns kept at their widths be measured again.
  useEffect(() => {
    const table = corps.current?.parentElement;
    if (!(table instanceof HTMLTableElement) || (!partiel && table.dataset.largeursFigees === undefined)) return;
    let attente = 0;
    const verifier = () => {
      attente = 0;
      const derniere = corps.current?.lastElementChild;
      if (derniere && prochesDeLEcran(derniere.getBoundingClientRect(), window.innerHeight)) agrandir();
    };
    const planifier = () => {
      if (partiel && !attente) attente = requestAnimationFrame(verifier);
    };
    const redimensionner = () => {
      liberer(table);
      planifier();
    };
    const imprimer = () => {
      agrandir(precedentes.current.length);
      liberer(table);
    };
    planifier();
    document.addEventListener('scroll', planifier, { capture: true, passive: true });
    window.addEventListener('resize', redimensionner);
    window.addEventListener('beforeprint', imprimer);
    return () => {
      cancelAnimationFrame(attente);
      document.removeEventListener('scroll', planifier, { capture: true });
      window.removeEventListener('resize', redimensionner);
      window.removeEventListener('beforeprint', imprimer);
    };
  });

  // The keyboard on one of the last drawn rows: the next ones are there before the next Tab.
  const surFocus: JSX.FocusEventHandler<HTMLTableSectionElement> = (e) => {
    const ligne = (e.target as Element).closest('tr');
    const rangees = corps.current?.rows;
    if (!ligne || !rangees) return;
    if (Array.prototype.indexOf.call(rangees, ligne) >= rangees.length - 3) agrandir();
  };

  return { dessinees: partiel ? lignes.slice(0, nombre.current) : lignes, corps, surFocus, partiel };
}
