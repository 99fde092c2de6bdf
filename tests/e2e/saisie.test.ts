import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, generateur, lancerNavigateur, type Serveur, fermeDeSay } from './outils';

// Forms, dialogs and tables as a user meets them on a 1366 × 768 screen, in a browser set to
// English: numbers, dates and times are still read the French way.
const ecran = { width: 1366, height: 768 };

async function ouvrirPetitEcran(navigateur: Browser, serveur: Serveur): Promise<Page> {
  const page = await navigateur.newPage({ viewport: ecran, locale: 'en-US' });
  await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
  await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
  return page;
}

async function aller(page: Page, libelle: string) {
  await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: new RegExp(`^${libelle}`) }).click();
  await page.locator('.moduleHeader h1').filter({ hasText: libelle }).waitFor();
}

// The label of the field that has the focus.
const champActif = (page: Page) => page.evaluate(() => document.activeElement?.closest('label')?.querySelector('span')?.textContent ?? null);

describe('saisie des nombres, dates et heures, dialogues', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    await commande(serveur, 'bassins.enregistrer', { fiche: { nom: 'Étang Nord', fermeId, surface: '200', profondeur: '1.2' } });
    page = await ouvrirPetitEcran(navigateur, serveur);
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const dialogue = () => page.getByRole('dialog');
  // A failed step leaves no dialog over the next one.
  afterEach(async () => {
    if ((await page.locator('.modalBackdrop').count()) === 0) return;
    await page.reload();
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
  });

  interface Registre {
    page: string;
    bouton: string;
    requis: [string, string][];
    commande: string;
  }
  const fermes: Registre = { page: 'Fermes piscicoles', bouton: '+ Ajouter une ferme', requis: [], commande: 'fermes' };
  const bassins: Registre = { page: 'Bassins & cages', bouton: '+ Nouveau bassin', requis: [['Surface en eau (m²)', '100']], commande: 'bassins' };
  const gps = { ...bassins, requis: [['Surface en eau (m²)', '100'], ['Longitude GPS', '2,1']] as [string, string][] };
  const refusSurface = 'Nom et surface en eau positive obligatoires.';
  const refusGps = 'Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.';
  const refusSuperficie = 'La surface totale du site doit être un nombre positif ou nul.';

  // field × typed text → the stored value, or the field's notice beside it (nothing stored).
  const cas: [Registre, string, string, string, unknown][] = [
    [fermes, 'Surface totale du site (ha)', 'superficie', '1,5', 1.5],
    [fermes, 'Surface totale du site (ha)', 'superficie', '1.5', 1.5],
    [fermes, 'Surface totale du site (ha)', 'superficie', '1 500', 1500],
    [fermes, 'Surface totale du site (ha)', 'superficie', '1,2,3', refusSuperficie],
    [fermes, 'Surface totale du site (ha)', 'superficie', '12a', refusSuperficie],
    [bassins, 'Surface en eau (m²)', 'surface', '1,5', 1.5],
    [bassins, 'Surface en eau (m²)', 'surface', '1.5', 1.5],
    [bassins, 'Surface en eau (m²)', 'surface', '1 500', 1500],
    [bassins, 'Surface en eau (m²)', 'surface', '1,2,3', refusSurface],
    [gps, 'Latitude GPS', 'latitude', '13,5', '13.5'],
    [gps, 'Latitude GPS', 'latitude', '13.5', '13.5'],
    [gps, 'Latitude GPS', 'latitude', '1 500', refusGps],
    [gps, 'Latitude GPS', 'latitude', '1,2,3', refusGps],
  ];

  it.each(cas.map(([r, libelle, champ, texte, attendu], i) => [`${libelle} « ${texte} »`, i, r, libelle, champ, texte, attendu] as const))('%s', async (_titre, i, registre, libelle, champ, texte, attendu) => {
    await aller(page, registre.page);
    await page.getByRole('button', { name: registre.bouton }).click();
    const nom = `Essai ${i}`;
    await dialogue().getByLabel(registre.page === 'Fermes piscicoles' ? 'Nom de la ferme' : 'Nom', { exact: true }).fill(nom);
    for (const [l, v] of registre.requis) await dialogue().getByLabel(l).fill(v);
    await dialogue().getByLabel(libelle).fill(texte);
    await dialogue().locator('button[type="submit"]').click();
    if (typeof attendu === 'string' && attendu.endsWith('.')) {
      // Refused: the message beside the field, the field focused, the typed text unchanged.
      await expect.poll(() => dialogue().getByRole('alert').textContent()).toBe(attendu);
      await expect.poll(() => champActif(page)).toBe(libelle);
      expect(await dialogue().getByLabel(libelle).inputValue()).toBe(texte);
      await dialogue().getByRole('button', { name: 'Annuler' }).click();
      const { lignes } = await commande<{ lignes: { fiche: Record<string, unknown> }[] }>(serveur, `${registre.commande}.page`);
      expect(lignes.some((l) => l.fiche.nom === nom)).toBe(false);
    } else {
      await expect.poll(() => dialogue().count()).toBe(0);
      const { lignes } = await commande<{ lignes: { fiche: Record<string, unknown> }[] }>(serveur, `${registre.commande}.page`);
      expect(lignes.find((l) => l.fiche.nom === nom)?.fiche[champ]).toBe(attendu);
    }
  });

  it('sélectionne la valeur par défaut à l’entrée dans le champ : la saisie la remplace', async () => {
    await aller(page, 'Bassins & cages');
    await page.getByRole('button', { name: '+ Nouveau bassin' }).click();
    const profondeur = dialogue().getByLabel('Profondeur moyenne (m)');
    expect(await profondeur.inputValue()).toBe('1');
    await profondeur.click();
    await page.keyboard.type('2,5');
    expect(await profondeur.inputValue()).toBe('2,5');
    await dialogue().getByRole('button', { name: 'Annuler' }).click();
  });

  it('Échap ferme un dialogue intact, mais demande avant de perdre une saisie', async () => {
    await aller(page, 'Pisciculteurs');
    await page.getByRole('button', { name: '+ Ajouter un pisciculteur' }).click();
    await dialogue().waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => dialogue().count()).toBe(0);

    await page.getByRole('button', { name: '+ Ajouter un pisciculteur' }).click();
    await dialogue().getByLabel('Prénom').fill('Ousmane');
    await page.keyboard.press('Escape');
    const question = page.getByRole('alertdialog', { name: 'Abandonner la saisie ?' });
    await question.waitFor();
    await question.getByRole('button', { name: 'Continuer la saisie' }).click();
    expect(await dialogue().getByLabel('Prénom').inputValue()).toBe('Ousmane');
    // A press outside the dialog asks too; "Abandonner" closes it without saving.
    await page.mouse.click(10, 10);
    await question.getByRole('button', { name: 'Abandonner' }).click();
    await expect.poll(() => dialogue().count()).toBe(0);
    const { lignes } = await commande<{ lignes: unknown[] }>(serveur, 'pisciculteurs.page');
    expect(lignes).toHaveLength(1);
  });

  it('garde Tab dans le dialogue ouvert', async () => {
    await page.getByRole('button', { name: '+ Ajouter un pisciculteur' }).click();
    await dialogue().waitFor();
    const dehors: string[] = [];
    for (let i = 0; i < 25; i++) {
      await page.keyboard.press(i % 7 === 6 ? 'Shift+Tab' : 'Tab');
      const ou = await page.evaluate(() => (document.activeElement?.closest('[role="dialog"]') ? '' : (document.activeElement?.outerHTML.slice(0, 80) ?? 'rien')));
      if (ou) dehors.push(`${i}: ${ou}`);
    }
    expect(dehors).toEqual([]);
    await dialogue().getByRole('button', { name: 'Fermer' }).click();
  });

  it('montre et lit les dates en jj/mm/aaaa et les heures sur 24 h, quelle que soit la langue', async () => {
    await aller(page, 'Lots de poissons');
    await page.getByRole('button', { name: '+ Nouveau lot (empoissonnement)' }).click();
    const date = dialogue().getByLabel('Date d’empoissonnement');
    expect(await date.inputValue()).toBe('14/06/2025');
    await dialogue().getByLabel('Nom du lot').fill('Tilapia de saison');
    const bassin = dialogue().getByRole('combobox', { name: /^Bassin/ });
    // A pond in a list is named with its farm.
    const option = bassin.locator('option', { hasText: 'Étang Nord · Ferme de Say' });
    await bassin.selectOption((await option.getAttribute('value'))!);
    await date.fill('1/6/2025');
    await dialogue().getByLabel('Nombre de poissons').fill('1 200');
    await dialogue().getByLabel('Poids moyen à l’empoissonnement (g)').fill('4,5');
    await dialogue().getByRole('button', { name: 'Enregistrer l’empoissonnement' }).click();
    await expect.poll(() => dialogue().count()).toBe(0);
    const { lignes } = await commande<{ lignes: { bassin: string; fiche: Record<string, unknown> }[] }>(serveur, 'lots.page');
    const lot = lignes.find((l) => l.fiche.nom === 'Tilapia de saison')!;
    expect([lot.fiche.dateEmpoissonnement, lot.fiche.nombreInitial, lot.fiche.poidsMoyenInitial]).toEqual(['2025-06-01', 1200, 4.5]);
    expect(await page.getByRole('row', { name: /Tilapia de saison/ }).textContent()).toContain('Étang Nord · Ferme de Say');

    await aller(page, 'Qualité de l’eau');
    await page.getByRole('row', { name: /Étang Nord/ }).getByRole('button', { name: 'Relever' }).click();
    expect(await dialogue().getByLabel('Heure').inputValue()).toBe('06:30');
    await dialogue().getByLabel('Heure').fill('7h30');
    await dialogue().getByLabel('Oxygène dissous (mg/L)').fill('4,5');
    await dialogue().getByRole('button', { name: 'Enregistrer le relevé' }).click();
    await expect.poll(() => page.locator('.notice').textContent()).toContain('enregistré');
    await expect.poll(() => page.getByRole('row', { name: /Étang Nord/ }).textContent()).toContain('14/06/2025 07:30');
  });

  it('trace l’historique de l’eau avec son unité, ses dates et le seuil de l’espèce, sans parler de croissance', async () => {
    const { options } = await commande<{ options: { bassins: { id: string; libelle: string }[] } }>(serveur, 'eau.page');
    const nord = options.bassins.find((b) => b.libelle.includes('Étang Nord'))!;
    expect(nord.libelle).toBe('BAS-0001 · Étang Nord · Ferme de Say');
    await commande(serveur, 'eau.enregistrer', { fiche: { bassinId: nord.id, date: '2025-06-10', heure: '06:00', oxygene: '2.5' } });
    await page.reload();
    await aller(page, 'Qualité de l’eau');
    await page.getByRole('row', { name: /Étang Nord/ }).getByRole('button', { name: 'Historique' }).click();
    const oxygene = dialogue().getByRole('img', { name: 'Oxygène dissous' });
    await oxygene.waitFor();
    const textes = await oxygene.locator('text').allTextContents();
    expect(textes).toEqual(expect.arrayContaining(['mg/L', 'minimum conseillé 3 mg/L', '10/06/2025', '14/06/2025', '2,5 mg/L', '4,5 mg/L']));
    // the value axis is graduated
    expect(await oxygene.locator('.chartTick').count()).toBeGreaterThanOrEqual(3);
    // no temperature measured yet: the chart says so, in words of its own
    expect(await dialogue().textContent()).toContain('Au moins deux relevés de cette mesure sont nécessaires pour tracer la courbe.');
    expect((await dialogue().textContent())?.toLowerCase()).not.toContain('croissance');
    await dialogue().getByRole('button', { name: 'Fermer' }).last().click();
  });

  it('laisse partir un succès de lui-même et garde un refus, sans coche, hors des boutons', async () => {
    await aller(page, 'Pisciculteurs');
    await page.getByRole('row', { name: /Aïssa Maïga/ }).getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Supprimer définitivement' }).click();
    const notice = page.locator('.notice');
    const refus = /^Suppression refusée : \d+ ferme\(s\) rattachée\(s\) à ce pisciculteur$/;
    await expect.poll(() => notice.textContent()).toMatch(refus);
    await page.waitForTimeout(5000);
    expect(await notice.textContent()).toMatch(refus);
    // The row's buttons are not covered: a click reaches them.
    const boite = (await notice.boundingBox())!;
    for (const bouton of await page.getByRole('row', { name: /Aïssa Maïga/ }).getByRole('button').all()) {
      const b = (await bouton.boundingBox())!;
      expect(b.y + b.height <= boite.y || b.y >= boite.y + boite.height || b.x + b.width <= boite.x).toBe(true);
    }
    await notice.click();
    await expect.poll(() => notice.count()).toBe(0);
  });
});

describe('registres à 1366 × 768', () => {
  const dossier = mkdtempSync(join(tmpdir(), 'kemora-e2e-s-'));
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    execFileSync(generateur, ['--taille', 'S', '--data-dir', dossier]);
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z'], dossier);
    navigateur = await lancerNavigateur();
    page = await ouvrirPetitEcran(navigateur, serveur);
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
    rmSync(dossier, { recursive: true, force: true });
  });

  it.each(['Pisciculteurs', 'Fermes piscicoles', 'Bassins & cages', 'Lots de poissons', 'Échantillonnages', 'Qualité de l’eau', 'Récoltes'])(
    '%s : la première ligne et ses boutons, sur une seule ligne, sont visibles sans défiler',
    async (libelle) => {
      await aller(page, libelle);
      const ligne = page.locator('table.registreTable tbody tr').first();
      await ligne.waitFor();
      const boutons = await ligne.getByRole('button').all();
      expect(boutons.length).toBeGreaterThan(0);
      const boites = await Promise.all(boutons.map(async (b) => (await b.boundingBox())!));
      for (const b of boites) {
        expect(b.x).toBeGreaterThanOrEqual(0);
        expect(b.y).toBeGreaterThanOrEqual(0);
        expect(b.x + b.width).toBeLessThanOrEqual(ecran.width);
        expect(b.y + b.height).toBeLessThanOrEqual(ecran.height);
      }
      expect(new Set(boites.map((b) => Math.round(b.y))).size).toBe(1);
      // the first column (the code or the name) is in view too
      const premiere = (await ligne.locator('td').first().boundingBox())!;
      expect(premiere.x).toBeGreaterThanOrEqual(0);
      expect(premiere.y + premiere.height).toBeLessThanOrEqual(ecran.height);
      expect(await page.locator('.pageArea').evaluate((e) => e.scrollTop)).toBe(0);
    },
  );
});
