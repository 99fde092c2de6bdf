import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The organisation, farmers, farms and ponds pages, driven by their French labels on a fresh store.
describe('registres : structure, pisciculteurs, fermes, bassins', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    page = await ouvrir(navigateur, serveur);
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const menu = () => page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
  const aller = async (libelle: string) => {
    await menu().getByRole('button', { name: new RegExp(libelle) }).click();
    await expect.poll(() => page.getByRole('heading', { level: 1 }).textContent()).toContain(libelle);
  };
  const notice = () => page.locator('.notice').textContent();
  const lignes = () => page.locator('table.registreTable tbody tr');

  it('montre les états vides et envoie vers les pisciculteurs depuis les fermes', async () => {
    await aller('Pisciculteurs');
    await expect.poll(() => page.locator('.emptyState h3').textContent()).toBe('Votre registre est vide');
    expect(await page.locator('.emptyState p').textContent()).toBe('Enregistrez votre premier pisciculteur pour commencer.');

    await aller('Bassins & cages');
    await expect.poll(() => page.locator('.emptyState h3').textContent()).toBe('Aucun bassin enregistré');

    await aller('Fermes piscicoles');
    await expect.poll(() => page.locator('.emptyState h3').textContent()).toBe('Aucune ferme enregistrée');
    expect(await page.locator('.emptyState p').textContent()).toBe('Créez d’abord un pisciculteur, puis sa ferme.');
    await page.getByRole('button', { name: '+ Ajouter une ferme' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle ferme' });
    expect(await dialogue.getByRole('note').textContent()).toBe('Créez au moins un pisciculteur avant d’enregistrer une ferme.');
    expect(await dialogue.getByRole('button', { name: 'Créer la ferme' }).isDisabled()).toBe(true);
    await dialogue.getByRole('button', { name: 'Annuler' }).click();
    await page.getByRole('button', { name: 'Ouvrir Pisciculteurs' }).click();
    expect(await menu().getByRole('button', { name: /Pisciculteurs/ }).getAttribute('aria-current')).toBe('page');
  });

  it('crée un pisciculteur après un refus du formulaire, puis le modifie', async () => {
    await aller('Pisciculteurs');
    await page.getByRole('button', { name: '+ Ajouter un pisciculteur' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouveau pisciculteur' });
    await dialogue.getByLabel('Nom', { exact: true }).fill('Maïga');
    await dialogue.getByRole('button', { name: 'Créer le pisciculteur' }).click();
    await expect.poll(() => dialogue.getByRole('alert').textContent()).toBe('Le prénom est obligatoire.');
    expect(await dialogue.getByLabel('Prénom').getAttribute('aria-invalid')).toBe('true');

    await dialogue.getByLabel('Prénom').fill('Aïssa');
    await dialogue.getByLabel('Sexe').selectOption('Femme');
    await dialogue.getByLabel('Téléphone').fill('90 11 22 33');
    await dialogue.getByLabel('Village / site').fill('Koné');
    await dialogue.getByRole('button', { name: 'Créer le pisciculteur' }).click();
    await expect.poll(notice).toBe('✓ Pisciculteur enregistré');
    expect(await dialogue.count()).toBe(0);
    await expect.poll(() => lignes().count()).toBe(1);
    expect(await lignes().first().textContent()).toContain('PIS-0001');
    expect(await lignes().first().textContent()).toContain('Aïssa Maïga');
    expect(await page.locator('.statCard').nth(2).locator('.statValue').textContent()).toBe('1');

    await lignes().first().getByRole('button', { name: 'Modifier' }).click();
    const edition = page.getByRole('dialog', { name: 'Modifier le pisciculteur' });
    expect(await edition.getByLabel('Prénom').inputValue()).toBe('Aïssa');
    await edition.getByLabel('Statut').selectOption('Inactif');
    await edition.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(notice).toBe('✓ Pisciculteur modifié');
    await expect.poll(() => lignes().first().locator('.status').textContent()).toBe('Inactif');
  });

  it('crée une ferme rattachée au pisciculteur et cherche par son prénom', async () => {
    await aller('Fermes piscicoles');
    await page.getByRole('button', { name: '+ Ajouter une ferme' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouvelle ferme' });
    expect(await dialogue.getByLabel('Pisciculteur responsable').locator('option:checked').textContent()).toBe('PIS-0001 · Aïssa Maïga');
    await dialogue.getByLabel('Nom de la ferme').fill('Ferme piscicole de Say');
    await dialogue.getByLabel('Surface totale du site (ha)').fill('2.5');
    await dialogue.getByRole('button', { name: 'Créer la ferme' }).click();
    await expect.poll(notice).toBe('✓ Ferme enregistrée');
    await expect.poll(() => lignes().count()).toBe(1);
    expect(await lignes().first().textContent()).toContain('2,5 ha');
    expect(await page.locator('.statCard').nth(2).locator('.statValue').textContent()).toBe('2,5 ha');
    // the farm's location shares its name's cell; none typed yet, the cell says so
    expect(await page.locator('table.registreTable thead th').nth(1).innerText()).toBe('FERME\nLocalisation');
    expect(await lignes().first().locator('td').nth(1).innerText()).toBe('🏡\nFerme piscicole de Say\nLocalisation à préciser');

    const recherche = page.getByRole('searchbox', { name: 'Rechercher' });
    await recherche.fill('  AÏSSA ');
    expect(await lignes().count()).toBe(1);
    await recherche.fill('kollo');
    await expect.poll(() => page.locator('.emptyState h3').textContent()).toBe('Aucun résultat');
    expect(await page.locator('.emptyState p').textContent()).toBe('Modifiez les critères de recherche.');
    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await page.getByLabel('Statut').selectOption('Inactif');
    await expect.poll(() => page.locator('.emptyState h3').textContent()).toBe('Aucun résultat');
    await page.getByRole('button', { name: 'Réinitialiser' }).click();
    await expect.poll(() => lignes().count()).toBe(1);
  });

  it('crée un bassin : densité du type, volume calculé, coordonnées lues avec une virgule', async () => {
    await aller('Bassins & cages');
    await page.getByRole('button', { name: '+ Nouveau bassin' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Nouveau bassin' });
    await dialogue.getByLabel('Nom', { exact: true }).fill('Cage C2');
    await dialogue.getByLabel('Type').selectOption('Cage flottante');
    expect(await dialogue.getByLabel('Densité maximale (kg/m³)').inputValue()).toBe('50');
    await dialogue.getByRole('combobox', { name: /^Ferme( |$)/ }).selectOption({ label: 'FRM-0001 · Ferme piscicole de Say' });
    await dialogue.getByLabel('Surface en eau (m²)').fill('12.5');
    await dialogue.getByLabel('Profondeur moyenne (m)').fill('2');
    await expect.poll(() => dialogue.locator('output').textContent()).toBe('25 m³');
    // A latitude that is not a number is refused beside its field, which takes the focus.
    await dialogue.getByLabel('Latitude GPS').fill('13,5,1');
    await dialogue.getByLabel('Longitude GPS').fill('2.1');
    await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
    const refusGps = 'Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.';
    await expect.poll(() => dialogue.getByRole('alert').textContent()).toBe(refusGps);
    await expect.poll(() => page.evaluate(() => document.activeElement?.closest('label')?.textContent ?? '')).toContain('Latitude GPS');

    // A decimal comma reads as a point: 13,5 is stored as 13.5.
    await dialogue.getByLabel('Latitude GPS').fill('13,5');
    expect(await dialogue.getByRole('alert').count()).toBe(0);
    await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
    await expect.poll(notice).toBe('✓ Enregistrement effectué.');
    await expect.poll(() => lignes().count()).toBe(1);
    const ligne = await lignes().first().textContent();
    expect(ligne).toContain('BAS-0001');
    expect(ligne).toContain('Ferme piscicole de Say');
    expect(ligne).toContain('13.5, 2.1');
    expect(ligne).toContain('Disponible');
    expect(await page.locator('.statCard').first().locator('.statValue').textContent()).toBe('1');
  });

  it('refuse les suppressions avec les comptes des fiches rattachées', async () => {
    await aller('Fermes piscicoles');
    await lignes().first().getByRole('button', { name: 'Supprimer' }).click();
    const confirmation = page.getByRole('alertdialog', { name: 'Supprimer cette ferme ?' });
    expect(await confirmation.textContent()).toContain('La ferme Ferme piscicole de Say sera supprimée de cet ordinateur. Le pisciculteur rattaché restera conservé.');
    await confirmation.getByRole('button', { name: 'Supprimer définitivement' }).click();
    await expect.poll(notice).toBe('Suppression refusée : 1 bassin(s), 0 lot(s) et 0 géniteur(s) rattachés');
    expect(await confirmation.count()).toBe(0);
    expect(await lignes().count()).toBe(1);

    await aller('Pisciculteurs');
    await lignes().first().getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('alertdialog', { name: 'Supprimer ce pisciculteur ?' }).getByRole('button', { name: 'Supprimer définitivement' }).click();
    await expect.poll(notice).toBe('Suppression refusée : 1 ferme(s) rattachée(s) à ce pisciculteur');
    await page.locator('.notice').click();

    // A pond without links goes after its confirmation; the newest comes first.
    const { vue } = await commande<{ vue: { lignes: { id: string }[] } }>(serveur, 'bassins.enregistrer', {
      fiche: { nom: 'Étang 9', surface: '100', profondeur: '1' },
    });
    await aller('Bassins & cages');
    expect(vue.lignes).toHaveLength(2);
    await expect.poll(() => lignes().count()).toBe(2);
    await lignes().first().getByRole('button', { name: 'Supprimer' }).click();
    const dialogue = page.getByRole('alertdialog', { name: 'Confirmer la suppression' });
    expect(await dialogue.textContent()).toContain('Supprimer définitivement le bassin BAS-0002 ?');
    await dialogue.getByRole('button', { name: 'Supprimer définitivement' }).click();
    await expect.poll(notice).toBe('✓ Bassin supprimé.');
    await expect.poll(() => lignes().count()).toBe(1);
  });

  it('« Votre structure » modifie une copie : Annuler ne change rien, Enregistrer met à jour le cadre', async () => {
    await aller('Paramètres');
    const boite = page.locator('.structureBox strong');
    expect(await boite.textContent()).toBe('Coopérative de pisciculteurs pilote');
    expect(await page.locator('.settingsTile').nth(2).textContent()).toContain('Non renseigné');

    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    let dialogue = page.getByRole('dialog', { name: 'Votre structure' });
    await dialogue.getByLabel('Nom de la structure').fill('Nom annulé');
    await dialogue.getByRole('button', { name: 'Annuler' }).click();
    expect(await boite.textContent()).toBe('Coopérative de pisciculteurs pilote');
    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    dialogue = page.getByRole('dialog', { name: 'Votre structure' });
    expect(await dialogue.getByLabel('Nom de la structure').inputValue()).toBe('Coopérative de pisciculteurs pilote');
    await dialogue.getByLabel('Nom de la structure').fill('Autre nom annulé');
    await dialogue.getByRole('button', { name: 'Fermer' }).click();
    expect(await boite.textContent()).toBe('Coopérative de pisciculteurs pilote');

    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    dialogue = page.getByRole('dialog', { name: 'Votre structure' });
    await dialogue.getByLabel('Nom de la structure').fill('Coopérative de Say');
    await dialogue.getByLabel('Type').selectOption('Groupement de pisciculteurs');
    await dialogue.getByLabel('Région').selectOption('Tillabéri');
    await dialogue.getByLabel('Responsable principal').fill('Aïssa Maïga');
    await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
    await expect.poll(notice).toBe('✓ Configuration de la structure enregistrée');
    await expect.poll(() => boite.textContent()).toBe('Coopérative de Say');
    expect(await page.locator('.topbarTitle').textContent()).toBe('Bonjour, Aïssa Maïga');
    expect(await page.locator('.topbarLine').textContent()).toBe('Coopérative de Say · votre espace KEMORA Rorurovudodo est prêt.');
    expect(await page.locator('.settingsTile').nth(1).textContent()).toContain('Groupement de pisciculteurs');

    // A new farmer starts in the organisation's region.
    await aller('Pisciculteurs');
    await page.getByRole('button', { name: '+ Ajouter un pisciculteur' }).click();
    expect(await page.getByRole('dialog', { name: 'Nouveau pisciculteur' }).getByLabel('Région').inputValue()).toBe('Tillabéri');
  });
  it('propose les 8 régions du Niger et garde telle quelle une région saisie autrement', async () => {
    await commande(serveur, 'structure.enregistrer', { fiche: { nom: 'Coopérative de Say', type: 'Coopérative', region: 'Région du fleuve' } });
    await page.reload();
    await aller('Paramètres');
    await page.getByRole('button', { name: 'Modifier ma structure' }).click();
    const dialogue = page.getByRole('dialog', { name: 'Votre structure' });
    const region = dialogue.getByLabel('Région');
    expect(await region.locator('option').allTextContents()).toEqual([
      'Non renseignée', 'Agadez', 'Diffa', 'Dosso', 'Maradi', 'Niamey', 'Tahoua', 'Tillabéri', 'Zinder', 'Région du fleuve',
    ]);
    expect(await region.inputValue()).toBe('Région du fleuve');
    // saving another field keeps the stored text as it is
    await dialogue.getByLabel('Responsable principal').fill('Issa Hamani');
    await dialogue.getByRole('button', { name: 'Enregistrer' }).click();
    await expect.poll(notice).toBe('✓ Configuration de la structure enregistrée');
    expect(await page.locator('.settingsTile').nth(2).textContent()).toContain('Région du fleuve');

    // the farms' form offers the same list
    await aller('Fermes piscicoles');
    await page.getByRole('button', { name: /Ajouter une ferme/ }).first().click();
    const ferme = page.getByRole('dialog', { name: 'Nouvelle ferme' });
    expect(await ferme.getByLabel('Région').locator('option').allTextContents()).toContain('Tillabéri');
    await ferme.getByRole('button', { name: 'Annuler' }).click();
  });
});
