import { describe, expect, it } from 'vitest';
import { filtrerChoix, sansAccents } from './ListeChoix';

const bassins = [
  { id: '1', libelle: 'BAS-0001 · Étang 2 · Ferme de Say' },
  { id: '2', libelle: 'BAS-0002 · Étang 2 · Ferme de Kollo' },
  { id: '3', libelle: 'BAS-0003 · Cage C2 · Ferme de Say' },
];

describe('filtrerChoix', () => {
  it.each([
    ['', ['1', '2', '3']],
    ['  ', ['1', '2', '3']],
    ['etang 2 kollo', ['2']],
    ['ÉTANG', ['1', '2']],
    ['say c2', ['3']],
    ['bas-0001', ['1']],
    ['tillabéri', []],
  ])('« %s » garde %j', (recherche, ids) => {
    expect(filtrerChoix(bassins, recherche).map((c) => c.id)).toEqual(ids);
  });

  it('ignore accents et majuscules', () => {
    expect(sansAccents('Écloserie Hétérotis')).toBe('ecloserie heterotis');
  });
});
