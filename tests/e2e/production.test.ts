import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, lancerNavigateur, ouvrir, type Serveur, fermeDeSay } from './outils';

// Batches, samplings and water readings through the real pages, on 14 June 2025.
describe('lots, échantillonnages et qualité de l’eau', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    const bassin = (nom: string) =>
      commande<{ id: string }>(serveur, 'bassins.enregistrer', { fiche: { nom, fermeId, surface: '200', profondeur: '1.2', assecMinJours: '15' } });
    await bassin('Étang Nord');
    const sud = await bassin('Étang Sud');
    // A batch that left Étang Sud on 10 June: the pond stays dry until the 25th.
    const ancien = await commande<{ id: string }>(serveur, 'lots.enregistrer', {
      fiche: { nom: 'Ancien cycle', fermeId, bassinId: sud.id, dateEmpoissonnement: '2025-03-01', nombreInitial: 500, poidsMoyenInitial: 5, poidsCible: 350 },
    });
    await commande(serveur, 'lots.cloturer', { id: ancien.id, issue: 'Perdu', date: '2025-06-10', motif: 'inondation' });
    page = await ouvrir(navigateur, serveur);
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).waitFor();
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const aller = async (libelle: string) => {
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: new RegExp(libelle) }).click();
    await page.locator('.moduleHeader h1').filter({ hasText: libelle }).waitFor();
  };
  const notice = () => page.locator('.notice').textContent();
  const carte = (libelle: string) => page.locator('.statCard').filter({ has: page.locator('.statLabel', { hasText: libelle }) }).locator('.statValue').textContent();
  const dialogue = () => page.getByRole('dialog');
  const choisir = async (libelle: string, texte: string) => {
    const liste = dialogue().getByLabel(libelle);
    await liste.selectOption((await liste.locator('option', { hasText: texte }).getAttribute('value'))!);
  };

  it('refuse un empoissonnement dans un bassin en assec avec sa date de remise en eau', async () => {
    await aller('Lots de poissons');
    await page.getByRole('button', { name: '+ Nouveau lot (empoissonnement)' }).click();
    await dialogue().getByLabel('Nom du lot').fill('Tilapia saison sèche');
    await choisir('Bassin', 'Étang Sud');
    await dialogue().getByRole('button', { name: 'Enregistrer l’empoissonnement' }).click();
    await expect.poll(notice).toBe('Bassin en assec : prêt le 25/06/2025. Choisissez un autre bassin.');
    expect(await dialogue().count()).toBe(1);
    // The dialog keeps what was typed and marks the pond.
    expect(await dialogue().getByLabel('Nom du lot').inputValue()).toBe('Tilapia saison sèche');
    expect(await dialogue().getByLabel('Bassin').getAttribute('aria-invalid')).toBe('true');
    await page.locator('.notice').click();
    await dialogue().getByRole('button', { name: 'Annuler' }).click();
  });

  it('empoissonne un lot dans un bassin disponible', async () => {
    await page.getByRole('button', { name: '+ Nouveau lot (empoissonnement)' }).click();
    await dialogue().getByLabel('Nom du lot').fill('Tilapia saison sèche');
    await choisir('Bassin', 'Étang Nord');
    await dialogue().getByLabel('Date d’empoissonnement').fill('2025-05-15');
    await dialogue().getByLabel('Nombre de poissons').fill('2000');
    await dialogue().getByLabel('Poids moyen à l’empoissonnement (g)').fill('5');
    await dialogue().getByRole('button', { name: 'Enregistrer l’empoissonnement' }).click();
    await expect.poll(notice).toBe('Lot LOT-0002 empoissonné : 2\u202f000 poissons dans Étang Nord.');
    expect(await dialogue().count()).toBe(0);
    const ligne = page.getByRole('row', { name: /LOT-0002/ });
    await expect.poll(() => ligne.textContent()).toContain('Étang Nord');
    expect(await ligne.textContent()).toContain('2\u202f000');
    // A success leaves by itself.
    await expect.poll(() => page.locator('.notice').count(), { timeout: 6000 }).toBe(0);
    expect(await ligne.textContent()).toContain('En cours');
    expect(await carte('Lots en cours')).toBe('1');
  });

  it('échantillonne le lot deux fois et montre sa croissance', async () => {
    await aller('Échantillonnages');
    const echantillonner = async (date: string, total: string) => {
      await page.getByRole('row', { name: /LOT-0002/ }).getByRole('button', { name: 'Échantillonner' }).click();
      await dialogue().getByLabel('Date').fill(date);
      await dialogue().getByLabel('Nombre de poissons pesés').fill('30');
      await dialogue().getByLabel('Poids total de l’échantillon (g)').fill(total);
      await dialogue().getByRole('button', { name: 'Enregistrer' }).click();
    };
    await echantillonner('2025-06-01', '450');
    await expect.poll(notice).toBe('Échantillonnage ECH-0001 enregistré · poids moyen 15 g · croissance 0,59 g/j.');
    await echantillonner('2025-06-14', '900');
    await expect.poll(notice).toBe('Échantillonnage ECH-0002 enregistré · poids moyen 30 g · croissance 1,15 g/j.');
    await page.locator('.notice').click();
    const ligne = page.getByRole('row', { name: /LOT-0002/ });
    await expect.poll(() => ligne.textContent()).toContain('1,15 g/j');
    const texte = (await ligne.textContent()) ?? '';
    expect(texte).toContain('30 g');
    expect(texte).toContain('0,83 g/j');
    expect(texte).toContain('2 échantillonnage(s)');
    // recent growth above the growth since stocking, in one cell under both titles
    const titres = await page.getByRole('table', { name: 'Croissance des lots en cours' }).locator('thead th').evaluateAll((ths) => ths.map((th) => (th as HTMLElement).innerText));
    const colonne = titres.indexOf('CROISSANCE RÉCENTE\nDepuis l’empoissonnement');
    expect(colonne).toBeGreaterThan(0);
    expect(await ligne.locator('td').nth(colonne).innerText()).toBe('1,15 g/j\n0,83 g/j');
    expect(await carte('Croissance moyenne')).toBe('1,15 g/j');
    await ligne.getByRole('button', { name: 'Courbe' }).click();
    const courbe = dialogue().getByRole('img', { name: 'Courbe de croissance' });
    await courbe.waitFor();
    expect(await courbe.locator('circle').count()).toBe(3);
    expect(await courbe.locator('text').allTextContents()).toEqual(
      expect.arrayContaining(['5 g', '15 g', '30 g', '15/05/2025', '01/06/2025', '14/06/2025']),
    );
    expect(await dialogue().getByRole('heading', { level: 2 }).first().textContent()).toContain('LOT-0002');
    await dialogue().getByRole('button', { name: 'Fermer' }).last().click();
  });

  it('enregistre un relevé qui déclenche une alerte, que la mesure suivante ne cache pas', async () => {
    await aller('Qualité de l’eau');
    const relever = async (heure: string, champ: string, valeur: string) => {
      await page.getByRole('row', { name: /Étang Nord/ }).getByRole('button', { name: 'Relever' }).click();
      await dialogue().getByLabel('Heure').fill(heure);
      await dialogue().getByLabel(champ).fill(valeur);
      await dialogue().getByRole('button', { name: 'Enregistrer le relevé' }).click();
    };
    // A pH off its 0.1 step is marked in the form and nothing is sent.
    await relever('06:00', 'pH', '7,55');
    expect(await dialogue().getByLabel('pH').getAttribute('aria-invalid')).toBe('true');
    expect(await page.locator('.notice').count()).toBe(0);
    await dialogue().getByRole('button', { name: 'Annuler' }).click();
    await relever('06:00', 'Oxygène dissous (mg/L)', '1,5');
    await expect.poll(notice).toBe("Relevé EAU-0001 enregistré · Oxygène : 1,5 mg/L : aérer ou renouveler l'eau, réduire l'aliment");
    await relever('18:00', 'Température (°C)', '29');
    await expect.poll(notice).toBe('Relevé EAU-0002 enregistré · paramètres dans les normes.');
    await page.locator('.notice').click();
    const ligne = page.getByRole('row', { name: /Étang Nord/ });
    await expect.poll(() => ligne.textContent()).toContain('14/06/2025 18:00');
    const texte = (await ligne.textContent()) ?? '';
    expect(texte).toContain('Urgent');
    expect(texte).toContain("Oxygène : 1,5 mg/L : aérer ou renouveler l'eau, réduire l'aliment");
    // The most urgent pond comes first.
    expect(await page.locator('tbody tr').first().textContent()).toContain('Étang Nord');
    expect(await carte('Urgences')).toBe('1');
    // The search runs in the core: a pond found by its name, nothing for an unknown text.
    const recherche = page.getByRole('searchbox', { name: 'Rechercher' });
    await recherche.fill('zzz');
    await page.getByText('Aucun résultat').waitFor();
    await recherche.fill('nord');
    await expect.poll(() => page.locator('tbody tr').count()).toBe(1);
    expect(await page.locator('tbody tr').first().textContent()).toContain('Étang Nord');
    await recherche.fill('');
    await ligne.getByRole('button', { name: 'Historique' }).click();
    await dialogue().getByRole('heading', { name: 'Oxygène dissous' }).waitFor();
    // Both readings, newest first.
    const releves = dialogue().locator('tbody tr');
    expect(await releves.count()).toBe(2);
    expect(await releves.first().textContent()).toContain('EAU-0002');
    expect(await releves.last().textContent()).toContain('EAU-0001');
  });

  it('montre la fiche du lot avec sa croissance, puis le transfère', async () => {
    await dialogue().getByRole('button', { name: 'Fermer' }).last().click();
    await aller('Lots de poissons');
    const ligne = page.getByRole('row', { name: /LOT-0002/ });
    await ligne.getByRole('button', { name: 'Fiche' }).click();
    await dialogue().getByText('Bassins successifs').waitFor();
    const fiche = (await dialogue().textContent()) ?? '';
    expect(fiche).toContain('Tilapia du Nil · Grossissement · Achat · 30 jour(s) en bassin');
    expect(fiche).toContain('1,15 g/j');
    expect(fiche).toContain('0,83 g/j depuis l’empoissonnement');
    expect(fiche).toContain('Empoissonnement · Étang Nord');
    expect(fiche).toContain('Aucune mortalité enregistrée.');
    expect(fiche).toContain('30 g');
    await dialogue().getByRole('button', { name: 'Fermer' }).last().click();

    await ligne.getByRole('button', { name: 'Transférer' }).click();
    // Étang Sud is still drying: shown, not selectable.
    expect(await dialogue().locator('option', { hasText: 'Étang Sud' }).isDisabled()).toBe(true);
    // The pond the batch is in is not a destination.
    expect(await dialogue().locator('option', { hasText: 'Étang Nord' }).count()).toBe(0);
    await dialogue().getByRole('button', { name: 'Annuler' }).click();
    expect(await dialogue().count()).toBe(0);
  });
});
