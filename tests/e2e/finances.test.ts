import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The finance ledger driven by its French labels: create, filter by type, edit, delete.
describe('finances', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Finances/ }).click();
    await page.getByRole('heading', { level: 1, name: 'Finances' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const notice = () => page.locator('.notice').textContent();
  const lignes = () => page.locator('table.registreTable tbody tr');
  const carte = (libelle: string) => page.locator('.statCard', { hasText: libelle }).locator('strong').first().textContent();

  const saisir = async (type: string, libelle: string, montant: string, date = '10/06/2025') => {
    await page.getByRole('button', { name: '+ Nouvelle opération' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle opération' });
    await dialogue.getByLabel('Type').selectOption(type);
    await dialogue.getByLabel('Date').fill(date);
    await dialogue.getByLabel('Libellé').fill(libelle);
    await dialogue.getByLabel('Montant (FCFA)').fill(montant);
    await dialogue.getByRole('button', { name: 'Créer l’opération' }).click();
    return dialogue;
  };

  it('refuse une opération sans montant puis enregistre recettes et dépenses', async () => {
    await expect.poll(() => page.locator('.emptyState h3').textContent()).toBe('Aucune opération enregistrée');
    const refusee = await saisir('Dépense', 'Carburant de la pompe', '0');
    await expect.poll(() => refusee.getByRole('alert').textContent()).toBe('Libellé et montant positif obligatoires');
    await refusee.getByLabel('Montant (FCFA)').fill('200 000');
    await refusee.getByRole('button', { name: 'Créer l’opération' }).click();
    await expect.poll(notice).toContain('Opération financière enregistrée');

    await expect.poll(() => refusee.count()).toBe(0);
    const recette = await saisir('Recette', 'Vente de tilapia', '150000');
    await expect.poll(() => recette.count()).toBe(0);
    await expect.poll(() => lignes().count()).toBe(2);
    expect(await lignes().first().locator('td').first().textContent()).toBe('FIN-0002');
    expect(await lignes().first().textContent()).toContain('150\u202f000 FCFA');
    expect(await lignes().first().textContent()).toContain('Sans observation');
    await expect.poll(() => carte('Solde')).toBe('-50\u202f000 FCFA');
    expect(await carte('Recettes')).toBe('150\u202f000 FCFA');
  });

  it('filtre par type et recherche', async () => {
    const type = page.getByRole('combobox', { name: 'Type' });
    expect(await type.locator('option').first().textContent()).toBe('Toutes');
    await type.selectOption('Dépense');
    await expect.poll(() => lignes().count()).toBe(1);
    expect(await lignes().first().textContent()).toContain('Carburant de la pompe');
    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await page.getByRole('searchbox').fill('tilapia');
    await expect.poll(() => lignes().count()).toBe(1);
    await page.getByRole('searchbox').fill('aucune opération comme celle-ci');
    await expect.poll(() => page.locator('.emptyState h3').textContent()).toBe('Aucun résultat');
    expect(await page.locator('.emptyState p').textContent()).toBe('Modifiez votre recherche.');
    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await expect.poll(() => lignes().count()).toBe(2);
  });

  it('modifie puis supprime une opération après confirmation', async () => {
    await lignes().filter({ hasText: 'Carburant' }).getByRole('button', { name: 'Modifier' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Modifier l’opération' });
    await dialogue.getByLabel('Montant (FCFA)').fill('180000');
    await dialogue.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(notice).toContain('Opération financière modifiée');
    await expect.poll(() => carte('Solde')).toBe('-30\u202f000 FCFA');

    await lignes().filter({ hasText: 'Carburant' }).getByRole('button', { name: 'Supprimer' }).click();
    const confirmation = page.getByRole('alertdialog', { name: 'Supprimer cette opération ?' });
    expect(await confirmation.textContent()).toContain('L’opération FIN-0001 · Carburant de la pompe sera supprimée de cet ordinateur.');
    await confirmation.getByRole('button', { name: 'Supprimer définitivement' }).click();
    await expect.poll(notice).toContain('Opération financière supprimée');
    await expect.poll(() => lignes().count()).toBe(1);
  });
});
