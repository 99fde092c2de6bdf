import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

const PACK = JSON.stringify({
  type: 'FeatureCollection',
  features: [
    { type: 'Feature', properties: { name: '<b>Tillabéri</b>' }, geometry: { type: 'Polygon', coordinates: [[[1.9, 13.3], [2.5, 13.3], [2.5, 13.8], [1.9, 13.8], [1.9, 13.3]]] } },
    { type: 'Feature', properties: { name: 'RN1' }, geometry: { type: 'LineString', coordinates: [[2, 13.4], [2.4, 13.7]] } },
    { type: 'Feature', properties: { name: 'Say', place: 'village' }, geometry: { type: 'Point', coordinates: [2.35, 13.1] } },
  ],
});

const CONTOUR = JSON.stringify({
  type: 'FeatureCollection',
  features: [
    {
      type: 'Feature',
      properties: { code: 'BAS-0001', name: 'Relevé GPS' },
      geometry: { type: 'Polygon', coordinates: [[[2.1, 13.5], [2.101, 13.5], [2.101, 13.501], [2.1, 13.501], [2.1, 13.5]]] },
    },
  ],
});

// The map: a pack and an outline imported and drawn, zoom and pan.
describe('carte SIG', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    const bassin = (nom: string, latitude: string, longitude: string) =>
      commande(serveur, 'bassins.enregistrer', { fiche: { nom, fermeId, surface: '1200', profondeur: '1.2', latitude, longitude } });
    await bassin('Étang Nord', '13.5', '2.1');
    await bassin('Étang Sud', '13.4', '2.2');
    await bassin('Bac sans GPS', '', '');
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Carte SIG/ }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: 'Carte SIG' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const carte = (libelle: string) => page.locator('.statCard').filter({ has: page.locator('.statLabel', { hasText: libelle }) }).locator('.statValue').textContent();
  const marqueur = (nom: string) => page.getByRole('button', { name: `Sélectionner ${nom}` }).locator('circle');
  const position = async (nom: string) => [Number(await marqueur(nom).getAttribute('cx')), Number(await marqueur(nom).getAttribute('cy'))];

  it('compte et place les bassins géolocalisés', async () => {
    expect(await carte('Bassins & cages')).toBe('3');
    expect(await carte('Géolocalisées')).toBe('2');
    expect(await carte('Sans GPS')).toBe('1');
    expect(await carte('Surface en eau géolocalisée')).toBe('2\u202F400 m²');
    expect(await page.locator('.carteStatut').textContent()).toBe(
      'Aucun fond cartographique installé · Les fonds cartographiques restent sur cet ordinateur, hors du fichier de sauvegarde.',
    );
    expect(await marqueur('Étang Nord').count()).toBe(1);
    expect(await page.getByRole('row').filter({ hasText: 'Bac sans GPS' }).getByText('À renseigner dans Bassins').count()).toBe(1);
  });

  it('importe un pack et le dessine, ses noms comme du texte', async () => {
    await page.getByLabel('Ajouter un pack GeoJSON local').setInputFiles({ name: 'ner-ADM1.json', mimeType: 'application/json', buffer: Buffer.from(PACK) });
    await expect.poll(() => page.locator('.carteStatut').textContent()).toMatch(/^3 objets cartographiques chargés · ner-ADM1\.json/);
    const pack = page.locator('g[data-pack="ner-ADM1.json"]');
    expect(await pack.locator('path[fill="#dce9da"]').count()).toBe(1);
    expect(await pack.locator('path[stroke="#9a8765"]').count()).toBe(1);
    expect(await page.locator('svg text', { hasText: '<b>Tillabéri</b>' }).count()).toBe(1);
    expect(await page.locator('svg b').count()).toBe(0);
    expect(await page.locator('svg text', { hasText: 'Say' }).count()).toBe(1);
    expect(await page.getByText('Vue active : fond du Niger.', { exact: false }).count()).toBe(1);
  });

  it('importe un contour, le dessine et donne sa superficie', async () => {
    await page.getByLabel('Importer un contour de bassin (GeoJSON)').setInputFiles({ name: 'etang.geojson', mimeType: 'application/geo+json', buffer: Buffer.from(CONTOUR) });
    await page.locator('.carteContourLigne').waitFor();
    expect(await page.locator('.carteContourLigne').textContent()).toBe(
      'Relevé GPS · BAS-0001 · superficie calculée du polygone : 1,205 ha (indicative). Retirer ce contour',
    );
    expect(await page.locator('svg text', { hasText: 'BAS-0001 · contour' }).count()).toBe(1);
    expect(await page.locator('.carteContour path').getAttribute('fill')).toBe('#efb04a');
    expect(await page.getByText('Vue active : bassins.', { exact: false }).count()).toBe(1);
  });

  it('zoome avec les boutons et se déplace en glissant', async () => {
    await page.getByRole('button', { name: 'Voir les bassins' }).click();
    const [x0, y0] = await position('Étang Sud');
    const [cx, cy] = await position('Étang Nord');
    await page.getByRole('button', { name: 'Agrandir la carte' }).click();
    await expect.poll(async () => (await position('Étang Sud'))[0]).not.toBe(x0);
    const [x1, y1] = await position('Étang Sud');
    const [cx1, cy1] = await position('Étang Nord');
    // Around the centre of the view, every distance grows by 1.2.
    expect((x1 - cx1) / (x0 - cx)).toBeCloseTo(1.2, 5);
    expect((y1 - cy1) / (y0 - cy)).toBeCloseTo(1.2, 5);

    const zone = (await page.locator('.carteZone').boundingBox())!;
    await page.mouse.move(zone.x + 200, zone.y + 200);
    await page.mouse.down();
    await page.mouse.move(zone.x + 300, zone.y + 250, { steps: 5 });
    await page.mouse.up();
    const [x2, y2] = await position('Étang Sud');
    expect(x2 - x1).toBeCloseTo((100 * 900) / zone.width, 0);
    expect(y2 - y1).toBeCloseTo((50 * 430) / zone.height, 0);

    await page.getByRole('button', { name: 'Recentrer la carte' }).click();
    await expect.poll(async () => (await position('Étang Sud'))[0]).toBeCloseTo(x0, 5);
  });
});
