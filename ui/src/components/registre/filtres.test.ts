import { describe, expect, it } from 'vitest';
import { filtrerLignes } from './filtres';

const lignes = [
  { id: '1', code: 'FRM-0001', fiche: {}, recherche: 'FRM-0001 Ferme de Say Tillabéri Aïssa', statut: 'Actif' },
  { id: '2', code: 'FRM-0002', fiche: {}, recherche: 'FRM-0002 Kollo ÉCLOSERIE', statut: 'Inactif' },
];

describe('filtrerLignes', () => {
  it.each([
    ['', 'Tous', ['1', '2']],
    ['  say ', 'Tous', ['1']],
    ['aïssa', 'Tous', ['1']],
    ['écloserie', 'Tous', ['2']],
    ['', 'Inactif', ['2']],
    ['say', 'Inactif', []],
    ['frm-000', 'Actif', ['1']],
  ])('recherche « %s » et statut %s', (recherche, statut, attendus) => {
    expect(filtrerLignes(lignes, recherche, statut).map((l) => l.id)).toEqual(attendus);
  });
});
