import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ControleurNotice, dureeNotice, type EtatNotice } from './notice';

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
    expect(etat).toEqual({ texte: 'Seconde', persistante: false });
    vi.advanceTimersByTime(2599);
    expect(etat?.texte).toBe('Seconde');
    vi.advanceTimersByTime(1);
    expect(etat).toBeNull();
  });

  it('la notice de page reste jusqu’à son effacement, sans minuterie', () => {
    controleur.afficher('Temporaire');
    controleur.afficherPage('Lot LOT-0001 enregistré');
    vi.advanceTimersByTime(60000);
    expect(etat).toEqual({ texte: 'Lot LOT-0001 enregistré', persistante: true });
    controleur.effacer();
    expect(etat).toBeNull();
  });
});
