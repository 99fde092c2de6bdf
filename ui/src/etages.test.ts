// Floors of the interface: an import goes down a floor or stays on its own, and no file reaches
// itself again through its imports, not even by a type.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, posix, relative } from 'node:path';
import { describe, expect, it } from 'vitest';

// Bottom to top. A top-level file or folder of src/ that is not here fails until it is given a floor.
const ETAGES: Record<string, number> = {
  bridge: 0,
  types: 0,
  commandes: 1, // commandes.ts and commandes/: every command with the types of what it answers
  hote: 2,
  references: 2,
  saisie: 2,
  contexteCadre: 2,
  components: 3,
  pages: 4,
  frame: 5,
  main: 6,
};

// Files by path relative to src/ ("pages/lots/PageLots.tsx") with their text.
type Sources = Map<string, string>;

// A test file at the top of src/ sits on the floor of the file it tests.
const zone = (chemin: string) => chemin.split('/')[0]!.replace(/(\.test)?\.tsx?$/, '');

const IMPORT = /(?:^|\n)\s*(?:import|export)\s(?:[^'";]*?\sfrom\s*)?['"](\.[^'"]+)['"]|\bimport\(\s*['"](\.[^'"]+)['"]\s*\)/g;

function resoudre(sources: Sources, de: string, cible: string): string | null {
  const base = posix.normalize(posix.join(posix.dirname(de), cible));
  for (const c of [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`]) if (sources.has(c)) return c;
  return null;
}

export function fautesEtages(sources: Sources): string[] {
  const fautes: string[] = [];
  const liens = new Map<string, string[]>();
  for (const [chemin, texte] of sources) {
    const cibles: string[] = [];
    for (const m of texte.matchAll(IMPORT)) {
      const spec = (m[1] ?? m[2])!;
      if (!/^\.\.?(\/|$)/.test(spec) || /\.(css|svg|png|json)$/.test(spec)) continue;
      const cible = resoudre(sources, chemin, spec);
      if (!cible) {
        fautes.push(`${chemin} : « ${spec} » introuvable`);
        continue;
      }
      cibles.push(cible);
      const [z, zc] = [zone(chemin), zone(cible)];
      if (!(z in ETAGES)) fautes.push(`${chemin} : « ${z} » n’a pas d’étage`);
      else if (!(zc in ETAGES)) fautes.push(`${cible} : « ${zc} » n’a pas d’étage`);
      else if (z !== zc && ETAGES[zc]! >= ETAGES[z]!) fautes.push(`${chemin} → ${cible} : importe vers le haut ou de côté`);
    }
    liens.set(chemin, cibles);
  }
  // Depth-first walk: a file met again while it is still on the path closes a circle.
  const etat = new Map<string, 'enCours' | 'fini'>();
  const chemin: string[] = [];
  const visiter = (f: string) => {
    etat.set(f, 'enCours');
    chemin.push(f);
    for (const c of liens.get(f) ?? []) {
      if (etat.get(c) === 'enCours') fautes.push(`cercle : ${[...chemin.slice(chemin.indexOf(c)), c].join(' → ')}`);
      else if (!etat.has(c)) visiter(c);
    }
    chemin.pop();
    etat.set(f, 'fini');
  };
  for (const f of [...sources.keys()].sort()) if (!etat.has(f)) visiter(f);
  return fautes;
}

function lireSources(racine: string): Sources {
  const sources: Sources = new Map();
  const parcourir = (dossier: string) => {
    for (const nom of readdirSync(dossier)) {
      const p = join(dossier, nom);
      if (statSync(p).isDirectory()) parcourir(p);
      else if (/\.tsx?$/.test(nom)) sources.set(relative(racine, p).split('\\').join('/'), readFileSync(p, 'utf8'));
    }
  };
  parcourir(racine);
  return sources;
}

describe('étages de l’interface', () => {
  it('aucun import ne monte et aucun fichier ne revient à lui-même', () => {
    const racine = join(dirname(new URL(import.meta.url).pathname));
    expect(existsSync(join(racine, 'commandes.ts'))).toBe(true);
    const sources = lireSources(racine);
    expect(sources.size).toBeGreaterThan(100);
    expect(fautesEtages(sources)).toEqual([]);
  });

  it.each([
    [
      'un type de page importé par les commandes',
      { 'commandes.ts': "import type { VueLots } from './pages/lots/types';", 'pages/lots/types.ts': 'export interface VueLots {}' },
      ['commandes.ts → pages/lots/types.ts : importe vers le haut ou de côté'],
    ],
    [
      'un composant qui prend le contexte au cadre',
      { 'components/index.ts': "export { useCadre } from '../frame/contexte';", 'frame/contexte.ts': 'export const useCadre = 1;' },
      ['components/index.ts → frame/contexte.ts : importe vers le haut ou de côté'],
    ],
    [
      'deux étages voisins qui s’importent de côté',
      { 'hote/a.ts': "import { b } from '../references';", 'references.ts': 'export const b = 1;' },
      ['hote/a.ts → references.ts : importe vers le haut ou de côté'],
    ],
    [
      'une page et la liste des pages qui s’importent',
      {
        'pages/index.ts': "import { A } from './a/A';\nexport interface P {}",
        'pages/a/A.tsx': "import type { P } from '..';\nexport const A = 1;",
      },
      ['cercle : pages/a/A.tsx → pages/index.ts → pages/a/A.tsx'],
    ],
    [
      'un dossier sans étage',
      { 'outils/x.ts': "import { invoke } from '../bridge';", 'bridge.ts': 'export const invoke = 1;' },
      ['outils/x.ts : « outils » n’a pas d’étage'],
    ],
    [
      'un import qui ne mène à rien',
      { 'pages/a.ts': "import { x } from './absent';" },
      ['pages/a.ts : « ./absent » introuvable'],
    ],
    [
      'des imports qui descendent, un type compris, et un fichier de style',
      {
        'frame/Cadre.tsx': "import { pages } from '../pages';\nimport '../styles.css';",
        'pages/index.ts': "import type { Vue } from '../commandes/lots';\nexport const pages = 1;",
        'commandes/lots.ts': "import type { VuePagee } from './communs';\nexport interface Vue {}",
        'commandes/communs.ts': 'export interface VuePagee {}',
      },
      [],
    ],
  ])('%s', (_cas, fichiers, attendues) => {
    expect(fautesEtages(new Map(Object.entries(fichiers)))).toEqual(attendues);
  });
});
