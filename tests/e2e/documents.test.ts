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
    expect(texte).toContain('Date du versement 14/06/2025');
    expect(await recu.locator('td').nth(2).textContent()).toBe('14/06/2025');
    expect(dialogues).toEqual([]);
  });

  it('imprime l’adresse et le NIF saisis dans Paramètres en tête de la facture et du reçu', async () => {
    const menu = page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
    await menu.getByRole('button', { name: /Paramètres/ }).click();
    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    const d = page.getByRole('dialog', { name: 'Votre structure' });
    await d.locator('input[name="adresse"]').fill('Quartier Plateau, Maɗaoua');
    await d.locator('input[name="nif"]').fill('12345/P');
    await d.getByRole('button', { name: 'Enregistrer' }).click();
    await expect.poll(() => d.count()).toBe(0);
    const tuile = page.locator('.settingsTile').filter({ has: page.locator('small', { hasText: /^NIF$/ }) });
    expect(await tuile.locator('strong').textContent()).toBe('12345/P');

    await menu.getByRole('button', { name: /Ventes & achats/ }).click();
    const ligne = page.getByRole('table', { name: 'Ventes' }).locator('tbody tr').filter({ hasText: 'VTE-0001' });
    const facture = await texteDeLOnglet(() => ligne.getByRole('button', { name: 'Imprimer facture' }).click());
    expect(facture).toContain('Quartier Plateau, Maɗaoua NIF : 12345/P Document commercial établi hors connexion');
    expect(facture).not.toContain('RCCM');
    await page.getByRole('alertdialog', { name: 'Document commercial' }).getByRole('button', { name: 'OK' }).click();
    const recu = page.getByRole('table', { name: 'Reçus des encaissements confirmés' }).locator('tbody tr').filter({ hasText: 'REC-0001' });
    const texteRecu = await texteDeLOnglet(() => recu.getByRole('button', { name: 'Imprimer reçu' }).click());
    expect(texteRecu).toContain('Quartier Plateau, Maɗaoua NIF : 12345/P REÇU D’ENCAISSEMENT');
  });

  it('coche par défaut, dans une nouvelle vente, la taxe réglée ainsi dans Fiscalité', async () => {
    await page.getByRole('button', { name: '⚙ Fiscalité' }).click();
    const f = page.getByRole('dialog', { name: 'Paramètres fiscaux' });
    const parDefaut = f.getByRole('checkbox', { name: 'Appliquer par défaut aux nouvelles ventes' });
    expect(await parDefaut.isChecked()).toBe(false);
    await parDefaut.check();
    await expect.poll(() => f.getByRole('status').textContent()).toBe('Paramètres fiscaux enregistrés');
    await f.getByRole('button', { name: 'Enregistrer et fermer' }).click();
    await page.getByRole('button', { name: '+ Vendre un produit' }).click();
    const v = page.getByRole('dialog', { name: 'Vente de produit' });
    expect(await v.getByRole('checkbox', { name: 'TVA — 19 %' }).isChecked()).toBe(true);
    await v.getByLabel('Quantité').fill('2');
    await v.getByLabel('Prix unitaire (FCFA)').fill('1000');
    await expect.poll(() => v.locator('output').last().textContent()).toBe('2\u202f380 FCFA');
  });
});
