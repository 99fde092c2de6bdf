import { describe, expect, it } from 'vitest';
import { initiales } from './Tableau';

describe('initiales de l’avatar', () => {
  it.each([
    ['Aïcha Moussa', 'AM'],
    ['  issa   hamani  garba ', 'IH'],
    ['Ousmane', 'O'],
    ['élodie', 'É'],
    ['', ''],
  ])('%j → %j', (nom, attendu) => {
    expect(initiales(nom)).toBe(attendu);
  });
});
