import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';
import { demarrerDouble, type DoubleMeteo } from './doubleMeteo';

// The weather page against a local double of the service.
describe('météo', () => {
  let service: DoubleMeteo;
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    service = await demarrerDouble();
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z', '--service-meteo', service.adresse]);
    navigateur = await lancerNavigateur();
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Météo/ }).click();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
    await service?.arreter();
  });

  const carte = (libelle: string) => page.locator('.statCard').filter({ has: page.locator('.statLabel', { hasText: libelle }) }).locator('.statValue').textContent();

  it('montre Niamey, ses cartes, ses jours et les risques dès l’ouverture', async () => {
    await expect.poll(() => carte('Température')).toBe('36,4 °C');
    expect(await page.locator('.meteoVilleTete h2').textContent()).toBe('Niamey, Niger');
    expect(await carte('Vent')).toBe('12,4 km/h');
    expect(await page.getByText('Partiellement nuageux · Observation : 2026-12-15 à 14:00').count()).toBe(1);
    const lignes = page.locator('table tbody tr');
    expect(await lignes.count()).toBe(3);
    expect(await lignes.nth(1).locator('td').allTextContents()).toEqual(['16/12/2026', 'Pluie ou bruine', '—', '41,2 °C', '12 mm', '80 %', '52 km/h']);
    const risques = await page.locator('.meteoRisques li').allTextContents();
    expect(risques).toHaveLength(2);
    expect(risques[0]).toMatch(/^Chaleur élevée prévue \(jusqu'à 41,2 °C\)/);
    expect(risques[1]).toMatch(/^Vent fort possible \(jusqu'à 52 km\/h\)/);
    expect(await page.getByRole('button', { name: '↻ Actualiser la météo' }).isEnabled()).toBe(true);
  });

  it('cherche une ville, la choisit et demande ses prévisions', async () => {
    await page.getByRole('textbox', { name: 'Rechercher une ville' }).fill('N');
    await page.getByRole('button', { name: 'Rechercher' }).click();
    await expect.poll(() => page.locator('.meteoMessage').textContent()).toBe('Saisissez au moins deux caractères.');
    expect(service.cibles.some((c) => c.startsWith('/v1/search'))).toBe(false);

    await page.getByRole('textbox', { name: 'Rechercher une ville' }).fill('Zinder & co');
    await page.getByRole('button', { name: 'Rechercher' }).click();
    // A name from the network is shown as text, never as markup.
    await page.getByRole('button', { name: '<img src=x onerror=alert(1)> (Niger)' }).waitFor();
    expect(await page.locator('.meteoResultats img').count()).toBe(0);
    expect(service.cibles.find((c) => c.startsWith('/v1/search'))).toBe('/v1/search?name=Zinder%20%26%20co&count=8&language=fr&format=json');

    await page.getByRole('button', { name: 'Zinder · Zinder (Niger)' }).click();
    await expect.poll(() => page.locator('.meteoVilleTete h2').textContent()).toBe('Zinder · Zinder, Niger');
    expect(await page.locator('.meteoVilleTete p').textContent()).toBe('Coordonnées : 13,8°, 9,0°');
    await expect.poll(() => service.cibles.filter((c) => c.startsWith('/v1/forecast?latitude=13.80716&longitude=8.9881&')).length).toBe(1);
    await expect.poll(() => page.locator('.meteoMiseAJour').textContent()).toMatch(/^Dernière mise à jour : 14\/06\/2025 11:00:00$/);
    expect(await page.getByRole('textbox', { name: 'Rechercher une ville' }).inputValue()).toBe('');
  });
});
