import { describe, expect, it } from 'vitest';
import { lignesAAjouter, nombreApresChangement } from './lignesDessinees';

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

describe('lignes à dessiner d’après la place des lignes restantes (écran de 768 px, lignes de 50 px)', () => {
  it.each([
    ['la place commence à l’écran : au moins 40', { top: 500, bottom: 9000 }, 40],
    ['la place commence moins d’un écran plus bas : au moins 40', { top: 1400, bottom: 9000 }, 40],
    ['la place commence plus d’un écran plus bas : rien', { top: 1600, bottom: 9000 }, 0],
    ['l’écran au milieu de la place : ses lignes jusqu’à un écran sous l’écran', { top: -5000, bottom: 4000 }, 131],
    ['la place finit juste au-dessus, en remontant', { top: -3000, bottom: -700 }, 91],
    ['la place est loin au-dessus : la page a été passée', { top: -4000, bottom: -800 }, 0],
  ])('%s', (_cas, place, attendu) => {
    expect(lignesAAjouter(place, 768, 50)).toBe(attendu);
  });

  it('compte une ligne de hauteur nulle comme une ligne d’un pixel', () => {
    expect(lignesAAjouter({ top: 0, bottom: 100 }, 768, 0)).toBe(1536);
  });
});
