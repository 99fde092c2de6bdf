// The one table cell of two lines: the value, and a small grey line beneath (omitted when empty).
// Usage: { titre: 'Type / système', rendu: (l) => <DeuxLignes haut={l.type} bas={l.systeme} /> }
//        { titre: 'Bassin', rendu: (l) => <DeuxLignes forme="pile" haut={<strong>{l.nom}</strong>} bas={l.sousTitre} /> }
// The forme keeps each table's spacing: 'lignes' in the register pages, 'pile' in the follow-up
// pages, 'identite' beside an avatar (see CelluleIdentite).
import type { ComponentChildren } from 'preact';

const conteneurs = { lignes: 'cellLines', pile: 'cellStack', identite: 'identityText' } as const;

export function DeuxLignes({
  haut,
  bas,
  classe,
  classeBas,
  forme = 'lignes',
}: {
  haut: ComponentChildren;
  bas?: ComponentChildren;
  classe?: string;
  classeBas?: string;
  forme?: keyof typeof conteneurs;
}) {
  const classes = classe ? `${conteneurs[forme]} ${classe}` : conteneurs[forme];
  const contenu = (
    <>
      {haut}
      {bas !== undefined && bas !== null && bas !== '' && bas !== false && <small class={classeBas}>{bas}</small>}
    </>
  );
  return forme === 'pile' ? <div class={classes}>{contenu}</div> : <span class={classes}>{contenu}</span>;
}
