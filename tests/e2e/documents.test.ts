import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// Printing from the sales page in a browser: the invoice and the receipt open in a new tab, a
// customer named like markup is shown as text and nothing in the documents runs.
describe('factures et reçus imprimables', () => {
  const hostile = '<img src=x onerror=alert(1)>';
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;
  const dialogues: string[] = [];

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    await commande(serveur, 'fiscalite.ajouterTaxe', { nom: 'TVA', taux: '19' });
    const taxe = await commande<{ fiscalite: { taxes: { id: string }[] } }>(serveur, 'fiscalite.lire');
    const article = await commande<{ id: string }>(serveur, 'stocks.enregistrer', { fiche: { produit: 'Poisson fumé', categorie: 'Production', quantite: 10, unite: 'kg' } });
    const vente = await commande<{ ok: boolean; id: string }>(serveur, 'ventes.enregistrer', {
      fiche: { nature: 'Produit', client: hostile, stockId: article.id, quantite: '3', prixUnitaire: '1250', paiement: 'Espèces', taxes: [taxe.fiscalite.taxes[0]!.id] },
    });
    expect(vente.ok).toBe(true);
    for (const montant of ['4000', '463'])
      await commande(serveur, 'ventes.encaisser', { venteId: vente.id, montant, date: '2025-06-14', mode: 'Espèces' });
    page = await ouvrir(navigateur, serveur);
    // An alert fired by the application's page or by any tab it opens would land here.
    page.context().on('page', (p) => p.on('dialog', (d) => void (dialogues.push(d.message()), d.dismiss())));
    page.on('dialog', (d) => void (dialogues.push(d.message()), d.dismiss()));
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Ventes & achats/ }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: 'Ventes & achats' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const texteDeLOnglet = async (bouton: () => Promise<void>) => {
    const [onglet] = await Promise.all([page.waitForEvent('popup'), bouton()]);
    await onglet.waitForLoadState();
    const texte = (await onglet.locator('body').innerText()).replace(/[ \t\r\n]+/g, ' ');
    await onglet.close();
    return texte;
  };

  it('ouvre la facture dans un nouvel onglet, le client en texte, sans rien exécuter', async () => {
    const ligne = page.getByRole('table', { name: 'Ventes' }).locator('tbody tr').filter({ hasText: 'VTE-0001' });
    const texte = await texteDeLOnglet(() => ligne.getByRole('button', { name: 'Imprimer facture' }).click());
    expect(texte).toContain('FACTURE VTE-0001');
    expect(texte).toContain(`CLIENT ${hostile}`);
    expect(texte).toContain('Montant hors taxes 3\u202f750 FCFA');
    expect(texte).toContain('TVA (19 %) 713 FCFA');
    expect(texte).toContain('TOTAL TTC 4\u202f463 FCFA');
    expect(texte).toContain('Mode de paiement déclaré : Espèces');
    const boite = page.getByRole('alertdialog', { name: 'Document commercial' });
    await expect.poll(() => boite.textContent()).toContain('Document ouvert pour impression.');
    await boite.getByRole('button', { name: 'OK' }).click();
    expect(dialogues).toEqual([]);
  });

  it('ouvre le reçu du premier versement avec le solde qu’il laissait', async () => {
    const recu = page.getByRole('table', { name: 'Reçus des encaissements confirmés' }).locator('tbody tr').filter({ hasText: 'REC-0001' });
    const texte = await texteDeLOnglet(() => recu.getByRole('button', { name: 'Imprimer reçu' }).click());
    expect(texte).toContain('REÇU D’ENCAISSEMENT REC-0001');
    expect(texte).toContain('Montant encaissé 4\u202f000 FCFA');
    expect(texte).toContain('Solde après ce versement 463 FCFA');
    expect(dialogues).toEqual([]);
  });
});
