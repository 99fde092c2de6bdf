import { rmSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { demarrerDouble, type DoubleMeteo } from './doubleMeteo';
import { axeSource, demarrerServeur, genererJeu, lancerNavigateur, type Serveur } from './outils';

// Every page on a laptop screen with a cooperative's worth of records (the generated M set):
// each column title of a page's tables is on screen and uncovered without scrolling
// sideways, and axe-core finds no serious or critical fault on any page nor on its first form.
describe('chaque page sur un écran de portable', () => {
  let serveur: Serveur;
  let service: DoubleMeteo;
  let navigateur: Browser;
  let dossier: string;

  beforeAll(async () => {
    dossier = genererJeu('M');
    service = await demarrerDouble();
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z', '--service-meteo', service.adresse], dossier);
    navigateur = await lancerNavigateur();
  }, 180000);
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
    await service?.arreter();
    if (dossier) rmSync(dossier, { recursive: true, force: true });
  });

  async function ouvrirEcran(largeur: number, hauteur: number): Promise<Page> {
    const page = await navigateur.newPage({ viewport: { width: largeur, height: hauteur }, locale: 'fr-FR' });
    await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
    await expect.poll(() => page.getByRole('status', { name: 'Chargement de KEMORA Dizururadozu Duz' }).count(), { timeout: 30000 }).toBe(0);
    // the loading screen may not be up yet when first asked: the menu shows the frame is there
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor({ timeout: 30000 });
    return page;
  }

  const entrees = (page: Page) => page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button');

  // Opens the n-th menu entry and waits until its page has its data; answers the entry's label.
  async function allerA(page: Page, n: number): Promise<string> {
    const entree = entrees(page).nth(n);
    const libelle = (await entree.locator('strong').textContent()) ?? '';
    await entree.click();
    await expect.poll(() => entree.getAttribute('aria-current')).toBe('page');
    await expect.poll(() => page.locator('main .pageLoading').count(), { timeout: 30000 }).toBe(0);
    await expect.poll(() => page.locator('main h1').count()).toBeGreaterThan(0);
    return libelle;
  }

  // The column titles of the page's tables whose centre is off screen, outside the table's own
  // visible area, or under something else; null when the page has no table. Each table is
  // brought into view by scrolling the page down, never sideways.
  const titresCaches = (page: Page) =>
    page.evaluate(() => {
      const tables = [...document.querySelectorAll('main table')].filter((t) => t.getClientRects().length > 0);
      if (tables.length === 0) return null;
      const zone = document.querySelector('main.pageArea')!;
      const caches: string[] = [];
      for (const table of tables) {
        zone.scrollTop += table.getBoundingClientRect().top - 160;
        const defilement = table.closest('.tableScroll');
        if (defilement) defilement.scrollLeft = 0;
        const bord = (defilement ?? table).getBoundingClientRect();
        for (const th of table.querySelectorAll('thead th')) {
          const r = th.getBoundingClientRect();
          const x = r.left + r.width / 2;
          const y = r.top + r.height / 2;
          const dehors = x < Math.max(0, bord.left) || x > Math.min(window.innerWidth, bord.right) || y < 0 || y > window.innerHeight;
          const dessus = dehors ? null : document.elementFromPoint(x, y);
          if (!dessus || !th.contains(dessus)) caches.push(`${table.getAttribute('aria-label') ?? 'tableau'} › ${th.textContent ?? ''}`);
        }
      }
      return caches;
    });

  for (const [largeur, hauteur] of [
    [1366, 768],
    [1280, 720],
  ] as const) {
    it(`montre chaque titre de colonne des tableaux de chaque page à ${largeur} × ${hauteur}`, async () => {
      const page = await ouvrirEcran(largeur, hauteur);
      const nombre = await entrees(page).count();
      expect(nombre).toBe(31);
      const caches: Record<string, string[]> = {};
      const avecTableau: string[] = [];
      for (let n = 0; n < nombre; n++) {
        const libelle = await allerA(page, n);
        const titres = await titresCaches(page);
        if (titres === null) continue;
        avecTableau.push(libelle);
        if (titres.length > 0) caches[libelle] = titres;
      }
      expect(caches).toEqual({});
      // the registers the M set fills all show a table
      for (const p of ['Pisciculteurs', 'Fermes piscicoles', 'Bassins & cages', 'Lots de poissons', 'Finances', 'Ventes & achats', 'Stocks', 'Écloserie', 'Géniteurs'])
        expect(avecTableau).toContain(p);
      await page.close();
    }, 300000);
  }

  it('montre les actions d’une ligne en boutons nommés et ouvre l’action principale d’un clic sur la ligne', async () => {
    const page = await ouvrirEcran(1366, 768);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Lots de poissons/ }).click();
    const ligne = page.getByRole('table', { name: 'Lots de poissons' }).locator('tbody tr').first();
    await ligne.waitFor();
    const boutons = ligne.locator('.actionsColumn button');
    const noms = await boutons.evaluateAll((bs) => bs.map((b) => [b.getAttribute('aria-label'), b.getAttribute('title')]));
    expect(noms).toEqual(['Fiche', 'Transférer', 'Clôturer', 'Modifier', 'Supprimer'].map((n) => [n, n]));
    const code = (await ligne.locator('td').first().textContent()) ?? '';
    // a click on a figure of the row opens the batch's sheet
    await ligne.locator('td').nth(3).click();
    const dialogue = page.getByRole('dialog');
    // the sheet shows « Chargement… » until the core answers
    await expect.poll(() => dialogue.textContent()).toContain(code);
    await page.keyboard.press('Escape');
    await expect.poll(() => dialogue.count()).toBe(0);
    // a click on an action runs that action only
    await ligne.getByRole('button', { name: 'Supprimer' }).click();
    await expect.poll(() => page.getByRole('alertdialog').textContent()).toContain(`Supprimer ${code} ?`);
    expect(await dialogue.count()).toBe(0);
    await page.getByRole('alertdialog').getByRole('button', { name: 'Annuler' }).click();
    await page.close();
  });

  it('ne laisse à axe-core aucune faute grave ou critique sur une page ni sur son premier formulaire', async () => {
    const page = await ouvrirEcran(1366, 768);
    const fautes: string[] = [];
    const analyser = async (ou: string, contexte: string) => {
      if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource() });
      const resultats = await page.evaluate(
        (c) =>
          (window as unknown as { axe: { run(c: string, o: object): Promise<{ violations: { id: string; impact: string; nodes: { target: string[] }[] }[] }> } }).axe.run(c, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
          }),
        contexte,
      );
      for (const v of resultats.violations)
        if (v.impact === 'serious' || v.impact === 'critical') fautes.push(`${ou} · ${v.id} · ${v.nodes.map((n) => n.target.join(' ')).slice(0, 4).join(' | ')}`);
    };
    const nombre = await entrees(page).count();
    for (let n = 0; n < nombre; n++) {
      const libelle = await allerA(page, n);
      await analyser(libelle, 'body');
      // the page's main action opens its first form, or its message box once its work is done
      // (the reports' export): the header's buttons wait disabled meanwhile
      const actives = page.locator('main .moduleHeader button:not([disabled])');
      const nombreActives = await actives.count();
      if (nombreActives === 0) continue;
      await actives.first().click();
      const dialogue = page.locator('[aria-modal="true"]');
      await expect.poll(async () => (await dialogue.count()) > 0 || (await actives.count()) === nombreActives, { timeout: 30000 }).toBe(true);
      if (!(await dialogue.first().waitFor({ timeout: 3000 }).then(() => true, () => false))) continue;
      // read as the user sees it once it has appeared, not halfway through its fade-in
      await dialogue.first().evaluate((d) => Promise.all((d.closest('.modalBackdrop') ?? d).getAnimations({ subtree: true }).map((a) => a.finished)));
      await analyser(`${libelle} (formulaire)`, '[aria-modal="true"]');
      await page.keyboard.press('Escape');
      await expect.poll(() => dialogue.count()).toBe(0);
    }
    expect(fautes).toEqual([]);
    await page.close();
  }, 300000);
});
