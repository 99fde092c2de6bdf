// A long table draws its rows as they come near the screen: the first ones at once, more when the
// page is scrolled or the keyboard reaches the last drawn rows, and every row received when the list
// grows by "Afficher plus" (the user asked to see them). Rows once drawn stay drawn. The rows not yet
// drawn keep their place below the table (their height estimated from the drawn ones), so what
// follows the table and the scroll bar stay where they would be; the columns keep the widths the
// first rows gave them as more come, and a new window size lets them be measured again.
// Usage: const { dessinees, corps, surFocus, partiel, reserve } = useLignesDessinees(lignes, (l) => l.id);
//   <table aria-rowcount={partiel ? lignes.length + 1 : undefined}>…
//   <tbody ref={corps} onFocusIn={surFocus}>{dessinees.map(…)}</tbody></table>{reserve}
import { h, type JSX } from 'preact';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';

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

// How many rows to draw now, given the place kept for the rows not drawn (its box on screen) and the
// height of a drawn row: when that place starts less than a screen below what is seen, the rows from
// its start down to one screen below the screen (at least PAS); none when it is far below or was
// passed far above.
export function lignesAAjouter(place: { top: number; bottom: number }, hauteurEcran: number, hauteurLigne: number): number {
  if (place.top >= 2 * hauteurEcran || place.bottom <= -hauteurEcran) return 0;
  return Math.max(PAS, Math.ceil((2 * hauteurEcran - place.top) / Math.max(hauteurLigne, 1)));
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

// The mean height of the drawn rows.
function hauteurLigne(corps: HTMLTableSectionElement): number {
  return corps.rows.length ? corps.getBoundingClientRect().height / corps.rows.length : 0;
}

export function useLignesDessinees<T>(lignes: T[], cle: (l: T) => string) {
  const corps = useRef<HTMLTableSectionElement>(null);
  const place = useRef<HTMLDivElement>(null);
  const nombre = useRef(PREMIERES_LIGNES);
  const precedentes = useRef(lignes);
  const [, redessiner] = useState(0);
  if (precedentes.current !== lignes) {
    nombre.current = nombreApresChangement(precedentes.current, lignes, cle, nombre.current);
    precedentes.current = lignes;
  }
  const partiel = nombre.current < lignes.length;
  const agrandir = (combien: number) => {
    if (nombre.current >= precedentes.current.length) return;
    const table = corps.current?.parentElement;
    if (table instanceof HTMLTableElement) figer(table);
    nombre.current += combien;
    redessiner((n) => n + 1);
  };

  // Before each paint: the place of the rows not drawn, as tall as they would be.
  useLayoutEffect(() => {
    if (place.current && corps.current) place.current.style.height = `${Math.round(hauteurLigne(corps.current) * (lignes.length - corps.current.rows.length))}px`;
  });

  // After each paint while rows are left: on every scroll of the page or of a dialog, and on a
  // resize, which also lets columns kept at their widths be measured again.
  useEffect(() => {
    const table = corps.current?.parentElement;
    if (!(table instanceof HTMLTableElement) || (!partiel && table.dataset.largeursFigees === undefined)) return;
    let attente = 0;
    const verifier = () => {
      attente = 0;
      if (!place.current || !corps.current || place.current.getClientRects().length === 0) return;
      const n = lignesAAjouter(place.current.getBoundingClientRect(), window.innerHeight, hauteurLigne(corps.current));
      if (n > 0) agrandir(n);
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
    if (Array.prototype.indexOf.call(rangees, ligne) >= rangees.length - 3) agrandir(PAS);
  };

  return {
    dessinees: partiel ? lignes.slice(0, nombre.current) : lignes,
    corps,
    surFocus,
    partiel,
    reserve: partiel ? h('div', { ref: place, class: 'lignesReservees', 'aria-hidden': 'true' }) : null,
  };
}
