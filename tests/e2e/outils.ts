// Shared harness of the browser tests: a real kemora --serve on a fresh data folder, driven in
// Debian's Chromium through playwright-core. KEMORA_EXECUTABLE names the executable (`make test`
// gives the sanitized build-san/kemora); build/kemora otherwise.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';

const racine = resolve(__dirname, '..', '..');
export const executable = process.env.KEMORA_EXECUTABLE
  ? resolve(process.env.KEMORA_EXECUTABLE)
  : join(racine, 'build', 'kemora');

// The folder of the executable under test: its data generator, and the generated sets kept there.
export const dossierConstruction = dirname(executable);
export const generateur = join(dossierConstruction, 'kemora-generer');

// A report of AddressSanitizer or UndefinedBehaviorSanitizer in what the server wrote.
const rapportSanitizer = /ERROR: (Address|Leak)Sanitizer|runtime error:/;

export interface Serveur {
  adresse: string; // http://127.0.0.1:PORT
  jeton: string;
  dossier: string;
  arreter(): Promise<void>;
}

// Starts kemora --serve; options such as ['--now', '2025-06-14T10:00:00Z'] are passed on.
export async function demarrerServeur(options: string[] = [], dossier?: string): Promise<Serveur> {
  const donnees = dossier ?? mkdtempSync(join(tmpdir(), 'kemora-e2e-'));
  const processus: ChildProcess = spawn(executable, ['--serve', '--port', '0', '--data-dir', donnees, ...options], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, TZ: process.env.TZ ?? 'Africa/Niamey' },
  });
  let sortie = '';
  const ligne = await new Promise<string>((ok, ko) => {
    const minuterie = setTimeout(() => ko(new Error(`kemora --serve ne répond pas : ${sortie}`)), 15000);
    processus.stdout!.on('data', (d: Buffer) => {
      sortie += d.toString();
      const m = /(http:\/\/127\.0\.0\.1:\d+)\/\?jeton=([0-9a-f]+)/.exec(sortie);
      if (m) {
        clearTimeout(minuterie);
        ok(m[0]);
      }
    });
    processus.stderr!.on('data', (d: Buffer) => (sortie += d.toString()));
    processus.on('exit', (code) => ko(new Error(`kemora --serve s’est arrêté (${code}) : ${sortie}`)));
  });
  // A server the sanitizers stopped in the middle of a test: its report, where the failed request shows.
  processus.on('close', () => {
    if (rapportSanitizer.test(sortie)) console.error(`kemora --serve a signalé une faute mémoire :\n${sortie}`);
  });
  const [, adresse, jeton] = /(http:\/\/127\.0\.0\.1:\d+)\/\?jeton=([0-9a-f]+)/.exec(ligne)!;
  return {
    adresse,
    jeton,
    dossier: donnees,
    async arreter() {
      if (processus.exitCode === null) {
        const fin = new Promise((ok) => processus.once('close', ok));
        processus.kill('SIGTERM');
        await fin;
      }
      if (!dossier) rmSync(donnees, { recursive: true, force: true });
      // A fault the sanitizers found anywhere during the test fails it, even after its last check.
      if (rapportSanitizer.test(sortie)) throw new Error(`kemora --serve a signalé une faute mémoire :\n${sortie}`);
    },
  };
}

export async function lancerNavigateur(): Promise<Browser> {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
}

// A page opened on the served interface with its token, 1440 × 900 like the window.
export async function ouvrir(navigateur: Browser, serveur: Serveur): Promise<Page> {
  const page = await navigateur.newPage({ viewport: { width: 1440, height: 900 }, locale: 'fr-FR' });
  await page.goto(`${serveur.adresse}/?jeton=${serveur.jeton}`);
  return page;
}

// Calls a command as the interface does, for setting up data.
export async function commande<T = unknown>(serveur: Serveur, nom: string, args: object = {}): Promise<T> {
  const r = await fetch(`${serveur.adresse}/api/${nom}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Kemora-Jeton': serveur.jeton },
    body: JSON.stringify(args),
  });
  const corps = (await r.json()) as T & { erreur?: string };
  if (!r.ok) throw new Error(corps.erreur ?? `statut ${r.status}`);
  return corps;
}

// The farmer and farm most browser tests start from: Aïssa Maïga and her "Ferme de Say".
export async function fermeDeSay(serveur: Serveur): Promise<{ pisciculteurId: string; fermeId: string }> {
  const p = await commande<{ id: string }>(serveur, 'pisciculteurs.enregistrer', { fiche: { prenom: 'Aïssa', nom: 'Maïga' } });
  const f = await commande<{ id: string }>(serveur, 'fermes.enregistrer', { fiche: { nom: 'Ferme de Say', pisciculteurId: p.id } });
  return { pisciculteurId: p.id, fermeId: f.id };
}
