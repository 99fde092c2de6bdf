import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// Software updates. In a plain browser (--serve) there is no update service: no banner, no search
// button. The banner and the panel themselves are driven by a stand-in for the desktop host's
// bridge: it answers the update commands as the scenario says and passes every other command on
// to the served core.
interface Scenario {
  canal?: { relie: boolean; raison: string }; // linked by default
  offre?: { version: string; notes: string; date: string } | null;
  verification?: string; // the check's failure text
  evenements?: object[]; // told before the test releases the download
  installation?: string; // the installation's failure text
  sauvegarde?: string; // the backup's failure text
}

async function avecHoteSimule(page: Page, scenario: Scenario) {
  await page.addInitScript((s: Scenario) => {
    const jeton = new URLSearchParams(location.search).get('jeton') ?? '';
    const appels: string[] = [];
    let liberer: () => void = () => undefined;
    const libere = new Promise<void>((ok) => (liberer = ok));
    const reussite = (v: unknown) => JSON.stringify({ ok: true, texte: JSON.stringify(v) });
    const echec = (t: string) => JSON.stringify({ ok: false, texte: t });
    (window as unknown as { essaiHote: object }).essaiHote = { appels, liberer: () => liberer() };
    Object.defineProperty(window, 'kemoraHote', {
      value: {
        async invoke(nom: string, argumentsJson: string, surEvenement?: (t: string) => void) {
          appels.push(nom);
          if (nom === 'update_channel') return reussite(s.canal ?? { relie: true, raison: '' });
          if (nom === 'update_check') return s.verification ? echec(s.verification) : reussite(s.offre ?? null);
          if (nom === 'update_download_and_install') {
            for (const e of s.evenements ?? []) surEvenement?.(JSON.stringify(e));
            await libere;
            if (s.installation) return echec(s.installation);
            surEvenement?.(JSON.stringify({ evenement: 'Finished', pourcentage: 100 }));
            return reussite(null);
          }
          if (nom === 'restart') return reussite(null);
          if (nom === 'sauvegarde.enregistrer' && s.sauvegarde) return echec(s.sauvegarde);
          const r = await fetch(`/api/${nom}`, {
            method: 'POST',
            headers: { 'Content-Type': 'application/json', 'X-Kemora-Jeton': jeton },
            body: argumentsJson,
          });
          const texte = await r.text();
          return r.ok ? JSON.stringify({ ok: true, texte }) : echec((JSON.parse(texte) as { erreur: string }).erreur);
        },
      },
    });
  }, scenario);
}

const appels = (page: Page) => page.evaluate(() => (window as unknown as { essaiHote: { appels: string[] } }).essaiHote.appels);
const liberer = (page: Page) => page.evaluate(() => (window as unknown as { essaiHote: { liberer(): void } }).essaiHote.liberer());
const banniere = (page: Page) => page.locator('.updateBanner');
const panneau = (page: Page) => page.locator('.updatePanel');

async function ouvrirParametres(page: Page) {
  await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Paramètres/ }).click();
  await page.getByText('Version installée').waitFor();
}

const inconnue = [
  { evenement: 'Started', contentLength: null, pourcentage: 0 },
  { evenement: 'Progress', chunkLength: 65536, pourcentage: 0 },
  { evenement: 'Progress', chunkLength: 65536, pourcentage: 0 },
];

describe('mises à jour du logiciel', () => {
  let serveur: Serveur;
  let navigateur: Browser;

  beforeAll(async () => {
    serveur = await demarrerServeur();
    navigateur = await lancerNavigateur();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  it('sans l’hôte : ni bannière ni bouton de recherche, seulement la version installée', async () => {
    const page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
    // The check would run 4 s after start: past that moment the banner is still empty.
    await page.waitForTimeout(5000);
    expect(await banniere(page).textContent()).toBe('');
    expect(await banniere(page).isVisible()).toBe(false);
    await ouvrirParametres(page);
    expect(await panneau(page).locator('.settingsTile strong').textContent()).toBe('v1.0.4');
    expect(await panneau(page).textContent()).toContain(
      "Le logiciel vérifie automatiquement les mises à jour au démarrage lorsqu'Internet est disponible.",
    );
    expect(await panneau(page).getByRole('button').count()).toBe(0);
    expect(await page.getByText('Rechercher les mises à jour').count()).toBe(0);
    // The served core has no update service either.
    await expect(commande(serveur, 'update_check')).rejects.toThrow();
  });

  it('la bannière propose la version, montre 0 % tant que la taille est inconnue, puis l’installation', async () => {
    const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
    await avecHoteSimule(page, { offre: { version: '1.0.5', notes: 'Nouvelle page Météo', date: '' }, evenements: inconnue });
    await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
    const offre = banniere(page).getByRole('status');
    await expect.poll(() => offre.locator('strong').textContent()).toBe('Nouvelle version 1.0.5 disponible');
    expect(await offre.textContent()).toContain('Nouvelle page Météo');
    await offre.getByRole('button', { name: 'Installer maintenant' }).click();
    await expect.poll(() => offre.locator('.updateProgress').textContent()).toBe('Téléchargement… 0 %');
    expect(await offre.getByRole('button').count()).toBe(0);
    await liberer(page);
    await expect.poll(() => offre.locator('.updateProgress').textContent()).toBe('Installation… le logiciel va redémarrer.');
    // A manual backup first, then the download and installation, then the restart.
    await expect.poll(() => appels(page)).toContain('restart');
    const faits = (await appels(page)).filter((n) => ['sauvegarde.enregistrer', 'update_download_and_install', 'restart'].includes(n));
    expect(faits).toEqual(['sauvegarde.enregistrer', 'update_download_and_install', 'restart']);
  });

  it('la bannière dit l’échec en rouge et rend ses boutons ; « Plus tard » la cache', async () => {
    const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
    await avecHoteSimule(page, {
      offre: { version: '1.0.5', notes: '', date: '' },
      evenements: inconnue,
      installation: 'signature de la mise à jour invalide : rien n’a été installé',
    });
    await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
    const offre = banniere(page).getByRole('status');
    await offre.getByRole('button', { name: 'Installer maintenant' }).click({ timeout: 15000 });
    await liberer(page);
    await expect
      .poll(() => offre.locator('.updateError').textContent())
      .toBe(
        'Installation impossible : signature de la mise à jour invalide : rien n’a été installé. Vérifiez la connexion Internet et réessayez.',
      );
    expect(await offre.getByRole('button').allTextContents()).toEqual(['Plus tard', 'Installer maintenant']);
    expect(await appels(page)).not.toContain('restart');
    await offre.getByRole('button', { name: 'Plus tard' }).click();
    expect(await banniere(page).textContent()).toBe('');
  });

  it('sans canal de mise à jour : le panneau le dit, sans bouton de recherche, et dit pourquoi le canal indiqué est inutilisable', async () => {
    const cas: Array<[Scenario['canal'], string | null]> = [
      [{ relie: false, raison: '' }, null],
      [
        { relie: false, raison: 'kemora.installation : canal incomplet : une adresse et une clé sont nécessaires' },
        'Le canal indiqué par cette installation est inutilisable (kemora.installation : canal incomplet : une adresse et une clé sont nécessaires).',
      ],
    ];
    for (const [canal, raison] of cas) {
      const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
      await avecHoteSimule(page, { canal, offre: null });
      await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
      await ouvrirParametres(page);
      await expect.poll(() => panneau(page).getByRole('status').textContent()).toBe("Cette copie n'est reliée à aucun canal de mise à jour.");
      expect(await panneau(page).textContent()).not.toContain('vérifie automatiquement');
      expect(await panneau(page).getByRole('button').count()).toBe(0);
      expect(await panneau(page).locator('.updateError').allTextContents()).toEqual(raison ? [raison] : []);
      expect(await panneau(page).locator('.settingsTile strong').textContent()).toBe('v1.0.4');
      await page.close();
    }
  });

  it('le panneau cherche, dit « à jour » ou l’échec, installe avec sa progression et dit qu’aucune sauvegarde n’a été faite', async () => {
    const cas: Array<[Scenario, string]> = [
      [{ offre: null }, '✓ Vous utilisez la dernière version.'],
      [
        { verification: 'aucun serveur de mise à jour n’a donné de réponse valide (connexion au serveur impossible)' },
        'Vérification impossible : aucun serveur de mise à jour n’a donné de réponse valide (connexion au serveur impossible). Une connexion Internet est nécessaire.',
      ],
    ];
    for (const [scenario, attendu] of cas) {
      const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
      await avecHoteSimule(page, scenario);
      await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
      await ouvrirParametres(page);
      await panneau(page).getByRole('button', { name: '🔄 Rechercher les mises à jour' }).click();
      await expect.poll(() => panneau(page).getByRole('status').textContent()).toBe(attendu);
      await page.close();
    }

    const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
    await avecHoteSimule(page, {
      offre: { version: '1.1.0', notes: 'Alertes de météo.', date: '' },
      evenements: [
        { evenement: 'Started', contentLength: 1000, pourcentage: 0 },
        { evenement: 'Progress', chunkLength: 420, pourcentage: 42 },
      ],
      sauvegarde: 'Sauvegarde impossible : Dossier utilisateur introuvable',
      installation: 'téléchargement de la mise à jour : téléchargement interrompu',
    });
    await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
    await ouvrirParametres(page);
    await panneau(page).getByRole('button', { name: '🔄 Rechercher les mises à jour' }).click();
    await expect
      .poll(() => panneau(page).getByRole('status').textContent())
      .toBe('Nouvelle version 1.1.0 disponible. Alertes de météo. Une sauvegarde de vos données est faite avant l\'installation.');
    await panneau(page).getByRole('button', { name: '⬆️ Installer la version 1.1.0' }).click();
    await expect.poll(() => panneau(page).getByRole('status').textContent()).toBe('Téléchargement… 42 %');
    expect(await panneau(page).getByRole('button').count()).toBe(0);
    expect(await panneau(page).locator('.updateWarning').textContent()).toBe(
      'Aucune sauvegarde n’a été faite avant l’installation (Sauvegarde impossible : Dossier utilisateur introuvable).',
    );
    await liberer(page);
    await expect
      .poll(() => panneau(page).locator('.updateError').textContent())
      .toBe('Installation impossible : téléchargement de la mise à jour : téléchargement interrompu.');
  });
});
