import { describe, expect, it } from 'vitest';
import { nombreApresChangement, prochesDeLEcran } from './lignesDessinees';

const liste = (...codes: string[]) => codes.map((code) => ({ code }));
const cle = (l: { code: string }) => l.code;

describe('lignes dessinées après un changement de la liste', () => {
  it.each([
    ['« Afficher plus » : toutes les lignes reçues', liste('a', 'b'), liste('a', 'b', 'c', 'd'), 1, 4],
    ['ajout plus court que ce qui est déjà dessiné', liste('a', 'b'), liste('a', 'b', 'c'), 30, 30],
    ['même fenêtre redemandée après un enregistrement', liste('a', 'b'), liste('a', 'b'), 30, 30],
    ['nouvelle fiche en tête : ce n’est pas une suite', liste('a', 'b'), liste('z', 'a', 'b'), 1, 1],
    ['autre recherche', liste('a', 'b'), liste('c', 'd', 'e'), 2, 2],
    ['dernière ligne remplacée : ce n’est pas une suite', liste('a', 'b'), liste('a', 'x', 'c'), 1, 1],
    ['liste vide au départ', liste(), liste('a', 'b', 'c'), 1, 1],
    ['liste vidée', liste('a', 'b'), liste(), 2, 2],
  ])('%s', (_cas, avant, apres, nombre, attendu) => {
    expect(nombreApresChangement(avant, apres, cle, nombre)).toBe(attendu);
  });
});

describe('dernière ligne dessinée proche de l’écran (768 px)', () => {
  it.each([
    ['à l’écran', { top: 500, bottom: 550, height: 50 }, true],
    ['moins d’un écran plus bas', { top: 1400, bottom: 1450, height: 50 }, true],
    ['plus d’un écran plus bas', { top: 1600, bottom: 1650, height: 50 }, false],
    ['juste au-dessus, en remontant', { top: -700, bottom: -650, height: 50 }, true],
    ['loin au-dessus : la page a été passée', { top: -2000, bottom: -1950, height: 50 }, false],
    ['tableau caché', { top: 0, bottom: 0, height: 0 }, false],
  ])('%s', (_cas, boite, attendu) => {
    expect(prochesDeLEcran(boite, 768)).toBe(attendu);
  });
});
