import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

// A feed created on the feeding page, a ration taken out of it, and the shared stock and its
// history moving on both pages, on 14 June 2025.
describe('stocks et alimentation', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    const bassin = await commande<{ id: string }>(serveur, 'bassins.enregistrer', { fiche: { nom: 'Étang Nord', fermeId, surface: '200', profondeur: '1.2' } });
    await commande(serveur, 'lots.enregistrer', {
      fiche: { nom: 'Tilapia saison sèche', fermeId, bassinId: bassin.id, dateEmpoissonnement: '2025-05-15', nombreInitial: 1000, poidsMoyenInitial: 4, poidsCible: 350 },
    });
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const aller = async (libelle: string) => {
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: new RegExp(libelle) }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: libelle }).waitFor();
  };
  const notice = () => page.locator('.notice').textContent();
  const carte = (libelle: string) => page.locator('.statCard').filter({ has: page.locator('.statLabel', { hasText: libelle }) }).locator('.statValue').textContent();
  const dialogue = () => page.getByRole('dialog');

  it('crée un aliment depuis la page Alimentation', async () => {
    await aller('Alimentation');
    await page.getByRole('button', { name: '+ Nouvel aliment' }).click();
    expect(await dialogue().getByLabel('Catégorie').inputValue()).toBe('Aliment');
    expect(await dialogue().getByLabel('Emplacement').inputValue()).toBe('Magasin à aliments');
    await dialogue().getByLabel('Produit').fill('Granulé flottant 2 mm');
    await dialogue().getByLabel('Quantité initiale (modifications via « Mouvement »)').fill('25');
    await dialogue().getByRole('button', { name: 'Créer le stock' }).click();
    await expect.poll(notice).toContain('Article créé');
    const aliment = page.getByRole('table', { name: 'Aliments' }).getByRole('row', { name: /STK-0001/ });
    await expect.poll(() => aliment.textContent()).toContain('25 kg');
    expect(await carte('Aliments')).toBe('1');
  });

  it('distribue une ration : le stock baisse et la ration est listée', async () => {
    await page.getByRole('button', { name: '+ Distribuer une ration' }).click();
    expect(await dialogue().textContent()).toContain('Ration conseillée : 0,4 kg / jour (10 % de 4 kg de biomasse, poids moyen 4 g).');
    await dialogue().getByLabel('Quantité distribuée').fill('7,5');
    await dialogue().getByRole('button', { name: 'Distribuer et sortir du stock' }).click();
    await expect.poll(notice).toBe('Ration ALI-0001 distribuée · sortie de stock enregistrée');
    expect(await dialogue().count()).toBe(0);
    const aliment = page.getByRole('table', { name: 'Aliments' }).getByRole('row', { name: /STK-0001/ });
    await expect.poll(() => aliment.textContent()).toContain('17,5 kg');
    // 7,5 kg over 30 days: 0,25 kg a day, 70 days left.
    expect(await aliment.textContent()).toContain('70 jour(s)');
    const ration = page.getByRole('table', { name: 'Rations distribuées' }).getByRole('row', { name: /ALI-0001/ });
    expect(await ration.textContent()).toContain('Tilapia saison sèche');
    expect(await ration.textContent()).toContain('7,5 kg');
    expect(await carte('Distribué (30 j)')).toBe('8 kg');
  });

  it('refuse une ration plus grande que le stock sans rien changer', async () => {
    await page.getByRole('button', { name: '+ Distribuer une ration' }).click();
    await dialogue().getByLabel('Quantité distribuée').fill('18');
    await dialogue().getByRole('button', { name: 'Distribuer et sortir du stock' }).click();
    await expect.poll(notice).toBe('Ration refusée : lot, aliment ou quantité invalide (stock insuffisant ?)');
    expect(await dialogue().count()).toBe(1);
    await page.locator('.notice').click();
    await dialogue().getByRole('button', { name: 'Annuler' }).click();
    expect(await page.getByRole('table', { name: 'Aliments' }).getByRole('row', { name: /STK-0001/ }).textContent()).toContain('17,5 kg');
  });

  it('montre le stock et son historique sur la page Stocks, puis un mouvement', async () => {
    await aller('Stocks');
    const ligne = page.getByRole('table', { name: 'Stocks' }).getByRole('row', { name: /STK-0001/ });
    await expect.poll(() => ligne.textContent()).toContain('17,5 kg');
    const historique = page.getByRole('table', { name: 'Historique des mouvements' });
    await expect.poll(() => historique.getByRole('row').count()).toBe(3);
    expect(await historique.getByRole('row').nth(1).textContent()).toContain('Ration LOT-0001 · Tilapia saison sèche');
    expect(await historique.getByRole('row').nth(2).textContent()).toContain('Stock initial');
    expect(await page.getByRole('heading', { name: 'Historique des mouvements (2)' }).count()).toBe(1);

    await ligne.getByRole('button', { name: 'Mouvement' }).click();
    expect(await dialogue().textContent()).toContain('Quantité actuelle : 17,5 kg');
    await dialogue().getByLabel('Opération').selectOption('Sortie');
    await dialogue().getByLabel('Quantité').fill('20');
    await dialogue().getByLabel('Motif obligatoire').fill('Perte');
    await dialogue().getByRole('button', { name: 'Enregistrer le mouvement' }).click();
    await expect.poll(notice).toBe('Mouvement refusé : stock insuffisant ou invalide');
    await page.locator('.notice').click();
    await dialogue().getByLabel('Quantité').fill('2,5');
    await dialogue().getByRole('button', { name: 'Enregistrer le mouvement' }).click();
    await expect.poll(notice).toContain('Mouvement enregistré');
    await expect.poll(() => ligne.textContent()).toContain('15 kg');
    await expect.poll(() => historique.getByRole('row').nth(1).textContent()).toContain('Perte');

    // With a history, the article cannot be deleted.
    await ligne.getByRole('button', { name: 'Supprimer' }).click();
    await expect.poll(notice).toBe('Suppression refusée : cet article possède un historique');
    expect(await dialogue().count()).toBe(0);
  });
});
