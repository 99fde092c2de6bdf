// Shared harness of the browser tests: a real kemora --serve on a fresh data folder, driven in
// Debian's Chromium through playwright-core. KEMORA_EXECUTABLE names the executable (`make test`
// gives the sanitized build-san/kemora); build/kemora otherwise.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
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

// A data folder holding a generated cooperative (S, M or L), its dates ending on 2025-06-14:
// serve it with --now 2025-06-14T10:00:00Z. The caller removes the folder.
export function genererJeu(taille: 'S' | 'M' | 'L'): string {
  const dossier = mkdtempSync(join(tmpdir(), `kemora-jeu-${taille}-`));
  execFileSync(generateur, ['--taille', taille, '--data-dir', dossier], { stdio: 'ignore' });
  return dossier;
}

// axe-core's script, injected into a page by the accessibility checks.
export function axeSource(): string {
  return readFileSync(join(racine, 'ui', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
}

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

// A backup made as the interface makes it in a browser, read back as text: the served download
// file when the answer names one, the answer's own text otherwise.
export async function sauvegardeServie(serveur: Serveur): Promise<string> {
  const s = await commande<{ telechargement: { contenu?: string; adresse?: string } }>(serveur, 'sauvegarde.enregistrer');
  if (!s.telechargement.adresse) return s.telechargement.contenu!;
  const r = await fetch(new URL(s.telechargement.adresse, serveur.adresse), {
    method: 'POST',
    headers: { 'X-Kemora-Jeton': serveur.jeton },
    body: '',
  });
  if (!r.ok) throw new Error(`téléchargement de la sauvegarde : statut ${r.status}`);
  return r.text();
}

// The farmer and farm most browser tests start from: Aïssa Maïga and her "Ferme de Say".
export async function fermeDeSay(serveur: Serveur): Promise<{ pisciculteurId: string; fermeId: string }> {
  const p = await commande<{ id: string }>(serveur, 'pisciculteurs.enregistrer', { fiche: { prenom: 'Aïssa', nom: 'Maïga' } });
  const f = await commande<{ id: string }>(serveur, 'fermes.enregistrer', { fiche: { nom: 'Ferme de Say', pisciculteurId: p.id } });
  return { pisciculteurId: p.id, fermeId: f.id };
}
