import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Locator, Page } from 'playwright-core';
import { demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The support pages (equipment and maintenance, staff and attendance, training, quality,
// logistics, processing, users), each driven once through create, search, edit and delete (or
// what stands for it) by their French labels, on a fresh store.
describe('registres de soutien', () => {
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z']);
    navigateur = await lancerNavigateur();
    page = await ouvrir(navigateur, serveur);
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
  });

  const menu = () => page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
  const aller = async (entree: string, titre: string) => {
    await menu().getByRole('button', { name: new RegExp(entree) }).click();
    await expect.poll(() => page.getByRole('heading', { level: 1 }).textContent()).toBe(titre);
  };
  const tableau = (nom: string) => page.getByRole('table', { name: nom });
  const lignes = (nom: string) => tableau(nom).locator('tbody tr');
  const message = () => page.locator('.pageMessage').first().textContent();
  const messages = () => page.locator('.pageMessage').allTextContents();
  const rechercher = (nom: string, texte: string) => page.getByRole('searchbox', { name: nom }).fill(texte);
  const dialogue = (titre: string) => page.getByRole('dialog', { name: titre });
  const champ = (d: Locator, libelle: string) => d.getByLabel(new RegExp(`^${libelle.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`));
  const saisir = async (d: Locator, champs: Record<string, string>) => {
    // A field's name may go on with its help line or its calendar button: found by its label's start.
    for (const [libelle, valeur] of Object.entries(champs)) await champ(d, libelle).fill(valeur);
  };

  it('équipements : ajoute, cherche, modifie ; maintenance planifiée puis terminée', async () => {
    await aller('Équipements', 'Équipements & maintenance');
    await page.getByRole('button', { name: "+ Ajouter l'équipement" }).first().click();
    let d = dialogue('Enregistrer un équipement');
    await d.getByLabel("Nom de l'équipement *").fill('Motopompe');
    await d.getByRole('button', { name: "+ Ajouter l'équipement" }).click();
    await expect.poll(() => d.getByRole('alert').textContent()).toBe('La catégorie est obligatoire.');
    await d.getByLabel('Catégorie *').fill('Pompage');
    await d.getByLabel('Affectation').fill('Étang 2');
    await d.getByRole('button', { name: "+ Ajouter l'équipement" }).click();
    await expect.poll(message).toBe('Équipement enregistré.');
    await expect.poll(() => lignes('Registre du matériel').first().textContent()).toContain('EQP-0001');

    await rechercher('Rechercher un équipement', 'pompe');
    await expect.poll(() => lignes('Registre du matériel').count()).toBe(1);
    await page.getByRole('combobox', { name: 'Filtrer par état' }).selectOption('En panne');
    await expect.poll(() => page.getByText('Aucun équipement ne correspond aux critères.').count()).toBe(1);
    await page.getByRole('combobox', { name: 'Filtrer par état' }).selectOption('Tous les états');

    await lignes('Registre du matériel').first().getByRole('button', { name: 'Modifier' }).click();
    d = dialogue("Modifier l'équipement");
    await d.getByLabel('État').selectOption('En panne');
    await d.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(message).toBe('Équipement modifié.');
    await expect.poll(() => lignes('Registre du matériel').first().locator('.status').textContent()).toBe('En panne');
    expect(await lignes('Registre du matériel').first().getByRole('button', { name: 'Supprimer' }).count()).toBe(0);

    await page.getByRole('button', { name: 'Planifier une maintenance' }).click();
    d = dialogue('Planifier une maintenance');
    await d.getByLabel('Équipement *').selectOption({ label: 'EQP-0001 — Motopompe' });
    await saisir(d, { 'Date de maintenance *': '01/06/2025', 'Description *': 'Vidange du moteur' });
    await d.getByRole('button', { name: 'Enregistrer la maintenance' }).click();
    const historique = lignes('Historique des maintenances');
    await expect.poll(() => historique.first().textContent()).toContain('MNT-0001');
    expect(await historique.first().textContent()).toContain('Motopompe');
    expect(await historique.first().locator('.status').textContent()).toBe('Prévue · en retard');
    await historique.first().getByRole('button', { name: 'Terminer' }).click();
    await expect.poll(() => historique.first().locator('.status').textContent()).toBe('Terminée');
    expect(await historique.first().getByRole('button').count()).toBe(0);
  });

  it('ressources humaines : employé, matricule en double refusé, présence en double refusée puis supprimée', async () => {
    await aller('Ressources humaines', 'Ressources humaines');
    const nouvelle = async (matricule: string, nom: string) => {
      await page.getByRole('button', { name: "Enregistrer l'employé" }).first().click();
      const d = dialogue('Nouvelle fiche du personnel');
      await saisir(d, { 'Matricule *': matricule, 'Nom complet *': nom, 'Fonction / Poste *': 'Gardien' });
      await d.getByRole('button', { name: "Enregistrer l'employé" }).click();
      return d;
    };
    await nouvelle('MAT-001', 'Aïssa Maïga');
    await expect.poll(message).toBe('Fiche du personnel enregistrée.');
    const d = await nouvelle('mat-001', 'Moussa Issa');
    await expect.poll(() => d.getByRole('alert').textContent()).toBe('Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé.');
    expect(await d.getByLabel('Nom complet *').inputValue()).toBe('Moussa Issa');
    await d.getByRole('button', { name: 'Annuler' }).click();

    await rechercher('Rechercher un employé', 'aïssa');
    await expect.poll(() => lignes('Registre du personnel').count()).toBe(1);
    await lignes('Registre du personnel').first().getByRole('button', { name: 'Modifier' }).click();
    const edition = dialogue('Modifier la fiche du personnel');
    expect(await champ(edition, 'Matricule *').getAttribute('readonly')).not.toBeNull();
    await edition.getByLabel('Statut').selectOption('En congé');
    await edition.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(() => lignes('Registre du personnel').first().locator('.status').textContent()).toBe('En congé');

    const presence = async () => {
      await page.getByRole('button', { name: 'Enregistrer la présence' }).first().click();
      const p = dialogue('Suivi des présences');
      await p.getByLabel('Employé').selectOption({ label: 'Aïssa Maïga — MAT-001' });
      await champ(p, 'Date').fill('13/06/2025');
      await p.getByRole('button', { name: 'Enregistrer la présence' }).click();
      return p;
    };
    await presence();
    await expect.poll(() => lignes('Historique des présences').count()).toBe(1);
    const refus = await presence();
    await expect.poll(() => refus.getByRole('alert').textContent()).toBe('Une présence existe déjà pour cet employé à cette date.');
    await refus.getByRole('button', { name: 'Annuler' }).click();
    await expect.poll(() => page.locator('.statCard').nth(3).locator('.statValue').textContent()).toBe('1');
    await lignes('Historique des présences').first().getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: /Supprimer|Confirmer/ }).click();
    await expect.poll(() => messages()).toContain('Présence supprimée.');
    await expect.poll(() => page.locator('.statCard').nth(3).locator('.statValue').textContent()).toBe('0');
  });

  it('formations : session d’un jour, recherche, modification, suppression', async () => {
    await aller('Formations', '🎓 Formations en pisciculture');
    await page.getByRole('button', { name: '+ Enregistrer la session' }).first().click();
    const d = dialogue('Nouvelle session de formation');
    await saisir(d, { 'Thème *': 'Qualité de l’eau', 'Formateur *': 'Dr Issa', 'Lieu *': 'Kollo', 'Date de début *': '20/06/2025', 'Date de fin *': '19/06/2025' });
    await d.getByRole('button', { name: '+ Enregistrer la session' }).click();
    await expect.poll(() => d.getByRole('alert').textContent()).toBe('Les dates de formation sont invalides.');
    await saisir(d, { 'Date de fin *': '20/06/2025' });
    await d.getByRole('button', { name: '+ Enregistrer la session' }).click();
    await expect.poll(message).toBe('Session enregistrée avec succès.');
    await rechercher('Rechercher une session', 'kollo');
    await expect.poll(() => lignes('Sessions enregistrées').count()).toBe(1);
    await lignes('Sessions enregistrées').first().getByRole('button', { name: 'Modifier' }).click();
    const e = dialogue('Modifier la session de formation');
    await e.getByLabel('Statut').selectOption('Terminée');
    await e.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(message).toBe('Session modifiée avec succès.');
    await lignes('Sessions enregistrées').first().getByRole('button', { name: 'Supprimer' }).click();
    expect(await page.getByRole('alertdialog').textContent()).toContain('Supprimer définitivement la formation « Qualité de l’eau » ?');
    await page.getByRole('alertdialog').getByRole('button', { name: /Supprimer|Confirmer/ }).click();
    await expect.poll(message).toBe('Session supprimée avec succès.');
    await expect.poll(() => page.getByText('Aucune session de formation enregistrée.').count()).toBe(1);
  });

  it('qualité : contrôle refusé sans produit, créé, cherché, modifié, supprimé', async () => {
    await aller('traçabilité', 'Qualité et traçabilité');
    await page.getByRole('button', { name: '+ Nouveau contrôle qualité' }).first().click();
    const d = dialogue('Nouveau contrôle qualité');
    await d.getByLabel('Observations').fill('Odeur normale');
    await d.getByRole('button', { name: 'Enregistrer le contrôle' }).click();
    await expect.poll(() => d.getByRole('alert').textContent()).toBe("Renseignez la date et le produit / lot avant d'enregistrer.");
    expect(await d.getByLabel('Observations').inputValue()).toBe('Odeur normale');
    await d.getByLabel('Produit / Lot').fill('Tilapia frais – LOT-0003');
    await d.getByLabel('Résultat du contrôle').selectOption('Non conforme');
    await d.getByRole('button', { name: 'Enregistrer le contrôle' }).click();
    await expect.poll(message).toBe('Contrôle qualité enregistré avec succès.');
    await rechercher('Rechercher un contrôle', 'lot-0003');
    await expect.poll(() => lignes('Registre des contrôles qualité').count()).toBe(1);
    expect(await page.locator('.statCard').nth(2).locator('.statValue').textContent()).toBe('1');
    await lignes('Registre des contrôles qualité').first().getByRole('button', { name: 'Modifier' }).click();
    const e = dialogue('Modifier un contrôle qualité');
    await e.getByLabel('Résultat du contrôle').selectOption('Conforme');
    await e.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(() => lignes('Registre des contrôles qualité').first().locator('.status').textContent()).toBe('Conforme');
    await lignes('Registre des contrôles qualité').first().getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: /Supprimer|Confirmer/ }).click();
    await expect.poll(message).toBe('Contrôle qualité supprimé avec succès.');
  });

  it('logistique : livraison sans départ, recherche, passage à « Livrée », suppression', async () => {
    await aller('Logistique', 'Logistique et livraisons');
    await page.getByRole('button', { name: '+ Nouvelle livraison' }).first().click();
    const d = dialogue('Nouvelle livraison');
    await saisir(d, { 'Référence / Bon de livraison': 'BL-2026-001', 'Poissons ou produits transportés': 'Alevins de tilapia', 'Quantité et unité': '25 têtes' });
    await d.getByRole('button', { name: 'Enregistrer la livraison' }).click();
    await expect.poll(() => d.getByRole('alert').textContent()).toBe('Veuillez renseigner la date, la référence, le produit et la destination.');
    await saisir(d, { Destination: 'Niamey' });
    await d.getByRole('button', { name: 'Enregistrer la livraison' }).click();
    await expect.poll(message).toBe('Livraison enregistrée avec succès.');
    const ligne = lignes('Registre des livraisons').first();
    expect(await ligne.textContent()).toContain('— → Niamey');
    expect(await ligne.textContent()).toContain('Alevins de tilapia · 25 têtes');
    await rechercher('Rechercher une livraison', 'BL-2026');
    await expect.poll(() => lignes('Registre des livraisons').count()).toBe(1);
    await ligne.getByRole('button', { name: 'Modifier' }).click();
    const e = dialogue('Modifier une livraison');
    await e.getByLabel('Statut de livraison').selectOption('Livrée');
    await e.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(() => page.locator('.statCard').nth(3).locator('.statValue').textContent()).toBe('1');
    await ligne.getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: /Supprimer|Confirmer/ }).click();
    await expect.poll(message).toBe('Livraison supprimée.');
  });

  it('transformation : rendement en direct, « -3 » refusé, modification, suppression', async () => {
    await aller('Transformation', 'Transformation et production');
    await page.getByRole('button', { name: '+ Nouveau lot de transformation' }).first().click();
    const d = dialogue('Nouveau lot de transformation');
    await saisir(d, {
      'Référence du lot': 'TR-2026-001',
      'Matière première': 'Clarias frais',
      'Produit fini': 'Poisson fumé',
      'Quantité entrante': '1 250,5',
      'Quantité sortante': '400',
    });
    await expect.poll(() => d.locator('output').textContent()).toBe('31,99 %');
    await saisir(d, { 'Quantité sortante': '-3' });
    await d.getByRole('button', { name: 'Enregistrer le lot' }).click();
    await expect.poll(() => d.getByRole('alert').textContent()).toBe('La quantité sortante doit être un nombre positif ou nul.');
    await saisir(d, { 'Quantité entrante': '100', 'Quantité sortante': '25' });
    await d.getByRole('button', { name: 'Enregistrer le lot' }).click();
    await expect.poll(message).toBe('Lot de transformation enregistré avec succès.');
    const ligne = lignes('Registre des transformations').first();
    expect(await ligne.textContent()).toContain('25 %');
    await rechercher('Rechercher un lot', 'clarias');
    await expect.poll(() => lignes('Registre des transformations').count()).toBe(1);
    await ligne.getByRole('button', { name: 'Modifier' }).click();
    const e = dialogue('Modifier un lot');
    await saisir(e, { 'Quantité sortante': '30' });
    await e.getByRole('button', { name: 'Enregistrer les modifications' }).click();
    await expect.poll(message).toBe('Lot modifié avec succès.');
    expect(await ligne.textContent()).toContain('30 %');
    await ligne.getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: /Supprimer|Confirmer/ }).click();
    await expect.poll(message).toBe('Lot supprimé.');
  });

  it('utilisateurs : avis permanent, identifiant en double refusé, suspension et réactivation', async () => {
    await aller('Utilisateurs', 'Utilisateurs et permissions');
    expect(await page.getByRole('note').first().textContent()).toBe(
      "Registre administratif local. Les rôles enregistrés ici ne contrôlent pas encore la connexion ni l'accès aux modules. Aucun mot de passe n'est collecté.",
    );
    const creer = async (identifiant: string) => {
      await page.getByRole('button', { name: '+ Nouvel utilisateur' }).first().click();
      const d = dialogue('Créer un utilisateur');
      await saisir(d, { 'Nom *': 'Maïga', 'Prénom *': 'Aïssa', 'Identifiant *': identifiant });
      await d.getByLabel('Rôle administratif').selectOption('Vétérinaire');
      await d.getByRole('button', { name: 'Enregistrer' }).click();
      return d;
    };
    await creer('AGENT-NORD');
    await expect.poll(() => lignes('Registre des utilisateurs').count()).toBe(1);
    const refus = await creer('agent-nord');
    await expect.poll(() => refus.getByRole('alert').textContent()).toBe('Cet identifiant existe déjà.');
    expect(await refus.getByLabel('Identifiant *').inputValue()).toBe('agent-nord');
    await refus.getByRole('button', { name: 'Annuler' }).click();

    await rechercher('Rechercher un utilisateur', 'vétérinaire');
    await expect.poll(() => lignes('Registre des utilisateurs').count()).toBe(1);
    const ligne = lignes('Registre des utilisateurs').first();
    await ligne.getByRole('button', { name: 'Modifier' }).click();
    const e = dialogue("Modifier l'utilisateur");
    await saisir(e, { 'Identifiant *': 'agent-nord' });
    await e.getByRole('button', { name: 'Enregistrer' }).click();
    await expect.poll(() => ligne.textContent()).toContain('agent-nord');
    await ligne.getByRole('button', { name: 'Suspendre' }).click();
    await expect.poll(() => page.locator('.statCard').nth(1).locator('.statValue').textContent()).toBe('0');
    await ligne.getByRole('button', { name: 'Réactiver' }).click();
    await expect.poll(() => page.locator('.statCard').nth(1).locator('.statValue').textContent()).toBe('1');
    expect(await ligne.getByRole('button', { name: 'Supprimer' }).count()).toBe(0);
  });
});
