import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { commande, demarrerServeur, fermeDeSay, lancerNavigateur, ouvrir, type Serveur } from './outils';

// A treatment whose cost lands in the ledger, and a spawn followed to a new batch, on 14 June 2025.
describe('santé, géniteurs et écloserie', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    const { fermeId } = await fermeDeSay(serveur);
    const bassin = (nom: string) =>
      commande<{ id: string }>(serveur, 'bassins.enregistrer', { fiche: { nom, fermeId, surface: '200', profondeur: '1.2', assecMinJours: '15' } });
    const nord = await bassin('Étang Nord');
    await bassin('Bac écloserie');
    await commande(serveur, 'lots.enregistrer', {
      fiche: { nom: 'Tilapia saison sèche', fermeId, bassinId: nord.id, dateEmpoissonnement: '2025-05-15', nombreInitial: 2000, poidsMoyenInitial: 5, poidsCible: 350 },
    });
    const femelle = await commande<{ id: string }>(serveur, 'geniteurs.enregistrer', {
      fiche: { identifiant: 'CL-F-012', espece: 'Clarias', sexe: 'Femelle', souche: 'Souche locale', fermeId },
    });
    await commande(serveur, 'reproduction.enregistrer', { fiche: { femelleId: femelle.id, datePonte: '2025-06-10', nbOeufs: 10000, poidsOeufs: 120 } });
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
  const dialogue = () => page.getByRole('dialog');

  it('enregistre un traitement avec son coût et retrouve la dépense protégée dans Finances', async () => {
    await aller('Santé & mortalités');
    await page.getByRole('button', { name: '+ Traitement' }).click();
    await dialogue().getByLabel('Maladie / motif').fill('Columnaris (flexibactériose)');
    await dialogue().getByLabel('Produit').fill('Oxytétracycline');
    await dialogue().getByLabel('Coût (FCFA)').fill('12500');
    await dialogue().getByLabel('Délai d’attente avant récolte (jours)').fill('21');
    await dialogue().getByLabel('Prochain rappel').fill('2025-06-28');
    await dialogue().getByRole('button', { name: 'Enregistrer', exact: true }).click();
    await expect.poll(notice).toBe('Intervention SAN-0001 enregistrée et dépense ajoutée dans Finances.');
    const ligne = page.getByRole('row', { name: /SAN-0001/ });
    await expect.poll(() => ligne.textContent()).toContain('✓ comptabilisé');
    expect(await ligne.textContent()).toContain('12\u202f500 FCFA');
    // the reminder shares the date's cell and the withdrawal the product's, each header naming both
    const table = page.getByRole('table', { name: 'Interventions sanitaires' });
    const titres = await table.locator('thead th').evaluateAll((ths) => ths.map((th) => (th as HTMLElement).innerText));
    const cellule = (titre: string) => ligne.locator('td').nth(titres.indexOf(titre));
    expect(titres).toEqual(expect.arrayContaining(['DATE\nRappel', 'PRODUIT / DOSE\nAttente']));
    expect(await cellule('DATE\nRappel').innerText()).toBe('14/06/2025\nrappel 28/06/2025');
    expect(await cellule('PRODUIT / DOSE\nAttente').innerText()).toBe('Oxytétracycline\nBain (balnéation)\nattente 21 j → 05/07/2025');
    await page.locator('.notice').click();

    await aller('Finances');
    const depense = page.getByRole('row', { name: /Traitement SAN-0001/ });
    await expect.poll(() => depense.textContent()).toContain('🔒 Santé SAN-0001');
    expect(await depense.textContent()).toContain('12\u202f500 FCFA');
    expect(await depense.textContent()).toContain('Santé et traitements');
    expect(await depense.getByRole('button', { name: 'Supprimer' }).isDisabled()).toBe(true);
  });

  it('suit une ponte jusqu’à un nouveau lot visible dans les lots', async () => {
    await aller('Écloserie');
    const ponte = page.getByRole('row', { name: /PON-0001/ });
    await expect.poll(() => ponte.textContent()).toContain('En incubation');
    await ponte.getByRole('button', { name: 'Éclosion' }).click();
    expect(await dialogue().getByLabel('Larves écloses (estimation)').inputValue()).toBe('6000');
    await dialogue().getByLabel('Larves écloses (estimation)').fill('4000');
    await dialogue().getByRole('button', { name: 'Enregistrer l’éclosion' }).click();
    await expect.poll(notice).toBe('PON-0001 : 4\u202f000 larves en alevinage.');
    await page.locator('.notice').click();

    await ponte.getByRole('button', { name: 'Mettre en lot' }).click();
    await dialogue().getByLabel('Alevins comptés').fill('5000');
    // The first active pond able to receive a batch is proposed.
    await dialogue().getByRole('button', { name: 'Créer le lot' }).click();
    await expect.poll(notice).toBe('Nombre d’alevins invalide (au plus le nombre de larves).');
    expect(await dialogue().count()).toBe(1);
    await page.locator('.notice').click();
    await dialogue().getByLabel('Alevins comptés').fill('3500');
    await dialogue().getByRole('button', { name: 'Créer le lot' }).click();
    await expect.poll(notice).toBe('PON-0001 : lot LOT-0002 créé avec 3\u202f500 alevins dans Bac écloserie.');
    await page.locator('.notice').click();

    await aller('Lots de poissons');
    const lot = page.getByRole('row', { name: /LOT-0002/ });
    await expect.poll(() => lot.textContent()).toContain('Alevins Clarias PON-0001');
    expect(await lot.textContent()).toContain('3\u202f500');
  });
});
