import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// Settings, section 03, in a browser (no desktop host): backups are downloads, a chosen file
// is checked, confirmed, restored, and the interface starts again on the restored data.
const exemple = resolve(__dirname, '..', 'fixtures', 'sauvegarde-exemple.json');

describe('paramètres · données et sauvegardes', () => {
  let serveur: Serveur;
  let navigateur: Browser;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  async function ouvrirParametres(page: Page) {
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Paramètres/ }).click();
    await page.getByRole('heading', { name: '💾 Données et sauvegardes' }).waitFor();
  }
  const panneau = (page: Page) => page.locator('.panneauSauvegarde');
  const message = (page: Page) => panneau(page).getByRole('status');
  const tuile = (page: Page, libelle: string) =>
    panneau(page).locator('.settingsTile', { hasText: libelle }).locator('strong');

  async function choisir(page: Page, chemin: string) {
    await panneau(page).getByLabel('Fichier de sauvegarde à restaurer').setInputFiles(chemin);
  }

  async function confirmerEtAttendreRedemarrage(page: Page) {
    const rechargement = page.waitForEvent('framenavigated');
    await panneau(page).getByRole('button', { name: 'Remplacer mes données par cette sauvegarde' }).click();
    await expect
      .poll(() => message(page).textContent())
      .toBe('Restauration terminée. Le logiciel redémarre avec les données de la sauvegarde…');
    await rechargement;
    await ouvrirParametres(page);
  }

  it('restaure un fichier choisi après confirmation, sauvegarde et montre le message', async () => {
    const page = await ouvrir(navigateur, serveur);
    await ouvrirParametres(page);
    await expect.poll(() => tuile(page, 'Dernière sauvegarde').textContent()).toBe('Aucune sauvegarde');
    expect(await tuile(page, 'Données actuelles').textContent()).toBe('0 enregistrement(s)');
    expect(await panneau(page).getByRole('checkbox', { name: /Sauvegarde automatique/ }).isChecked()).toBe(true);
    // No backup folder in a browser: the panel says backups are downloads and offers no folder button.
    expect(await panneau(page).getByRole('button').allTextContents()).toEqual([
      '💾 Sauvegarder maintenant',
      '♻️ Restaurer une sauvegarde…',
    ]);
    expect(await panneau(page).locator('.sauvegardeConseil').textContent()).toBe(
      'Dans le navigateur, chaque sauvegarde est un téléchargement : le fichier arrive dans le dossier de ' +
        'téléchargements du navigateur. Copiez-le chaque semaine sur une clé USB et rangez cette clé hors du bureau. ' +
        'Pour revenir à une sauvegarde, choisissez ce fichier avec « Restaurer une sauvegarde… ».',
    );
    // The map's packs stay beside the records, outside the backup file.
    expect(await panneau(page).locator('.sauvegardeFonds').textContent()).toMatch(/^Les fonds cartographiques importés dans la Carte SIG restent sur cet ordinateur : ils ne font pas partie de la sauvegarde/);
    expect(await panneau(page).locator('.sauvegardeAuto small').textContent()).toBe(
      'dans l’application de bureau seulement : une par jour au démarrage, 14 jours conservés',
    );

    // A file made by another program of the format: checked, shown, then cancelled.
    await choisir(page, exemple);
    const boite = panneau(page).getByRole('group', { name: 'Restaurer cette sauvegarde ?' });
    await boite.waitFor();
    expect(await boite.locator('p').allTextContents()).toEqual([
      'Logiciel : KEMORA Dizururadozu Duz (version 1.0.4)',
      'Créée le : 14 juin 2025 à 08:30',
      'Contenu : 3 enregistrement(s) dans 4 registre(s)',
      "Contrôle d'intégrité : ✓ fichier complet et non modifié",
      "Toutes les données actuelles (0 enregistrement(s)) seront remplacées. Une copie de sécurité de l'état actuel est d'abord enregistrée automatiquement (« avant-restauration »).",
    ]);
    await boite.getByRole('button', { name: 'Annuler' }).click();
    await expect.poll(() => boite.count()).toBe(0);

    // The same file chosen again, confirmed: the interface starts again on its data.
    await choisir(page, exemple);
    await boite.waitFor();
    await confirmerEtAttendreRedemarrage(page);
    await expect.poll(() => tuile(page, 'Données actuelles').textContent()).toBe('3 enregistrement(s)');

    // Back up now: a browser download, and the message.
    const telechargement = page.waitForEvent('download');
    await panneau(page).getByRole('button', { name: '💾 Sauvegarder maintenant' }).click();
    const fichier = await telechargement;
    expect(fichier.suggestedFilename()).toBe('sauvegarde-pisciculture-2025-06-14-110000.json');
    await expect
      .poll(() => message(page).textContent())
      .toBe(
        'Sauvegarde terminée : 3 enregistrement(s) dans « Téléchargements du navigateur / sauvegarde-pisciculture-2025-06-14-110000.json ».',
      );
    expect(await message(page).getAttribute('class')).toContain('succes');
    await expect.poll(() => tuile(page, 'Dernière sauvegarde').textContent()).toBe('14 juin 2025 à 11:00');
    const copie = join(serveur.dossier, 'copie.json');
    await fichier.saveAs(copie);
    const texte = readFileSync(copie, 'utf8');
    expect(texte).toContain('Coopérative « Les Pêcheurs » de Tillabéri');

    // One character changed in a table text: refused with the integrity text.
    const modifie = join(serveur.dossier, 'modifie.json');
    writeFileSync(modifie, texte.replace('Hamidou', 'Hamidoa'));
    await choisir(page, modifie);
    await expect
      .poll(() => message(page).textContent())
      .toBe("Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.");
    expect(await message(page).getAttribute('class')).toContain('echec');
    expect(await boite.count()).toBe(0);

    // The backup restored over the current data: first the pre-restore copy is downloaded.
    await choisir(page, copie);
    await boite.waitFor();
    expect(await boite.locator('.sauvegardeAvertissement').textContent()).toContain('(3 enregistrement(s))');
    const copieDeSecurite = page.waitForEvent('download');
    await confirmerEtAttendreRedemarrage(page);
    expect((await copieDeSecurite).suggestedFilename()).toBe('avant-restauration-pisciculture-2025-06-14-110000.json');
    await expect.poll(() => tuile(page, 'Données actuelles').textContent()).toBe('3 enregistrement(s)');
    await page.close();
  });

  it('enregistre le choix de la sauvegarde automatique', async () => {
    const page = await ouvrir(navigateur, serveur);
    await ouvrirParametres(page);
    const caseAuto = panneau(page).getByRole('checkbox', { name: /Sauvegarde automatique/ });
    await expect.poll(() => caseAuto.isEnabled()).toBe(true);
    await caseAuto.uncheck();
    await page.reload();
    await ouvrirParametres(page);
    await expect.poll(() => caseAuto.isEnabled()).toBe(true);
    expect(await caseAuto.isChecked()).toBe(false);
    await caseAuto.check();
    await page.close();
  });

  it('montre la progression d’une sauvegarde qui dure plus d’une seconde', async () => {
    const page = await ouvrir(navigateur, serveur);
    await ouvrirParametres(page);
    // The core's answer held back 1.8 s, as a large organisation's backup takes.
    await page.route('**/api/sauvegarde.enregistrer', async (route) => {
      await new Promise((fin) => setTimeout(fin, 1800));
      await route.continue();
    });
    const progression = panneau(page).getByRole('progressbar', { name: 'Sauvegarde en cours…' });
    const telechargement = page.waitForEvent('download');
    await panneau(page).getByRole('button', { name: '💾 Sauvegarder maintenant' }).click();
    await progression.waitFor();
    expect(await panneau(page).locator('.sauvegardeProgression').textContent()).toBe('Sauvegarde en cours…');
    expect(await panneau(page).getByRole('button', { name: '💾 Sauvegarder maintenant' }).isDisabled()).toBe(true);
    await telechargement;
    await expect.poll(() => message(page).textContent()).toMatch(/^Sauvegarde terminée : /);
    expect(await progression.count()).toBe(0);
    await page.close();
  });
  it('montre la progression d’une restauration qui dure plus d’une seconde', async () => {
    const page = await ouvrir(navigateur, serveur);
    await ouvrirParametres(page);
    // The core's answer held back 1.8 s, as a large organisation's restore takes.
    await page.route('**/api/sauvegarde.restaurer', async (route) => {
      await new Promise((fin) => setTimeout(fin, 1800));
      await route.continue();
    });
    await choisir(page, exemple);
    const progression = panneau(page).getByRole('progressbar', { name: 'Restauration en cours…' });
    const rechargement = page.waitForEvent('framenavigated');
    await panneau(page).getByRole('button', { name: 'Remplacer mes données par cette sauvegarde' }).click();
    await progression.waitFor();
    expect(await panneau(page).locator('.sauvegardeProgression').textContent()).toBe('Restauration en cours…');
    await expect.poll(() => message(page).textContent()).toBe('Restauration terminée. Le logiciel redémarre avec les données de la sauvegarde…');
    expect(await progression.count()).toBe(0);
    await rechargement;
    await page.close();
  });
});
