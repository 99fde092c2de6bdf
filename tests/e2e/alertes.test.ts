import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The menu badge, the alerts page and the dashboard on 14 June 2025, from a few records.
describe('alertes et tableau de bord', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    const bassin = await commande<{ id: string }>(serveur, 'bassins.enregistrer', {
      fiche: { nom: 'Étang Nord', fermeId, surface: '200', profondeur: '1.2' },
    });
    await commande(serveur, 'lots.enregistrer', {
      fiche: { nom: 'Saison', fermeId, bassinId: bassin.id, dateEmpoissonnement: '2025-06-13', nombreInitial: 1000, poidsMoyenInitial: 5, poidsCible: 350 },
    });
    // A backup of today: the only alerts left are those the records raise.
    await commande(serveur, 'sauvegarde.enregistrer');
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const menu = () => page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
  const aller = async (libelle: string, titre = libelle) => {
    await menu().getByRole('button', { name: new RegExp(libelle) }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: titre }).waitFor();
  };
  const carte = (section: string, libelle: string) =>
    page
      .getByRole('region', { name: section })
      .locator('.statCard')
      .filter({ has: page.locator('.statLabel', { hasText: libelle }) })
      .evaluate((e) => [e.querySelector('.statValue')!.textContent, e.querySelector('.statCaption')!.textContent].join(' | '));

  it('montre le tableau de bord en première page avec ses cartes et ses panneaux', async () => {
    await page.getByRole('heading', { name: 'Pilotez vos bassins et vos lots de poissons' }).waitFor();
    expect(await carte('Indicateurs d’impact', 'Pisciculteurs')).toBe('1 | 0 femme(s) · 0 jeune(s)');
    expect(await carte('Indicateurs d’impact', 'Bassins & cages')).toBe('1 | 1 en production · 240 m³');
    expect(await carte('Indicateurs d’impact', 'Poissons en bassin')).toBe('1\u202f000 | 1 lot(s) en cours');
    expect(await carte('Effectifs par espèce', 'Tilapia')).toBe('1\u202f000 | 1 lot(s) · 5 kg');
    expect(await carte('Comparaison annuelle', 'Empoissonnés 2025')).toBe('1\u202f000 | poissons mis en bassin');
    expect(await page.getByText('Aucune alerte urgente').count()).toBe(1);
    expect(await page.getByRole('list', { name: 'Mouvements des lots' }).textContent()).toContain('Empoissonnement · LOT-0001');
    // The logo leaves and the panels stack below 1150 pixels.
    expect(await page.locator('.heroLogo').isVisible()).toBe(true);
    await page.setViewportSize({ width: 1100, height: 900 });
    expect(await page.locator('.heroLogo').isVisible()).toBe(false);
    await page.setViewportSize({ width: 1440, height: 900 });
    // A farmer of the panel opens on his own form.
    await page.getByRole('button', { name: /Aïssa Maïga/ }).click();
    await expect.poll(() => page.getByRole('dialog').getByLabel('Prénom').inputValue()).toBe('Aïssa');
    await page.getByRole('dialog').getByRole('button', { name: 'Annuler' }).click();
  });

  it('lève le badge dès qu’un relevé d’eau dangereux est enregistré, sans changer de page', async () => {
    await aller('Qualité de l’eau');
    expect(await menu().getByLabel(/alerte\(s\) à suivre/).count()).toBe(0);
    await page.getByRole('row', { name: /Étang Nord/ }).getByRole('button', { name: 'Relever' }).click();
    await page.getByRole('dialog').getByLabel('Heure').fill('06:00');
    await page.getByRole('dialog').getByLabel('Oxygène dissous (mg/L)').fill('1,5');
    await page.getByRole('dialog').getByRole('button', { name: 'Enregistrer le relevé' }).click();
    await expect.poll(() => menu().getByLabel(/alerte\(s\) à suivre/).textContent()).toBe('1');
    expect(await menu().getByLabel('1 alerte(s) à suivre').count()).toBe(1);
  });

  it('liste l’alerte, la filtre, et ouvre son module', async () => {
    await page.locator('.notice').click();
    await aller('Alertes');
    expect(await page.locator('.statCard', { hasText: 'Urgentes' }).locator('.statValue').textContent()).toBe('1');
    const carteAlerte = page.locator('.carteAlerte', { hasText: 'Eau dangereuse : Étang Nord' });
    expect(await carteAlerte.textContent()).toContain('14/06/2025 06:00 · Oxygène : 1,5 mg/L');
    await page.getByLabel('Filtrer par priorité').selectOption('Information');
    await page.getByText('Aucune alerte dans ce filtre').waitFor();
    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await carteAlerte.getByRole('button', { name: 'Ouvrir le module' }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: 'Qualité de l’eau' }).waitFor();
    expect(await menu().locator('[aria-current="page"] strong').textContent()).toBe('Qualité de l’eau');
  });

  it('reporte l’alerte dans le panneau du tableau de bord, qui ouvre son module', async () => {
    await menu().getByRole('button', { name: /Tableau de bord/ }).click();
    await page.getByText('1 à suivre').waitFor();
    await page.getByRole('button', { name: /Eau dangereuse : Étang Nord/ }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: 'Qualité de l’eau' }).waitFor();
  });
});
