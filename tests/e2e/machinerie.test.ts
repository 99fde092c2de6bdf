import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { commande, demarrerServeur, dossierConstruction, generateur, lancerNavigateur, ouvrir, sauvegardeServie, type Serveur, fermeDeSay } from './outils';

// The register pages as the machinery shows them: a table that cannot be read is said and
// protected, a refusal keeps the form open, and every row of a large register can be reached.
const menu = (page: Page) => page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
const aller = async (page: Page, libelle: string) => {
  await menu(page).getByRole('button', { name: new RegExp(libelle) }).click();
  await page.locator('.moduleHeader h1').filter({ hasText: libelle }).waitFor();
};

// Replaces the stored text of one table by an unreadable one, through a restore: the backup the
// core writes, that text changed, its digest computed again as the format says.
async function endommager(serveur: Serveur, cle: string) {
  const document = JSON.parse(await sauvegardeServie(serveur)) as { controle: string; donnees: Record<string, string> };
  document.donnees[cle] = '[{"id":"x", illisible';
  document.controle = createHash('sha256').update(JSON.stringify(document.donnees), 'utf8').digest('hex');
  await commande(serveur, 'sauvegarde.restaurer', { contenu: JSON.stringify(document) });
}

describe('registres illisibles et refus', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    await fermeDeSay(serveur);
    await commande(serveur, 'pisciculteurs.enregistrer', { fiche: { prenom: 'Moussa', nom: 'Issa' } });
    page = await ouvrir(navigateur, serveur);
    await menu(page).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('télécharge une copie de l’organisation illisible avant que « Votre structure » la remplace', async () => {
    await endommager(serveur, 'kemora-pisci-structure');
    await page.reload();
    await menu(page).waitFor();
    await menu(page).getByRole('button', { name: /Paramètres/ }).click();
    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Votre structure' });
    await dialogue.getByLabel('Nom de la structure').fill('Coopérative de Say');
    const copie = page.waitForEvent('download');
    await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
    const fichier = await copie;
    expect(fichier.suggestedFilename()).toMatch(/\.json$/);
    expect(readFileSync((await fichier.path())!, 'utf8')).toContain('illisible');
    await expect.poll(() => page.locator('.structureBox strong').textContent()).toBe('Coopérative de Say');
  });

  it('garde le formulaire ouvert avec sa saisie quand le noyau refuse', async () => {
    await aller(page, 'Pisciculteurs');
    const ligne = page.getByRole('row', { name: /Moussa Issa/ });
    await ligne.getByRole('button', { name: 'Modifier' }).click();
    const dialogue = page.getByRole('dialog');
    await dialogue.getByLabel('Prénom').fill('Moussa-Ali');
    // The farmer is removed meanwhile (another window): saving is refused, nothing is lost.
    const id = (await commande<{ lignes: { id: string; nomComplet: string }[] }>(serveur, 'pisciculteurs.page', { recherche: 'Moussa' })).lignes[0]!.id;
    await commande(serveur, 'pisciculteurs.supprimer', { id });
    await dialogue.getByRole('button', { name: /Enregistrer/ }).click();
    await expect.poll(() => dialogue.getByRole('alert').textContent()).toBe('Pisciculteur introuvable : modification refusée.');
    expect(await dialogue.getByLabel('Prénom').inputValue()).toBe('Moussa-Ali');
    await dialogue.getByRole('button', { name: 'Annuler' }).click();
  });

  it('montre la ligne d’avertissement d’un registre illisible et désactive la création', async () => {
    await endommager(serveur, 'kemora-pisci-fermes-v1');
    page = await ouvrir(navigateur, serveur);
    await aller(page, 'Fermes piscicoles');
    const avertissement = page.locator('.registresIllisibles');
    await expect
      .poll(() => avertissement.textContent())
      .toBe('⚠️ Le registre « fermes » est illisible sur cet ordinateur : restaurez une sauvegarde (Paramètres › Données et sauvegardes) pour retrouver son contenu.');
    expect(await page.getByRole('button', { name: '+ Ajouter une ferme' }).isDisabled()).toBe(true);
    // Not the empty register's invitation: the records are there, unreadable.
    expect(await page.getByText('Aucune ferme enregistrée').count()).toBe(0);

    // The farmer whose farms cannot be counted is not deleted.
    await aller(page, 'Pisciculteurs');
    await page.getByRole('row', { name: /Aïssa Maïga/ }).getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('alertdialog', { name: 'Supprimer ce pisciculteur ?' }).getByRole('button', { name: 'Supprimer définitivement' }).click();
    await expect
      .poll(() => page.locator('.notice').textContent())
      .toContain('Le registre « fermes » est illisible sur cet ordinateur : la modification est refusée pour ne pas effacer son contenu.');
    expect(await page.getByRole('row', { name: /Aïssa Maïga/ }).count()).toBe(1);
  });

  it('marque le badge des alertes et la page Alertes quand un registre lu par les alertes est illisible', async () => {
    await endommager(serveur, 'kemora-pisci-qualite-eau-v1');
    page = await ouvrir(navigateur, serveur);
    const entree = menu(page).getByRole('button', { name: /Alertes/ });
    await expect.poll(() => entree.getByLabel('Alertes incomplètes : un registre est illisible').textContent()).toBe('!');
    await aller(page, 'Alertes');
    await expect
      .poll(() => page.locator('.registresIllisibles').textContent())
      .toContain('Le registre « qualité de l’eau » est illisible sur cet ordinateur');
    // An empty list proves nothing while a register cannot be read: no "Aucune alerte".
    await expect.poll(() => page.getByRole('heading', { name: 'Alertes incomplètes' }).count()).toBe(1);
    expect(await page.getByText('Aucune alerte', { exact: false }).count()).toBe(0);
    await menu(page).getByRole('button', { name: /Tableau de bord/ }).click();
    await expect.poll(() => page.locator('.panneauAlertes').textContent()).toContain('Alertes incomplètes');
    expect(await page.locator('.panneauAlertes').getByText('Aucune alerte urgente').count()).toBe(0);
  });
});

// The large organisation of the benchmarks (8,590 batches): generated once into the build folder.
function jeuL(): string {
  const dossier = join(dossierConstruction, 'bench-donnees', 'L');
  if (!existsSync(join(dossier, 'kemora.sqlite')))
    execFileSync(generateur, ['--taille', 'L', '--data-dir', dossier], { stdio: 'ignore' });
  return dossier;
}

describe('lots à la taille L', () => {
  let serveur: Serveur;
  let navigateur: Browser;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z'], jeuL());
    navigateur = await lancerNavigateur();
  }, 180000);
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('atteint la dernière ligne des lots en cours', async () => {
    const derniere = await commande<{ total: number; lignes: { code: string }[] }>(serveur, 'lots.page', { filtres: { statut: 'En cours' }, debut: 1e9 });
    const attendue = await commande<{ lignes: { code: string }[] }>(serveur, 'lots.page', { filtres: { statut: 'En cours' }, debut: derniere.total - 1 });
    expect(derniere.total).toBeGreaterThan(400);
    const page = await ouvrir(navigateur, serveur);
    await aller(page, 'Lots de poissons');
    const suite = page.locator('.suiteLignes');
    await expect.poll(() => suite.getByRole('status').textContent()).toMatch(/^200 ligne\(s\) affichée\(s\) sur /);
    while ((await suite.getByRole('button', { name: 'Afficher plus' }).count()) > 0) {
      const avant = await page.locator('tbody tr').count();
      await suite.getByRole('button', { name: 'Afficher plus' }).click();
      await expect.poll(() => page.locator('tbody tr').count()).toBeGreaterThan(avant);
    }
    expect(await page.locator('tbody tr').count()).toBe(derniere.total);
    expect(await page.locator('tbody tr').last().textContent()).toContain(attendue.lignes[0]!.code);
  }, 300000);

  // Rows are drawn as they come near the screen: scrolling down the page, or moving by the keyboard,
  // shows every row of the window in the core's order, then the button for more.
  it('montre en faisant défiler chaque ligne de la fenêtre dans l’ordre, puis « Afficher plus »', async () => {
    const fenetre = await commande<{ lignes: { code: string }[] }>(serveur, 'lots.page', { filtres: { statut: 'En cours' }, debut: 0, nombre: 200 });
    const page = await ouvrir(navigateur, serveur);
    await aller(page, 'Lots de poissons');
    const lignes = page.getByRole('table', { name: 'Lots de poissons' }).locator('tbody tr');
    await lignes.first().waitFor();
    const plus = page.locator('.suiteLignes').getByRole('button', { name: 'Afficher plus' });
    await page.mouse.move(800, 500);
    for (let i = 0; i < 200 && !(await plus.isVisible() && (await plus.boundingBox())!.y < 900); i++) await page.mouse.wheel(0, 800);
    const codes = await lignes.evaluateAll((trs) => trs.map((tr) => tr.querySelector('td')!.textContent));
    expect(codes).toEqual(fenetre.lignes.map((l) => l.code));
    const derniere = (await lignes.last().boundingBox())!;
    expect(derniere.y + derniere.height).toBeLessThanOrEqual((await plus.boundingBox())!.y);
    await page.close();
  }, 120000);

  it('passe au clavier de la dernière ligne dessinée à la suivante', async () => {
    const fenetre = await commande<{ lignes: { code: string }[] }>(serveur, 'lots.page', { filtres: { statut: 'En cours' }, debut: 0, nombre: 200 });
    const page = await ouvrir(navigateur, serveur);
    await aller(page, 'Lots de poissons');
    const lignes = page.getByRole('table', { name: 'Lots de poissons' }).locator('tbody tr');
    await lignes.first().waitFor();
    const dessinees = await lignes.count();
    expect(dessinees).toBeLessThan(200);
    await lignes.nth(dessinees - 1).getByRole('button', { name: 'Supprimer' }).focus();
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => ({ nom: document.activeElement?.getAttribute('aria-label'), code: document.activeElement?.closest('tr')?.querySelector('td')?.textContent }));
    expect(focus).toEqual({ nom: 'Fiche', code: fenetre.lignes[dessinees]!.code });
    await page.close();
  }, 120000);
});
