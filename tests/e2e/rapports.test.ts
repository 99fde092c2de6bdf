import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The reports page in a browser (no desktop host): both exports arrive as downloads built by the
// core, and the message box names them.
describe('rapports', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    await commande(serveur, 'pisciculteurs.enregistrer', { fiche: { prenom: 'Ɗanjuma', nom: 'Ƙanƴa', commune: 'Maɗaoua' } });
    const bassin = await commande<{ id: string }>(serveur, 'bassins.enregistrer', {
      fiche: { nom: 'Étang Nord', fermeId, surface: '200', profondeur: '1.2' },
    });
    await commande(serveur, 'lots.enregistrer', {
      fiche: { nom: 'Tilapia saison sèche', fermeId, bassinId: bassin.id, dateEmpoissonnement: '2025-05-01', nombreInitial: 4800, poidsMoyenInitial: 200, poidsCible: 350 },
    });
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /^Rapports/ }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: 'Rapports & exports' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const carte = (titre: string) => page.locator('.reportCard').filter({ has: page.locator('strong', { hasText: new RegExp(`^${titre}$`) }) });
  const boite = () => page.getByRole('alertdialog');

  it('montre les cartes et les quatorze rapports', async () => {
    expect(await page.locator('.statCard').first().locator('.statValue').textContent()).toBe('4\u202F800');
    expect(await page.locator('.reportCard').count()).toBe(14);
    expect(await carte('Lots de poissons').locator('p').textContent()).toBe('1 lot(s) en cours sur 1.');
  });

  it('télécharge le CSV des lots et le nomme dans le message', async () => {
    const telechargement = page.waitForEvent('download');
    await carte('Lots de poissons').getByRole('button', { name: 'CSV Lots de poissons' }).click();
    const fichier = await telechargement;
    expect(fichier.suggestedFilename()).toBe('lots-pisciculture.csv');
    const texte = readFileSync((await fichier.path())!, 'utf8');
    const lignes = texte.replace(/^\uFEFF/, '').split('\r\n');
    expect(lignes[0]).toBe('"Code";"Lot";"Espèce / souche";"Bassin";"Empoissonnement";"Nombre initial";"Effectif";"Survie (%)";"Poids moyen (g)";"Biomasse (kg)";"Statut"');
    expect(lignes[1]).toBe('"LOT-0001";"Tilapia saison sèche";"Tilapia";"Étang Nord";"2025-05-01";"4800";"4800";"100";"200";"960";"En cours"');
    expect(texte.startsWith('\uFEFF')).toBe(true);
    expect(await boite().locator('.exportMessage').textContent()).toBe('CSV enregistré : Téléchargements du navigateur / lots-pisciculture.csv');
    await boite().getByRole('button', { name: 'OK' }).click();
    await expect.poll(() => boite().count()).toBe(0);
  });

  it('écrit dans le CSV des nombres qu’un tableur français additionne', async () => {
    const telechargement = page.waitForEvent('download');
    await carte('Bassins & cages').getByRole('button', { name: 'CSV Bassins & cages' }).click();
    const octets = readFileSync((await (await telechargement).path())!);
    expect([...octets.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lignes = octets.subarray(3).toString('utf8').split('\r\n');
    expect(lignes[0]).toBe('"Code";"Bassin";"Type";"Ferme";"Surface (m²)";"Profondeur (m)";"Volume (m³)";"Densité max (kg/m³)";"État"');
    const cellules = lignes[1]!.split(';');
    expect(cellules.slice(4, 7)).toEqual(['"200"', '"1,2"', '"240"']);
    await boite().getByRole('button', { name: 'OK' }).click();
  });

  it('imprime dans le PDF les noms du Niger tels qu’écrits, police incorporée', async () => {
    const telechargement = page.waitForEvent('download');
    await carte('Pisciculteurs').getByRole('button', { name: 'PDF Pisciculteurs' }).click();
    const chemin = (await (await telechargement).path())!;
    const texte = execFileSync('pdftotext', ['-raw', '-enc', 'UTF-8', chemin, '-'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    expect(texte).toContain('Ɗanjuma Ƙanƴa');
    expect(texte).toContain('Maɗaoua');
    expect(texte).toContain('Total : 2');
    const polices = execFileSync('pdffonts', [chemin], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    expect(polices).toMatch(/[A-Z]{6}\+DejaVuSans\S*\s+CID TrueType\s+Identity-H\s+yes yes/);
    await boite().getByRole('button', { name: 'OK' }).click();
  });

  it('télécharge le PDF du rapport général', async () => {
    const telechargement = page.waitForEvent('download');
    await page.getByRole('button', { name: 'Exporter le rapport général' }).click();
    const fichier = await telechargement;
    expect(fichier.suggestedFilename()).toBe('rapport-general-pisciculture.pdf');
    const octets = readFileSync((await fichier.path())!);
    expect(octets.subarray(0, 5).toString('latin1')).toBe('%PDF-');
    expect(octets.subarray(-6).toString('latin1').trim()).toBe('%%EOF');
    const texte = execFileSync('pdftotext', ['-raw', '-enc', 'UTF-8', (await fichier.path())!, '-'], { encoding: 'utf8' });
    expect(texte).toContain('Rapport général KEMORA Rorurovudodo');
    expect(texte).toContain('Poissons en bassin');
    expect(texte).toContain('4 800');
    expect(texte).toContain('1 / 2');
    expect(texte).toContain('Solde');
    expect(await boite().locator('.exportMessage').textContent()).toBe('PDF enregistré : Téléchargements du navigateur / rapport-general-pisciculture.pdf');
  });
});
