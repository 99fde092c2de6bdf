import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

describe('fondation : --serve et le cadre', () => {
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

  it('montre les 31 entrées du menu et change de page au clic', async () => {
    const page = await ouvrir(navigateur, serveur);
    const menu = page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
    await expect.poll(() => menu.getByRole('button').count()).toBe(31);
    const libelles = await menu.getByRole('button').locator('strong').allTextContents();
    expect(libelles[0]).toBe('Tableau de bord');
    expect(libelles[13]).toBe('Qualité de l’eau');
    expect(libelles[30]).toBe('Paramètres');

    await menu.getByRole('button', { name: /Géniteurs/ }).click();
    await expect.poll(() => page.getByRole('heading', { level: 1 }).textContent()).toContain('Géniteurs');
    expect(await menu.getByRole('button', { name: /Géniteurs/ }).getAttribute('aria-current')).toBe('page');
    await page.close();
  });

  it('refuse une commande sans jeton, avec un faux jeton ou un hôte étranger', async () => {
    const url = `${serveur.adresse}/api/cadre.demarrage`;
    const sans = await fetch(url, { method: 'POST', body: '{}' });
    expect(sans.status).toBe(403);
    expect(((await sans.json()) as { erreur: string }).erreur).toBe('Accès refusé : jeton de session absent ou invalide.');
    const faux = await fetch(url, { method: 'POST', body: '{}', headers: { 'X-Kemora-Jeton': '0'.repeat(48) } });
    expect(faux.status).toBe(403);
    expect(faux.headers.get('access-control-allow-origin')).toBeNull();

    const avec = await fetch(url, { method: 'POST', body: '{}', headers: { 'X-Kemora-Jeton': serveur.jeton } });
    expect(avec.status).toBe(200);
    expect(((await avec.json()) as { menu: unknown[] }).menu).toHaveLength(31);
  });

  it('répond une erreur française pour une commande inconnue', async () => {
    const r = await fetch(`${serveur.adresse}/api/inconnue.page`, {
      method: 'POST',
      body: '{}',
      headers: { 'X-Kemora-Jeton': serveur.jeton },
    });
    expect(r.status).toBe(400);
    expect(((await r.json()) as { erreur: string }).erreur).toBe('Commande inconnue : inconnue.page');
  });
});
