import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ControleurNotice, dureeNotice, texteNotice, type EtatNotice } from './notice';

describe('durée de la notice', () => {
  it.each([
    ['', 2600],
    ['a'.repeat(70), 2600],
    ['a'.repeat(71), 4500],
    // characters, not UTF-16 units: 70 emoji are 140 units but 70 characters
    ['🐟'.repeat(70), 2600],
    ['é'.repeat(71), 4500],
  ])('%#: %j reste %i ms', (texte, duree) => {
    expect(dureeNotice(texte)).toBe(duree);
  });
});

describe('ControleurNotice', () => {
  let etat: EtatNotice | null;
  let controleur: ControleurNotice;
  beforeEach(() => {
    vi.useFakeTimers();
    etat = null;
    controleur = new ControleurNotice((e) => (etat = e));
  });
  afterEach(() => vi.useRealTimers());

  it('une nouvelle notice remplace l’ancienne et garde toute sa durée', () => {
    controleur.afficher('Première');
    vi.advanceTimersByTime(1000);
    controleur.afficher('Seconde');
    expect(texteNotice(etat!)).toBe('✓ Seconde');
    vi.advanceTimersByTime(2599);
    expect(etat?.texte).toBe('Seconde');
    vi.advanceTimersByTime(1);
    expect(etat).toBeNull();
  });

  it.each([
    ['afficher', false, '✓ Pisciculteur enregistré'],
    ['afficherPage', false, 'Pisciculteur enregistré'],
  ] as const)('un succès (%s) part de lui-même', (methode, refus, texte) => {
    controleur[methode]('Pisciculteur enregistré', refus);
    expect(texteNotice(etat!)).toBe(texte);
    vi.advanceTimersByTime(2600);
    expect(etat).toBeNull();
  });

  it.each(['afficher', 'afficherPage'] as const)('un refus (%s) reste sans coche jusqu’à son effacement', (methode) => {
    controleur.afficher('Temporaire');
    controleur[methode]('Suppression refusée : 1 ferme(s) rattachée(s) à ce pisciculteur', true);
    vi.advanceTimersByTime(60000);
    expect(texteNotice(etat!)).toBe('Suppression refusée : 1 ferme(s) rattachée(s) à ce pisciculteur');
    controleur.effacer();
    expect(etat).toBeNull();
  });
});
