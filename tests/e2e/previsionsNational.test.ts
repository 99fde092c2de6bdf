import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { commande, demarrerServeur, generateur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The forecasts and the national dashboard on a generated organisation of size S: a slider,
// a tab, a value chain and a region change the figures the user reads.
const menu = (page: Page) => page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
const aller = async (page: Page, libelle: string, titre: string) => {
  await menu(page).getByRole('button', { name: new RegExp(libelle) }).click();
  await page.getByRole('heading', { level: 1, name: titre }).waitFor();
};
// "46 623,8" → 46623.8
const nombre = (texte: string | null) => Number((texte ?? '').replace(/[\s\u202f\u00a0]/g, '').replace(',', '.'));

describe('prévisions et tableau national sur un jeu S', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;
  const dossier = mkdtempSync(join(tmpdir(), 'kemora-e2e-s-'));

  beforeAll(async () => {
    execFileSync(generateur, ['--taille', 'S', '--data-dir', dossier], { stdio: 'ignore' });
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z'], dossier);
    navigateur = await lancerNavigateur();
    page = await ouvrir(navigateur, serveur);
    await menu(page).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
    rmSync(dossier, { recursive: true, force: true });
  });

  it('recalcule la colonne pessimiste au curseur et change d’onglet', async () => {
    await aller(page, 'Prévisions', '📈 Prévisions et simulations piscicoles');
    const recoltes = await commande<{ compteurs: { production: number }; lignes: { nom: string; unite: string }[] }>(serveur, 'previsions.page', {
      onglet: 'production',
    });
    expect(recoltes.lignes.length).toBeGreaterThan(0);
    await expect.poll(() => page.locator('.statCard', { hasText: 'Récoltes enregistrés' }).locator('.statValue').textContent()).toBe(String(recoltes.compteurs.production));

    const { nom } = recoltes.lignes[0];
    const ligne = page.locator('.previsionsTable tbody tr', { hasText: nom }).first();
    const cellules = ligne.locator('td');
    const central = nombre(await cellules.nth(4).textContent());
    expect(central).toBeGreaterThan(0);
    expect(nombre(await cellules.nth(3).textContent())).toBeCloseTo(central * 0.8, 1);

    await page.getByLabel('Baisse pessimiste').fill('50');
    await expect.poll(() => page.getByText(/Pessimiste : baisse de/).textContent()).toBe('🔻 Pessimiste : baisse de 50 %');
    await expect.poll(async () => nombre(await cellules.nth(3).textContent())).toBeCloseTo(central * 0.5, 1);
    await page.getByLabel('Hausse optimiste').fill('100');
    await expect.poll(async () => nombre(await cellules.nth(5).textContent())).toBeCloseTo(central * 2, 1);
    expect(nombre(await cellules.nth(4).textContent())).toBe(central);

    await page.getByRole('button', { name: '🐟 Biomasse des lots' }).click();
    await expect.poll(() => page.getByRole('button', { name: '🐟 Biomasse des lots' }).getAttribute('aria-pressed')).toBe('true');
    await expect.poll(() => page.locator('.previsionsTable thead th').first().textContent()).toBe('Espèce');
    const biomasse = await commande<{ lignes: { nom: string; valeurs: { texte: string }[] }[] }>(serveur, 'previsions.page', {
      onglet: 'lots',
      baisse: 50,
      hausse: 100,
    });
    expect(biomasse.lignes.length).toBeGreaterThan(0);
    await expect
      .poll(() => page.locator('.previsionsTable tbody tr').first().locator('td').nth(3).textContent())
      .toBe(biomasse.lignes[0].valeurs[0].texte);
  });

  it('filtre par région et par filière', async () => {
    await aller(page, 'Tableau national', '🇳🇪 Tableau national du Niger');
    const carte = (libelle: string) => page.getByRole('article', { name: libelle });
    await expect.poll(() => carte('Stocks en alerte').locator('.statCaption').textContent()).toBe('Seuils du registre');

    // A region with fish (the first row that has some): its cards are its row of the regional table.
    const synthese = page.getByRole('table', { name: 'Synthèse par région' });
    const lignes = synthese.locator('tbody tr');
    let region = '';
    let poissonsRegion: string | null = null;
    let fermesRegion: string | null = null;
    for (let i = 0; i < (await lignes.count()) && !region; i++) {
      const cellules = lignes.nth(i).locator('td');
      const poissons = await cellules.nth(3).textContent();
      if (nombre(poissons) > 0) {
        region = ((await cellules.nth(0).textContent()) ?? '').trim();
        poissonsRegion = poissons;
        fermesRegion = await cellules.nth(2).textContent();
      }
    }
    expect(region).not.toBe('');
    const toutNiger = await carte('Poissons en bassin').locator('.statValue').textContent();
    await page.getByRole('combobox', { name: 'Région', exact: true }).selectOption(region);
    await expect.poll(() => carte('Stocks en alerte').locator('.statValue').textContent()).toBe('—');
    await expect.poll(() => carte('Stocks en alerte').locator('.statCaption').textContent()).toBe('Non ventilables par territoire');
    expect(await carte('Poissons en bassin').locator('.statValue').textContent()).toBe(poissonsRegion);
    expect(await carte('Fermes piscicoles').locator('.statValue').textContent()).toBe(fermesRegion);
    expect(await carte('Poissons en bassin').locator('.statValue').textContent()).not.toBe(toutNiger);
    await expect(page.getByText('Les stocks du registre ne possèdent pas de rattachement territorial fiable.', { exact: false }).count()).resolves.toBe(1);

    // A value chain keeps only its species, in the cards and in the species choice.
    await page.getByRole('group', { name: 'Filières' }).getByRole('button', { name: /Silures/ }).click();
    await expect.poll(() => page.getByRole('group', { name: 'Filières' }).getByRole('button', { name: /Silures/ }).getAttribute('aria-pressed')).toBe('true');
    const silures = await commande<{ cartes: { poissons: string }; choix: { especes: string[] } }>(serveur, 'national.page', {
      filiere: 'silures',
      region,
    });
    await expect.poll(() => carte('Poissons en bassin').locator('.statValue').textContent()).toBe(silures.cartes.poissons);
    expect(silures.choix.especes.length).toBeGreaterThan(0);
    const options = await page.getByRole('combobox', { name: 'Espèce', exact: true }).locator('option').allTextContents();
    expect(options).toEqual(['Toutes les espèces', ...silures.choix.especes]);
    expect(options.slice(1).every((o) => ['Clarias', 'Heterobranchus'].includes(o))).toBe(true);
    for (const espece of await page.getByRole('list', { name: 'Poissons par espèce' }).locator('li span').allTextContents())
      expect(['Clarias', 'Heterobranchus']).toContain(espece);
  });
});
