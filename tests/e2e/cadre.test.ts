import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The frame on an empty store: splash, sidebar, top bar, notice, dialogs, navigation.
describe('cadre de l’application', () => {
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

  // A page with Playwright's clock installed and paused before the interface starts;
  // ?essais exposes the notice.
  async function ouvrirAvecHorloge(): Promise<Page> {
    const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
    // time moves only when the test says so, from the very start of the interface
    await page.clock.install({ time: new Date('2025-06-14T10:00:00Z') });
    await page.clock.pauseAt(new Date('2025-06-14T10:00:05Z'));
    await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}&essais`);
    // effects run after a frame: let the fake clock tick until the frame shows and has registered itself
    await expect
      .poll(
        async () => {
          await page.clock.runFor(16);
          return page.evaluate(() => window.kemoraEssais !== undefined);
        },
        { timeout: 15000 },
      )
      .toBe(true);
    // the menu may need a few more frames than the test hook on a busy machine
    await expect
      .poll(async () => {
        await page.clock.runFor(16);
        return page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).count();
      })
      .toBe(1);
    return page;
  }

  const texteNotice = (page: Page) => page.locator('.notice').allTextContents();
  const afficher = (page: Page, texte: string) => page.evaluate((t) => window.kemoraEssais!.afficherNotice(t), texte);

  it('garde une notice de 70 caractères 2600 ms et une de 71 caractères 4500 ms', async () => {
    const page = await ouvrirAvecHorloge();
    for (const [longueur, duree] of [
      [70, 2600],
      [71, 4500],
    ] as const) {
      const texte = 'N'.repeat(longueur);
      await afficher(page, texte);
      await expect.poll(() => texteNotice(page)).toEqual([`✓ ${texte}`]);
      await page.clock.runFor(duree - 1);
      expect(await texteNotice(page)).toEqual([`✓ ${texte}`]);
      await page.clock.runFor(1);
      await expect.poll(() => texteNotice(page)).toEqual([]);
    }
    expect(await page.locator('.notice').count()).toBe(0);
    await page.close();
  });

  it('remplace aussitôt une notice par la suivante, qui garde toute sa durée', async () => {
    const page = await ouvrirAvecHorloge();
    await afficher(page, 'Ferme FER-0001 enregistrée');
    await page.clock.runFor(1000);
    await afficher(page, 'Bassin BAS-0002 enregistré');
    await expect.poll(() => texteNotice(page)).toEqual(['✓ Bassin BAS-0002 enregistré']);
    expect(await page.getByRole('status').filter({ hasText: 'Ferme' }).count()).toBe(0);
    // still there when the first one would have gone, gone 2600 ms after its own start
    await page.clock.runFor(2599);
    expect(await texteNotice(page)).toEqual(['✓ Bassin BAS-0002 enregistré']);
    await page.clock.runFor(1);
    await expect.poll(() => texteNotice(page)).toEqual([]);

    // the page notice: no "✓ ", and a success leaves by itself
    await page.evaluate(() => window.kemoraEssais!.afficherNoticePage('Lot LOT-0001 enregistré'));
    await expect.poll(() => texteNotice(page)).toEqual(['Lot LOT-0001 enregistré']);
    await page.clock.runFor(2600);
    await expect.poll(() => texteNotice(page)).toEqual([]);

    // a refusal has no tick and stays until it is clicked, on either notice
    for (const methode of ['afficherNotice', 'afficherNoticePage'] as const) {
      await page.evaluate((m) => window.kemoraEssais![m]('Suppression refusée : 1 ferme(s) rattachée(s) à ce pisciculteur', true), methode);
      await expect.poll(() => texteNotice(page)).toEqual(['Suppression refusée : 1 ferme(s) rattachée(s) à ce pisciculteur']);
      await page.clock.runFor(60000);
      expect(await texteNotice(page)).toEqual(['Suppression refusée : 1 ferme(s) rattachée(s) à ce pisciculteur']);
      await page.locator('.notice').click();
      await expect.poll(() => texteNotice(page)).toEqual([]);
    }
    await page.close();
  });

  it('retire la notice d’une page quand l’utilisateur change de page', async () => {
    const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
    await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}&essais`);
    await expect.poll(() => page.evaluate(() => window.kemoraEssais !== undefined)).toBe(true);
    const menu = page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
    // a refusal stays until dismissed, and a success would leave by itself: both go with their page
    for (const [texte, refus, vers] of [
      ['Intervention SAN-0001 enregistrée', false, 'Finances'],
      ['Suppression refusée : 1 ferme(s) rattachée(s) à ce pisciculteur', true, 'Bassins & cages'],
    ] as const) {
      await page.evaluate(([t, r]) => window.kemoraEssais!.afficherNoticePage(t, r), [texte, refus] as const);
      await expect.poll(() => texteNotice(page)).toEqual([texte]);
      await menu.getByRole('button', { name: new RegExp(vers) }).click();
      await expect.poll(() => page.getByRole('heading', { level: 1 }).textContent()).toContain(vers);
      expect(await texteNotice(page)).toEqual([]);
    }
    await page.close();
  });

  it('montre l’écran d’accueil au moins 900 ms puis le retire', async () => {
    const page = await ouvrirAvecHorloge();
    const splash = page.getByRole('status', { name: 'Chargement de KEMORA Dizururadozu Duz' });
    expect(await splash.count()).toBe(1);
    expect(await splash.getByText('KEMORA Dizururadozu Duz').count()).toBe(1);
    await page.clock.runFor(800);
    expect(await splash.count()).toBe(1);
    await page.clock.runFor(200);
    await expect.poll(() => splash.count()).toBe(0);
    await page.close();
  });

  it('montre la structure par défaut, « Administrateur » et aucun badge d’alerte sur un registre vide', async () => {
    const page = await ouvrirAvecHorloge();
    const barre = page.locator('.sidebar');
    // Nothing stored yet: the default organisation, whose person in charge is empty.
    expect(await barre.locator('.structureBox').innerText()).toMatch(/Structure active\s+Coopérative de pisciculteurs pilote/i);
    expect(await barre.getByText('KEMORA', { exact: true }).count()).toBe(1);
    expect(await barre.getByText('DIZURURADOZU DUZ').count()).toBe(1);
    expect(await barre.getByText('v1.0.4').count()).toBe(1);
    expect(await page.getByText('APPLICATION DESKTOP PROFESSIONNELLE').count()).toBe(1);
    expect(await page.getByText('Bonjour, Administrateur').count()).toBe(1);
    expect(await page.getByText(' · votre espace KEMORA Rorurovudodo est prêt.').count()).toBe(1);
    expect(await page.getByLabel(/alerte\(s\) à suivre/).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Aide' }).getAttribute('title')).toBe('Aide');
    await page.close();
  });

  it('montre « À configurer » quand le nom de la structure est blanc', async () => {
    await commande(serveur, 'structure.enregistrer', { fiche: { nom: ' ', type: 'Coopérative' } });
    const page = await ouvrir(navigateur, serveur);
    await expect.poll(() => page.locator('.structureBox').innerText()).toMatch(/Structure active\s+À configurer/i);
    await commande(serveur, 'structure.enregistrer', { fiche: { nom: 'Coopérative de pisciculteurs pilote' } });
    await page.close();
  });

  it('ferme un dialogue par ×, par Échap et par le fond, mais pas par un clic à l’intérieur', async () => {
    const page = await ouvrir(navigateur, serveur);
    const dialogue = page.getByRole('dialog');
    const ouvrirAide = async () => {
      await page.getByRole('button', { name: 'Aide' }).click();
      await expect.poll(() => dialogue.count()).toBe(1);
      expect(await dialogue.getAttribute('aria-modal')).toBe('true');
    };

    await ouvrirAide();
    await dialogue.getByRole('button', { name: 'Fermer' }).click();
    await expect.poll(() => dialogue.count()).toBe(0);

    await ouvrirAide();
    await dialogue.locator('.helpList').click();
    expect(await dialogue.count()).toBe(1);
    await page.mouse.click(20, 20); // on the backdrop, outside the box
    await expect.poll(() => dialogue.count()).toBe(0);

    await ouvrirAide();
    await page.keyboard.press('Escape');
    await expect.poll(() => dialogue.count()).toBe(0);
    await page.close();
  });

  it('change de page depuis le menu sans changer d’adresse et relit l’état du cadre à chaque page', async () => {
    const page = await ouvrir(navigateur, serveur);
    await expect.poll(() => page.getByRole('navigation').count()).toBe(1);
    const relectures: string[] = [];
    page.on('request', (r) => r.url().endsWith('/api/cadre.etat') && relectures.push(r.url()));
    const adresse = page.url();
    const menu = page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
    expect(await menu.getByRole('button', { name: /Tableau de bord/ }).getAttribute('aria-current')).toBe('page');

    for (const [entree, n] of [
      ['Bassins & cages', 1],
      ['Finances', 2],
      ['Paramètres', 3],
    ] as const) {
      await menu.getByRole('button', { name: new RegExp(entree) }).click();
      await expect.poll(() => page.getByRole('heading', { level: 1 }).textContent()).toContain(entree);
      expect(await menu.locator('[aria-current="page"] strong').allTextContents()).toEqual([entree]);
      await expect.poll(() => relectures.length).toBe(n);
    }
    expect(page.url()).toBe(adresse);
    await page.close();
  });
});
