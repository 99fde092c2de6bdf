import { readdirSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { commande, demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The first start offers the demonstration cooperative; it is shown with a band that says so,
// and one click brings back the user's own records, which it never touched.
describe('coopérative de démonstration', () => {
  let serveur: Serveur;
  let navigateur: Browser;

  beforeAll(async () => {
    serveur = await demarrerServeur();
    navigateur = await lancerNavigateur();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('ouvre la démonstration depuis un premier démarrage et revient aux données de l’utilisateur', async () => {
    const fichiersAvant = readdirSync(serveur.dossier).sort();
    const page = await ouvrir(navigateur, serveur);
    const bandeau = page.getByRole('region', { name: 'Données de démonstration' });
    const offre = page.getByRole('button', { name: 'Découvrir avec une coopérative de démonstration' });
    const structure = page.locator('.sidebar .structureBox strong');
    await offre.waitFor();
    expect(await bandeau.count()).toBe(0);
    expect(await structure.textContent()).toBe('Coopérative de pisciculteurs pilote');

    await offre.click();
    await bandeau.waitFor({ timeout: 30000 });
    expect(await bandeau.textContent()).toContain('Données de démonstration.');
    expect(await offre.count()).toBe(0);
    await expect.poll(() => structure.textContent()).not.toBe('Coopérative de pisciculteurs pilote');
    // the generated records are what the pages show, on every page
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Lots de poissons/ }).click();
    await expect.poll(() => page.getByRole('table', { name: 'Lots de poissons' }).locator('tbody tr').count()).toBeGreaterThan(5);
    expect(await bandeau.count()).toBe(1);

    await bandeau.getByRole('button', { name: 'Revenir à mes données' }).click();
    await offre.waitFor({ timeout: 30000 });
    expect(await bandeau.count()).toBe(0);
    expect(await structure.textContent()).toBe('Coopérative de pisciculteurs pilote');
    const lots = await commande<{ totalRegistre: number }>(serveur, 'lots.page', {});
    expect(lots.totalRegistre).toBe(0);
    expect(readdirSync(serveur.dossier).sort()).toEqual(fichiersAvant);
    await page.close();
  });

  it('ne propose pas la démonstration quand l’utilisateur a déjà des fiches', async () => {
    await commande(serveur, 'pisciculteurs.enregistrer', { fiche: { prenom: 'Aïssa', nom: 'Maïga' } });
    const page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
    await page.getByText('Alertes prioritaires').waitFor();
    expect(await page.getByRole('button', { name: 'Découvrir avec une coopérative de démonstration' }).count()).toBe(0);
    await page.close();
  });
});
