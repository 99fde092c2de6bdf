import { describe, expect, it } from 'vitest';
import { afficherDateSaisie, afficherNombreSaisie, dateAEnvoyer, heureAEnvoyer, lireDate, lireHeure, lireNombre, nombreAEnvoyer } from './saisie';

describe('lireNombre', () => {
  it.each([
    ['1,5', 1.5],
    ['1.5', 1.5],
    ['  487,5 ', 487.5],
    ['1 500', 1500],
    ['1\u202f500,25', 1500.25],
    ['1\u00a0234\u00a0567', 1234567],
    ['-13,5', -13.5],
    ['\u22122.1', -2.1],
    [',5', 0.5],
    ['12.', 12],
    ['0', 0],
    ['0200', 200],
  ])('%j → %d', (texte, attendu) => {
    expect(lireNombre(texte)).toBe(attendu);
  });

  // A number the application wrote, or a French keyboard typed, reads back whatever space groups its digits.
  it.each([
    ['espace', ' '],
    ['insécable U+00A0', '\u00a0'],
    ['fine insécable U+202F', '\u202f'],
    ['fine U+2009', '\u2009'],
    ['tabulaire U+2007', '\u2007'],
    ['idéographique U+3000', '\u3000'],
    ['tabulation', '\t'],
  ])('1 250,5 groupé par %s → 1250.5', (_nom, espace) => {
    expect(lireNombre(`1${espace}250,5`)).toBe(1250.5);
    expect(nombreAEnvoyer(`${espace}1${espace}250,5${espace}`)).toBe('1250.5');
  });

  it.each(['', '  ', '1\u200b250', '1,2,3', '1.2.3', '12a', 'a12', '1 5', '15 00', '1,5 0', '1e3', '0x1A', 'Infinity', '-', ',', '--1', '1,2.3'])(
    '%j est illisible',
    (texte) => {
      expect(lireNombre(texte)).toBeNull();
    },
  );
});

describe('nombreAEnvoyer', () => {
  it.each([
    ['1,5', '1.5'],
    ['1 500', '1500'],
    ['', ''],
    ['   ', ''],
    // never a changed value: what cannot be read goes as typed, for the core to refuse
    ['1,2,3', '1,2,3'],
    ['12a', '12a'],
  ])('%j → %j', (texte, attendu) => {
    expect(nombreAEnvoyer(texte)).toBe(attendu);
  });
});

describe('afficherNombreSaisie', () => {
  it.each([
    [1.5, '1,5'],
    [50, '50'],
    ['1.2', '1,2'],
    ['13.5', '13,5'],
    ['', ''],
    [null, ''],
    [undefined, ''],
    ['12a', '12a'],
  ])('%j → %j', (valeur, attendu) => {
    expect(afficherNombreSaisie(valeur)).toBe(attendu);
  });

  it('relit ce qu’il affiche', () => {
    for (const v of [0.1, 1.25, 1500, -13.5]) expect(lireNombre(afficherNombreSaisie(v))).toBe(v);
  });
});

describe('dates et heures', () => {
  it.each([
    ['15/12/2026', '2026-12-15'],
    ['5/1/2026', '2026-01-05'],
    ['05-01-2026', '2026-01-05'],
    ['05.01.26', '2026-01-05'],
    ['2026-12-15', '2026-12-15'],
    ['29/02/2024', '2024-02-29'],
    ['29/02/2025', null],
    ['31/04/2026', null],
    ['12/31/2026', null],
    ['00/01/2026', null],
    ['15 décembre 2026', null],
    ['', null],
  ])('date %j → %j', (texte, attendu) => {
    expect(lireDate(texte)).toBe(attendu);
  });

  it.each([
    ['2026-12-15', '15/12/2026'],
    ['', ''],
    [undefined, ''],
    ['juillet', 'juillet'],
  ])('date affichée %j → %j', (valeur, attendu) => {
    expect(afficherDateSaisie(valeur)).toBe(attendu);
  });

  it.each([
    ['07:30', '07:30'],
    ['7:30', '07:30'],
    ['7h30', '07:30'],
    ['18h', '18:00'],
    ['0630', '06:30'],
    ['23:59', '23:59'],
    ['24:00', null],
    ['7:60', null],
    ['7:30 PM', null],
    ['', null],
  ])('heure %j → %j', (texte, attendu) => {
    expect(lireHeure(texte)).toBe(attendu);
  });

  it.each([
    [dateAEnvoyer, '1/6/2025', '2025-06-01'],
    [dateAEnvoyer, '31/06/2025', '31/06/2025'],
    [dateAEnvoyer, ' ', ''],
    [heureAEnvoyer, '6h', '06:00'],
    [heureAEnvoyer, '6 heures', '6 heures'],
  ])('%#: envoie %j comme %j', (envoi, texte, attendu) => {
    expect(envoi(texte)).toBe(attendu);
  });
});
