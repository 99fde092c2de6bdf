// The two analysis pages on a generated organisation (size S): the figures shown are the core's,
// and moving a filter changes what the page shows.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { cpSync, existsSync, mkdtempSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { commande, demarrerServeur, dossierConstruction, generateur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The S organisation, generated once into the build folder, then copied: each run starts from it.
function jeuS(): string {
  const genere = join(dossierConstruction, 'bench-donnees', 'S');
  if (!existsSync(join(genere, 'kemora.sqlite')))
    execFileSync(generateur, ['--taille', 'S', '--data-dir', genere], { stdio: 'ignore' });
  const copie = mkdtempSync(join(tmpdir(), 'kemora-e2e-analyse-'));
  cpSync(genere, copie, { recursive: true });
  return copie;
}

async function aller(page: Page, libelle: string) {
  await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: new RegExp(`^${libelle}`) }).click();
  await page.locator('.analyseBandeau h1').filter({ hasText: libelle }).waitFor();
}

interface VueDecision {
  cartes: { libelle: string; valeur: string }[];
  barres: Record<string, { titre: string; lignes: string; largeur: number }[]>;
  rendement: { valeur: string };
}
interface VueConseiller {
  compteurs: { urgent: string; attention: string; information: string; analyses: string };
  total: number;
}

describe('pages d’analyse sur une organisation générée', () => {
  let serveur: Serveur;
  let navigateur: Browser;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z'], jeuS());
    navigateur = await lancerNavigateur();
  }, 180000);
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('Business Intelligence : cartes, rendement et barres du domaine choisi', async () => {
    const vue = await commande<VueDecision>(serveur, 'decision.page');
    const page = await ouvrir(navigateur, serveur);
    await aller(page, 'Business Intelligence');

    const carte = (libelle: string) => page.locator('.analyseCartes .statCard').filter({ hasText: libelle }).locator('.statValue');
    expect(await carte('Enregistrements analysés').textContent()).toBe(vue.cartes[0]!.valeur);
    expect(Number(vue.cartes[0]!.valeur.replace(/\D/g, ''))).toBeGreaterThan(1000);
    expect(await carte('Sources avec données').textContent()).toBe(vue.cartes[1]!.valeur);
    expect(await page.locator('.analyseRendement strong').textContent()).toBe(vue.rendement.valeur);
    expect(vue.rendement.valeur).toMatch(/^\d+(,\d)? %$/);

    const barres = page.getByRole('list', { name: 'Enregistrements par source' }).locator('li');
    await expect.poll(() => barres.count()).toBe(18);
    await page.getByLabel('Domaine').selectOption('Organisation');
    await expect.poll(() => barres.count()).toBe(3);
    expect(await barres.locator('.analyseBarreTitre').allTextContents()).toEqual(['Équipements', 'Ressources humaines', 'Formations']);
    const attendues = vue.barres['Organisation']!;
    for (let i = 0; i < 3; i++) {
      expect(await barres.nth(i).locator('strong').textContent()).toBe(attendues[i]!.lignes);
      expect(await barres.nth(i).getByRole('img').getAttribute('aria-label')).toBe(`${attendues[i]!.titre} : ${Math.round(attendues[i]!.largeur)} %`);
    }
    // Scaled on the longest of the three, not on the longest of all.
    expect(Math.max(...attendues.map((b) => b.largeur))).toBe(100);
    expect(await page.getByRole('table', { name: 'État des sources de données' }).locator('tbody tr').count()).toBe(18);
  }, 60000);

  it('Conseiller : compteurs, puis les conseils de la priorité choisie', async () => {
    const vue = await commande<VueConseiller>(serveur, 'conseiller.page');
    const page = await ouvrir(navigateur, serveur);
    await aller(page, 'Conseiller Intelligent');

    const compteur = (libelle: string) => page.locator('.conseilCompteurs .statCard').filter({ hasText: libelle }).locator('.statValue');
    expect(await compteur('Enregistrements analysés').textContent()).toBe(vue.compteurs.analyses);
    const cartes = page.getByRole('list', { name: 'Conseils' }).locator('li');
    await expect.poll(() => cartes.count()).toBe(vue.total);

    for (const [priorite, nombre] of [
      ['Attention', vue.compteurs.attention],
      ['Information', vue.compteurs.information],
    ] as const) {
      expect(Number(nombre)).toBeGreaterThan(0);
      await page.getByLabel('Priorité :').selectOption(priorite);
      await expect.poll(() => cartes.count()).toBe(Number(nombre));
      expect(new Set(await cartes.locator('.conseilTete strong').allTextContents())).toEqual(new Set([priorite.toUpperCase()]));
      // The filter leaves the counters as they were.
      expect(await compteur('Attention').textContent()).toBe(vue.compteurs.attention);
    }
  }, 60000);
});
