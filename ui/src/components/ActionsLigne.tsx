// A table row's actions as small icon buttons: each names itself in its tooltip and its
// accessible name, so the row keeps its width for the figures.
// Usage: <Tableau … actionsLigne={(l) => [
//          { libelle: 'Fiche', icone: 'fiche', principale: true, onClick: () => ouvrirFiche(l) },
//          { libelle: 'Supprimer', icone: 'supprimer', danger: true, onClick: () => supprimer(l) }]} />
// The main action also runs on a click anywhere on the row (Tableau).
import type { JSX } from 'preact';

// Each icon as the path(s) of a 20 × 20 stroked drawing.
const traces = {
  modifier: 'M4 16h3l8.5-8.5-3-3L4 13v3zM11.5 5.5l3 3',
  supprimer: 'M4 6h12M8 6V4h4v2M6 6l1 10h6l1-10M9 9v5M11 9v5',
  fiche: 'M6 3h6l3 3v11H6zM12 3v3h3M8 10h5M8 13h5',
  transferer: 'M4 7h11l-3-3M16 13H5l3 3',
  cloturer: 'M6 9V7a4 4 0 0 1 8 0v2M5 9h10v8H5zM10 12v2',
  realiser: 'M4 10.5l4 4 8-9',
  sortie: 'M9 4H4v12h5M8 10h9M14 7l3 3-3 3',
  reintegrer: 'M11 4h5v12h-5M3 10h9M9 7l3 3-3 3',
  mouvement: 'M7 16V4L4 7M13 4v12l3-3',
  mesurer: 'M3 14h14M5 14V9M9 14V6M13 14v-4M17 14V8',
  courbe: 'M3 16l4-5 3 3 6-8M3 4v12h14',
  releve: 'M10 3c3 4 5 6.5 5 9a5 5 0 0 1-10 0c0-2.5 2-5 5-9z',
  historique: 'M10 5v5l3 2M3.5 10a6.5 6.5 0 1 0 2-4.7M3 3v3h3',
  eclosion: 'M10 3c3 0 5 4.5 5 8a5 5 0 0 1-10 0c0-3.5 2-8 5-8zM7 11l2 1.5 2-2 2 1.5',
  mettreEnLot: 'M3 8l7-4 7 4v8l-7 4-7-4zM3 8l7 4 7-4M10 12v8',
  imprimer: 'M6 7V3h8v4M6 14H4V8h12v6h-2M6 11h8v6H6z',
  encaisser: 'M3 6h14v9H3zM10 8.5v4M8 10.5h4',
  passer: 'M6 4l8 6-8 6z',
  suspendre: 'M7 4v12M13 4v12',
  annuler: 'M5 5l10 10M15 5L5 15',
} as const;

export type IconeAction = keyof typeof traces;

export interface ActionTableau {
  libelle: string; // the tooltip and the accessible name
  icone: IconeAction;
  onClick: () => void;
  desactive?: boolean;
  danger?: boolean;
  principale?: boolean; // also run by a click on the row
}

// Each icon is drawn by the button's stylesheet (a mask of currentColor), so a row's button is one
// element, not three; the drawings are added to the page once, from the table above.
const feuille = Object.entries(traces)
  .map(([nom, d]) => {
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><path d="${d}" fill="none" stroke="#000" stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round"/></svg>`;
    return `.iconButton[data-icone="${nom}"]{--icone:url("data:image/svg+xml,${encodeURIComponent(svg)}")}`;
  })
  .join('\n');
if (typeof document !== 'undefined') {
  const style = document.createElement('style');
  style.textContent = feuille;
  document.head.append(style);
}

export function BoutonIcone({ action }: { action: ActionTableau }) {
  const surClic: JSX.MouseEventHandler<HTMLButtonElement> = (e) => {
    e.stopPropagation(); // the row's own click would run the main action as well
    action.onClick();
  };
  return (
    <button
      type="button"
      class={`iconButton${action.danger ? ' iconDanger' : ''}`}
      title={action.libelle}
      aria-label={action.libelle}
      disabled={action.desactive}
      data-icone={action.icone}
      onClick={surClic}
    />
  );
}

export function ActionsLigne({ actions }: { actions: ActionTableau[] }) {
  return (
    <>
      {actions.map((a) => (
        <BoutonIcone key={a.libelle} action={a} />
      ))}
    </>
  );
}
