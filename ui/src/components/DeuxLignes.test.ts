import { describe, expect, it } from 'vitest';
import type { VNode } from 'preact';
import { DeuxLignes } from './DeuxLignes';

type Props = { class?: string; children?: unknown };

// The cell's box and what stands in it: the top line, then the small line or nothing.
function lire(cellule: VNode) {
  const boite = cellule as VNode<Props>;
  const contenu = (boite.props.children as VNode<Props>).props.children as unknown[];
  const petite = contenu[1] as VNode<Props> | false | undefined;
  return {
    balise: boite.type,
    classe: boite.props.class,
    haut: contenu[0],
    bas: petite ? { balise: petite.type, classe: petite.props.class, texte: petite.props.children } : null,
  };
}

describe('DeuxLignes', () => {
  it('garde la boîte et les classes de chaque tableau', () => {
    expect(lire(DeuxLignes({ haut: 'Étang', bas: '12 m²' }))).toEqual({
      balise: 'span',
      classe: 'cellLines',
      haut: 'Étang',
      bas: { balise: 'small', classe: undefined, texte: '12 m²' },
    });
    expect(lire(DeuxLignes({ haut: 'a', bas: 'b', classe: 'surdensite' })).classe).toBe('cellLines surdensite');
    expect(lire(DeuxLignes({ haut: 'a', bas: 'b', forme: 'pile', classeBas: 'findings' }))).toMatchObject({
      balise: 'div',
      classe: 'cellStack',
      bas: { balise: 'small', classe: 'findings', texte: 'b' },
    });
    expect(lire(DeuxLignes({ haut: 'a', bas: 'b', forme: 'identite' }))).toMatchObject({ balise: 'span', classe: 'identityText' });
  });

  it.each([[undefined], [null], [''], [false]])('omet la petite ligne vide (%j)', (bas) => {
    expect(lire(DeuxLignes({ haut: 'a', bas, forme: 'pile' })).bas).toBeNull();
  });
});
