// See captures.sh. playwright-core comes from the interface's packages (ui/node_modules).
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const racine = process.argv[2];
const { chromium } = createRequire(join(racine, 'ui', 'package.json'))('playwright-core');
const sortie = join(racine, 'docs', 'captures');
mkdirSync(sortie, { recursive: true });

const donnees = mkdtempSync(join(tmpdir(), 'kemora-captures-'));
// KEMORA_EXECUTABLE: another build of the executable (the sanitized one of the tests).
const executable = process.env.KEMORA_EXECUTABLE ?? join(racine, 'build', 'kemora');
const serveur = spawn(executable, ['--serve', '--port', '0', '--data-dir', donnees], { stdio: ['ignore', 'pipe', 'inherit'] });
const lien = await new Promise((ok, ko) => {
  let texte = '';
  serveur.stdout.on('data', (d) => {
    texte += d.toString();
    const m = /http:\/\/127\.0\.0\.1:\d+\/\?jeton=[0-9a-f]+/.exec(texte);
    if (m) ok(m[0]);
  });
  serveur.on('exit', (code) => ko(new Error(`kemora --serve s’est arrêté (${code})`)));
});

const navigateur = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await navigateur.newPage({ viewport: { width: 1366, height: 768 }, locale: 'fr-FR' });
  await page.goto(lien);
  await page.getByRole('button', { name: 'Découvrir avec une coopérative de démonstration' }).click();
  await page.getByRole('region', { name: 'Données de démonstration' }).waitFor({ timeout: 60000 });
  const menu = page.getByRole('navigation', { name: 'Modules KEMORA Rorurovudodo' });
  for (const [entree, fichier] of [
    ['Tableau de bord', 'tableau-de-bord'],
    ['Lots de poissons', 'lots'],
    ['Ventes & achats', 'ventes'],
    ['Paramètres', 'parametres'],
  ]) {
    await menu.getByRole('button', { name: new RegExp(entree) }).click();
    await page.locator('main h1').first().waitFor();
    await page.waitForFunction(() => !document.querySelector('main .pageLoading'));
    await page.waitForTimeout(600); // the cards' and tables' last answers
    await page.screenshot({ path: join(sortie, `${fichier}.png`) });
    console.log(`docs/captures/${fichier}.png`);
  }
} finally {
  await navigateur.close();
  serveur.kill('SIGTERM');
  await new Promise((ok) => serveur.once('exit', ok));
  rmSync(donnees, { recursive: true, force: true });
}
