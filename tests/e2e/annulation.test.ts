import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

// Cancelling a sale and a purchase from their rows: the reason is asked, the row stays listed,
// struck through with its reason, and the cards and the stock no longer count them.
describe('annulation d’une vente et d’un achat', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    await fermeDeSay(serveur);
    await commande(serveur, 'stocks.enregistrer', { fiche: { produit: 'Poisson fumé', categorie: 'Production', quantite: 10, unite: 'kg' } });
    await commande(serveur, 'stocks.enregistrer', { fiche: { produit: 'Granulé 3 mm', categorie: 'Aliment', quantite: 15, unite: 'kg' } });
    const stocks = await commande<{ lignes: { id: string; code: string }[] }>(serveur, 'stocks.page');
    const fume = stocks.lignes.find((l) => l.code === 'STK-0001')!;
    const granule = stocks.lignes.find((l) => l.code === 'STK-0002')!;
    await commande(serveur, 'ventes.enregistrer', {
      fiche: { nature: 'Produit', client: 'Hôtel du fleuve', stockId: fume.id, quantite: '4', prixUnitaire: '1000', paiement: 'À crédit', taxes: [] },
    });
    // A feed purchase typed 150 kg instead of 15 kg.
    await commande(serveur, 'achats.enregistrer', {
      fiche: { date: '2025-06-14', fournisseur: 'Provenderie', nature: 'Aliments', montant: '90000', modePaiement: 'Espèces', libelle: '', stockId: granule.id, quantite: '150' },
    });
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Ventes & achats/ }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: 'Ventes & achats' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const notice = () => page.locator('.notice').textContent();
  const carte = (libelle: string) => page.locator('.statCard').filter({ has: page.locator('.statLabel', { hasText: libelle }) }).locator('.statValue').textContent();
  const quantite = async (code: string) => (await commande<{ lignes: { code: string; quantite: string }[] }>(serveur, 'stocks.page')).lignes.find((l) => l.code === code)!.quantite;

  it('annule une vente depuis sa ligne : motif demandé, ligne barrée, chiffre d’affaires et stock remis', async () => {
    expect(await carte('Chiffre d\'affaires')).toBe('4\u202f000 FCFA');
    const vente = page.getByRole('table', { name: 'Ventes' }).locator('tbody tr').filter({ hasText: 'VTE-0001' });
    await vente.getByRole('button', { name: 'Annuler…' }).click();
    const d = page.getByRole('dialog', { name: 'Annuler la vente VTE-0001' });
    await d.getByRole('button', { name: 'Confirmer l’annulation' }).click();
    await expect.poll(() => d.getByRole('alert').textContent()).toBe('Indiquez le motif de l’annulation');
    await d.getByLabel('Motif de l’annulation').fill('Client reparti sans la marchandise');
    await d.getByRole('button', { name: 'Confirmer l’annulation' }).click();
    await expect.poll(notice).toContain('Vente VTE-0001 annulée · quantité remise en stock');
    await expect.poll(() => vente.textContent()).toContain('Annulation du 14/06/2025 : Client reparti sans la marchandise');
    expect(await vente.getAttribute('class')).toContain('ligneAnnulee');
    expect(await vente.getByRole('button', { name: 'Annuler…' }).count()).toBe(0);
    expect(await vente.getByRole('button', { name: '+ Encaisser' }).isDisabled()).toBe(true);
    expect(await carte('Chiffre d\'affaires')).toBe('0 FCFA');
    expect(await carte('Ventes')).toBe('0');
    expect(await quantite('STK-0001')).toMatch(/^10\D/);
  });

  it('annule l’achat saisi à 150 kg au lieu de 15 kg : le stock et la carte des achats reviennent', async () => {
    expect(await carte('Achats')).toBe('90\u202f000 FCFA');
    const achat = page.getByRole('table', { name: 'Achats' }).locator('tbody tr').filter({ hasText: 'ACH-0001' });
    await achat.getByRole('button', { name: 'Annuler…' }).click();
    const d = page.getByRole('dialog', { name: 'Annuler l’achat ACH-0001' });
    await d.getByLabel('Motif de l’annulation').fill('150 kg saisis au lieu de 15 kg');
    await d.getByRole('button', { name: 'Confirmer l’annulation' }).click();
    await expect.poll(notice).toContain('Achat ACH-0001 annulé · écriture FIN-0002');
    await expect.poll(() => achat.textContent()).toContain('Annulation du 14/06/2025 : 150 kg saisis au lieu de 15 kg');
    await expect.poll(() => carte('Achats')).toBe('0 FCFA');
    expect(await quantite('STK-0002')).toMatch(/^15\D/);

    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Finances/ }).click();
    // the reversing entry is its own row, FIN-0002, beside the purchase's entry FIN-0001 that names it
    const ligneFinance = (code: string) =>
      page.getByRole('table', { name: 'Opérations financières' }).locator('tbody tr').filter({ has: page.locator('td:first-child', { hasText: new RegExp(`^${code}$`) }) });
    const contrepartie = ligneFinance('FIN-0002');
    await expect.poll(() => contrepartie.textContent()).toContain('Annulation de l’achat ACH-0001 · 150 kg saisis au lieu de 15 kg');
    expect(await carte('Dépenses')).toBe('0 FCFA');
    expect(await carte('Recettes')).toBe('0 FCFA');
  });
});
