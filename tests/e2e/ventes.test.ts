import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

// Selling live fish out of a batch and a product out of the stock, then confirming the money
// received and finding its protected income on the Finances page.
describe('ventes et encaissements', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    const bassin = await commande<{ id: string }>(serveur, 'bassins.enregistrer', { fiche: { nom: 'Étang Nord', fermeId, surface: '200', profondeur: '1.2' } });
    await commande(serveur, 'lots.enregistrer', {
      fiche: { nom: 'Tilapia juin', fermeId, bassinId: bassin.id, dateEmpoissonnement: '2025-05-01', nombreInitial: 100, poidsMoyenInitial: 5, poidsCible: 350 },
    });
    await commande(serveur, 'stocks.enregistrer', { fiche: { produit: 'Poisson fumé', categorie: 'Production', quantite: 10, unite: 'kg' } });
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Ventes & achats/ }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: 'Ventes & achats' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const notice = () => page.locator('.notice').textContent();
  const lignes = () => page.getByRole('table', { name: 'Ventes' }).locator('tbody tr');
  const carte = (libelle: string) => page.locator('.statCard').filter({ has: page.locator('.statLabel', { hasText: libelle }) }).locator('.statValue').textContent();

  it('vend des poissons vivants : trop de poissons refusé, puis la vente sort du lot', async () => {
    await page.getByRole('button', { name: '+ Vendre des poissons vivants' }).click();
    const d = page.getByRole('dialog', { name: 'Vente de poissons vivants' });
    await d.getByLabel('Client').fill('Awa Traoré');
    await d.getByLabel('Nombre de poissons').fill('101');
    await d.getByLabel('Prix par poisson (FCFA)').fill('1250');
    await d.getByRole('button', { name: 'Valider la vente et sortir du lot' }).click();
    await expect.poll(() => d.getByRole('alert').textContent()).toBe('Vente refusée : 100 poisson(s) disponible(s) dans LOT-0001');
    await d.getByLabel('Nombre de poissons').fill('8');
    await expect.poll(() => d.locator('output').last().textContent()).toBe('10\u202f000 FCFA');
    await d.getByRole('button', { name: 'Valider la vente et sortir du lot' }).click();
    await expect.poll(notice).toContain('Vente VTE-0001 enregistrée · 8 poisson(s) sorti(s) du lot LOT-0001');
    await expect.poll(() => lignes().count()).toBe(1);
    expect(await lignes().first().textContent()).toContain('À confirmer');
    expect(await carte('Poissons vivants vendus')).toBe('8');
  });

  it('vend un produit du stock', async () => {
    await page.getByRole('button', { name: '+ Vendre un produit' }).click();
    const d = page.getByRole('dialog', { name: 'Vente de produit' });
    await d.getByLabel('Client').fill('Hôtel du fleuve');
    await d.getByLabel('Quantité').fill('2,5');
    await d.getByLabel('Prix unitaire (FCFA)').fill('1001');
    await d.getByRole('button', { name: 'Valider la vente et sortir du stock' }).click();
    await expect.poll(notice).toContain('Vente VTE-0002 enregistrée');
    expect(await lignes().first().textContent()).toContain('2\u202f503 FCFA');
    const stocks = await commande<{ lignes: { quantite: string }[] }>(serveur, 'stocks.page');
    expect(stocks.lignes[0].quantite).toContain('7,5');
  });

  it('montre les totaux de 0,47 kg à 2 150 FCFA avec TVA arrondis sur la valeur exacte, comme la vente enregistrée', async () => {
    await commande(serveur, 'fiscalite.ajouterTaxe', { nom: 'TVA', taux: '19' });
    await page.getByRole('button', { name: '+ Vendre un produit' }).click();
    const d = page.getByRole('dialog', { name: 'Vente de produit' });
    await d.getByLabel('Client').fill('Marché de Say');
    await d.getByLabel('Quantité').fill('0,47');
    await d.getByLabel('Prix unitaire (FCFA)').fill('2\u00a0150');
    await d.getByLabel('TVA — 19 %').check();
    // 0,47 × 2 150 = 1 010,5 exactly: HT 1 011, TVA 192, TTC 1 203.
    await expect.poll(() => d.locator('output').first().textContent()).toBe('1\u202f011 FCFA');
    await expect.poll(() => d.locator('output').last().textContent()).toBe('1\u202f203 FCFA');
    await d.getByRole('button', { name: 'Valider la vente et sortir du stock' }).click();
    await expect.poll(notice).toContain('Vente VTE-0003 enregistrée');
    expect(await lignes().first().textContent()).toContain('1\u202f203 FCFA');
  });

  it('encaisse la vente en deux versements et trouve la recette protégée', async () => {
    const vivants = lignes().filter({ hasText: 'VTE-0001' });
    await vivants.getByRole('button', { name: '+ Encaisser' }).click();
    const d = page.getByRole('dialog', { name: 'Confirmer un versement' });
    await d.getByLabel('Montant réellement reçu (FCFA)').fill('4000');
    await d.getByRole('button', { name: 'Confirmer l’encaissement réel' }).click();
    await expect.poll(notice).toContain('REC-0001 confirmé · 4\u202f000 FCFA');
    await expect.poll(() => vivants.textContent()).toContain('Partiellement payée');
    await vivants.getByRole('button', { name: '+ Encaisser' }).click();
    await d.getByRole('button', { name: 'Confirmer l’encaissement réel' }).click();
    await expect.poll(notice).toContain('REC-0002 confirmé · 6\u202f000 FCFA');
    await expect.poll(() => vivants.textContent()).toContain('Soldée');
    expect(await vivants.getByRole('button', { name: '+ Encaisser' }).isDisabled()).toBe(true);
    expect(await page.getByRole('table', { name: 'Reçus des encaissements confirmés' }).locator('tbody tr').count()).toBe(2);

    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Finances/ }).click();
    const recette = page.locator('table.registreTable tbody tr').filter({ hasText: 'REC-0002' });
    await expect.poll(() => recette.textContent()).toContain('🔒 Encaissement REC-0002');
    expect(await recette.getByRole('button', { name: 'Supprimer' }).isDisabled()).toBe(true);
  });
});
