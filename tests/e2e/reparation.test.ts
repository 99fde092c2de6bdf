import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { commande, demarrerServeur, lancerNavigateur, ouvrir, type Serveur } from './outils';

// The purchase's expense in the file as an older faulty version left it: its category made of
// freed bytes (a NUL, then bytes that are not UTF-8), which made the whole ledger unreadable.
const abimer = `
import sqlite3, sys
base = sqlite3.connect(sys.argv[1])
base.text_factory = bytes
n = 0
for position, texte in base.execute("SELECT position, texte FROM fiches WHERE cle = 'kemora-pisci-finances-v1'").fetchall():
    abime = texte.replace(b'"categorie":"Aliment"', b'"categorie":"kg\\\\u0000\\xb2\\x8f"')
    if abime != texte:
        base.execute("UPDATE fiches SET texte = CAST(? AS TEXT) WHERE cle = 'kemora-pisci-finances-v1' AND position = ?", (abime, position))
        n += 1
base.commit()
assert n == 1, n
`;

// The next start mends it: the frame says what it changed, Finances shows the category again.
describe('registre des finances réparé au démarrage', () => {
  const dossier = mkdtempSync(join(tmpdir(), 'kemora-e2e-reparation-'));
  let serveur: Serveur;
  let navigateur: Browser;
  let page: Page;

  beforeAll(async () => {
    const avant = await demarrerServeur(['--now', '2025-06-14T10:00:00Z'], dossier);
    await commande(avant, 'achats.enregistrer', {
      fiche: { date: '2025-06-14', fournisseur: 'Provenderie du Niger', nature: 'Aliments', montant: '90000', modePaiement: 'Espèces',
               stockId: '', quantite: '150', nouvelArticle: 'Granulé flottant 3 mm', uniteArticle: 'kg' },
    });
    await avant.arreter();
    execFileSync('python3', ['-c', abimer, join(dossier, 'kemora.sqlite')]);
    serveur = await demarrerServeur(['--now', '2025-06-14T10:00:00Z'], dossier);
    navigateur = await lancerNavigateur();
    page = await ouvrir(navigateur, serveur);
  });
  afterAll(async () => {
    await navigateur?.close();
    await serveur?.arreter();
    rmSync(dossier, { recursive: true, force: true });
  });

  it('dit ce qui a été réparé et montre la catégorie de l’achat', async () => {
    const ligne = page.getByRole('status').filter({ hasText: 'réparé au démarrage' });
    await expect.poll(() => ligne.textContent()).toBe(
      '🔧 Registre « finances » réparé au démarrage : catégorie des dépenses d’achat rétablie pour FIN-0001 (« Aliment », ACH-0001).',
    );
    await page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' }).getByRole('button', { name: /Finances/ }).click();
    await page.getByRole('heading', { level: 1, name: 'Finances' }).waitFor();
    const rangee = page.locator('table.registreTable tbody tr');
    await expect.poll(() => rangee.count()).toBe(1);
    expect(await rangee.first().textContent()).toContain('Aliment');
    expect(await rangee.first().textContent()).toContain('90\u202f000 FCFA');
  });
});
