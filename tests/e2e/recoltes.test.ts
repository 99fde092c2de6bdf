import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

// Harvests through the real page, on 14 June 2025: a total fishing closes its batch and dries its
// pond; a harvest entered into stock is frozen.
describe('récoltes', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { pisciculteurId, fermeId } = await fermeDeSay(serveur);
    const bassin = (nom: string) =>
      commande<{ id: string }>(serveur, 'bassins.enregistrer', { fiche: { nom, fermeId, surface: '200', profondeur: '1.2', assecMinJours: '15' } });
    const nord = await bassin('Étang Nord');
    const sud = await bassin('Étang Sud');
    const lot = (nom: string, bassinId: string) =>
      commande<{ id: string }>(serveur, 'lots.enregistrer', {
        fiche: { nom, fermeId, bassinId, dateEmpoissonnement: '2025-05-01', nombreInitial: 4800, poidsMoyenInitial: 200, poidsCible: 350 },
      });
    await lot('Tilapia saison sèche', nord.id);
    const second = await lot('Clarias hivernage', sud.id);
    await commande(serveur, 'production.enregistrer', {
      fiche: {
        pisciculteurId,
        fermeId,
        produit: 'Poisson frais',
        typePeche: 'Pêche partielle',
        lotId: second.id,
        nombrePoissons: '300',
        dateProduction: '2025-06-12',
        quantite: '90',
        unite: 'kg',
        prixUnitaire: '1800',
        observations: '',
      },
    });
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const aller = async (libelle: string) => {
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: new RegExp(`^${libelle}`) }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: libelle }).waitFor();
  };
  const notice = () => page.locator('.notice').textContent();
  const dialogue = () => page.getByRole('dialog');
  const choisir = async (libelle: string, texte: string) => {
    const liste = dialogue().getByLabel(libelle);
    await liste.selectOption((await liste.locator('option', { hasText: texte }).getAttribute('value'))!);
  };

  it('enregistre une pêche totale : le lot est clôturé et son bassin passe en assec', async () => {
    await aller('Récoltes');
    await page.getByRole('button', { name: '+ Nouvelle récolte' }).click();
    await dialogue().getByLabel('Type de récolte').selectOption('Pêche totale');
    await choisir('Lot pêché', 'Tilapia saison sèche');
    expect(await dialogue().getByLabel('Poissons restants dans le lot').inputValue()).toBe('4\u202f800 poisson(s) · le lot sera clôturé');
    await dialogue().getByLabel('Date de récolte').fill('10/06/2025');
    await dialogue().getByLabel('Quantité récoltée').fill('1 150');
    await dialogue().getByLabel('Prix unitaire (FCFA)').fill('1500');
    await dialogue().getByRole('button', { name: 'Enregistrer la récolte' }).click();
    await expect.poll(notice).toContain('Récolte enregistrée · lot LOT-0001 clôturé, bassin en assec');
    expect(await dialogue().count()).toBe(0);
    const ligne = page.getByRole('row', { name: /REC-0002/ });
    expect(await ligne.textContent()).toContain('Pêche totale · 4\u202f800 poissons');
    expect(await ligne.textContent()).toContain('1\u202f150 kg');

    await aller('Lots de poissons');
    await page.getByLabel('Statut du lot').selectOption('Récolté');
    await expect.poll(() => page.getByRole('row', { name: /LOT-0001/ }).textContent()).toContain('Récolté');

    await aller('Bassins & cages');
    await expect.poll(() => page.getByRole('row', { name: /Étang Nord/ }).textContent()).toContain('En assec');
    expect(await page.getByRole('row', { name: /Étang Nord/ }).textContent()).toContain('prêt le 25/06/2025');
  });

  it('entre une récolte en stock et fige sa ligne', async () => {
    await aller('Récoltes');
    const ligne = page.getByRole('row', { name: /REC-0001/ });
    await ligne.getByRole('button', { name: '+ Entrer en stock' }).click();
    const question = page.getByRole('alertdialog');
    expect(await question.textContent()).toContain(
      'Entrer 90 kg de REC-0001 dans un nouvel article de stock ? Cette opération est irréversible.',
    );
    await question.getByRole('button', { name: 'Oui' }).click();
    await expect.poll(notice).toContain('Entrée en stock STK-0001 enregistrée');
    await expect.poll(() => ligne.textContent()).toContain('✓ STK-0001');
    expect(await ligne.getByRole('button', { name: '+ Entrer en stock' }).count()).toBe(0);
    expect(await ligne.getByRole('button', { name: 'Modifier' }).isDisabled()).toBe(true);
    expect(await ligne.getByRole('button', { name: 'Supprimer' }).isDisabled()).toBe(true);
    // The other harvest can still be changed.
    expect(await page.getByRole('row', { name: /REC-0002/ }).getByRole('button', { name: 'Modifier' }).isDisabled()).toBe(false);
  });
});
