#!/usr/bin/env node
// Heavy register pages in Chromium at 1366 × 768 on a copy of the L set, served by `kemora --serve`:
// for each page, the time from the menu click to its first table row laid out and painted (wall), the
// part of it spent waiting for the core's answers, the page's DOM nodes, and the layout, style and
// script time of Chromium (CDP Performance.getMetrics) between the click and that row. A first visit
// in a fresh browser, then a second one. Nothing is asserted: the figures are printed.
//
//   node bench/navigateur/pages_navigateur.mjs [--executable build/kemora] [--avant autre/kemora]
//        [--taille L] [--tours 3] [--pages alimentation,sante,…]
//
// --avant names a second executable (an older interface) measured in the same run, rounds alternating
// between the two, so the ratios come from one run on one machine load.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const racine = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { chromium } = createRequire(join(racine, 'ui', 'package.json'))('playwright-core');

// The menu's labels (core/api/cadre.cpp) of the pages measured, by menu id: the heavy registers first.
const LIBELLES = {
  alimentation: 'Alimentation',
  sante: 'Santé & mortalités',
  lots: 'Lots de poissons',
  eau: 'Qualité de l’eau',
  finances: 'Finances',
  'ventes-achats': 'Ventes & achats',
  production: 'Récoltes',
  echantillonnages: 'Échantillonnages',
  bassins: 'Bassins & cages',
  fermes: 'Fermes piscicoles',
  pisciculteurs: 'Pisciculteurs',
  geniteurs: 'Géniteurs',
  reproduction: 'Écloserie',
  stocks: 'Stocks',
  parametres: 'Paramètres',
};
const PAGES_LOURDES = Object.keys(LIBELLES).filter((id) => id !== 'parametres');
// Opened between two measured visits, so a visit never pays for the previous heavy page's removal.
const PAGE_NEUTRE = 'parametres';

function options() {
  const o = { executable: join(racine, 'build', 'kemora'), avant: null, taille: 'L', tours: 3, pages: PAGES_LOURDES };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i++) {
    const v = a[i + 1];
    if (a[i] === '--executable') o.executable = resolve(v), i++;
    else if (a[i] === '--avant') o.avant = resolve(v), i++;
    else if (a[i] === '--taille') o.taille = v, i++;
    else if (a[i] === '--tours') o.tours = Math.max(1, Number(v)), i++;
    else if (a[i] === '--pages') o.pages = v.split(','), i++;
    else throw new Error(`option inconnue : ${a[i]}`);
  }
  return o;
}

// The generated set, kept beside the executable and made again when the generator changes.
function jeuGenere(executable, taille) {
  const generateur = join(dirname(executable), 'kemora-generer');
  const dossier = join(dirname(executable), 'bench-donnees-navigateur', taille);
  const s = statSync(generateur);
  const marque = `${taille} ${s.size} ${s.mtimeMs}\n`;
  const fichierMarque = join(dossier, '..', `${taille}.txt`);
  if (existsSync(fichierMarque) && readFileSync(fichierMarque, 'utf8') === marque) return dossier;
  process.stderr.write(`Génération du jeu ${taille} dans ${dossier}…\n`);
  rmSync(dossier, { recursive: true, force: true });
  mkdirSync(dossier, { recursive: true });
  execFileSync(generateur, ['--taille', taille, '--data-dir', dossier], { stdio: 'ignore' });
  writeFileSync(fichierMarque, marque);
  return dossier;
}

async function demarrerServeur(executable, jeu) {
  const donnees = mkdtempSync(join(tmpdir(), 'kemora-banc-navigateur-'));
  cpSync(jeu, donnees, { recursive: true });
  const processus = spawn(executable, ['--serve', '--port', '0', '--data-dir', donnees, '--now', '2025-06-14T10:00:00Z'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, TZ: 'Africa/Niamey' },
  });
  let sortie = '';
  const adresse = await new Promise((ok, ko) => {
    const minuterie = setTimeout(() => ko(new Error(`kemora --serve ne répond pas : ${sortie}`)), 60000);
    processus.stdout.on('data', (d) => {
      sortie += d.toString();
      const m = /http:\/\/127\.0\.0\.1:\d+\/\?jeton=[0-9a-f]+/.exec(sortie);
      if (m) clearTimeout(minuterie), ok(m[0]);
    });
    processus.stderr.on('data', (d) => (sortie += d.toString()));
    processus.on('exit', (code) => ko(new Error(`kemora --serve s’est arrêté (${code}) : ${sortie}`)));
  });
  return {
    adresse,
    async arreter() {
      if (processus.exitCode === null) {
        const fin = new Promise((ok) => processus.once('close', ok));
        processus.kill('SIGTERM');
        await fin;
      }
      rmSync(donnees, { recursive: true, force: true });
    },
  };
}

// Runs in the page: clicks the menu entry and resolves once a new table row has a size and the frame
// that laid it out has been painted (a message posted from the frame's animation callback is handled
// after the frame).
function cliquerEtAttendre({ id, delai }) {
  const anciennes = new Set(document.querySelectorAll('tbody tr'));
  const bouton = document.querySelector(`nav.menu button[data-banc="${id}"]`);
  performance.clearResourceTimings();
  const t0 = performance.now();
  bouton.click();
  return new Promise((ok) => {
    const canal = new MessageChannel();
    canal.port1.onmessage = () => {
      const t1 = performance.now();
      // The core's answers that came back before the row: the wait the interface could not shorten.
      const reponses = performance
        .getEntriesByType('resource')
        .filter((e) => e.name.includes('/api/') && e.responseEnd <= t1)
        .map((e) => e.responseEnd - t0);
      ok({ ms: t1 - t0, coeur: reponses.length ? Math.max(...reponses) : 0 });
    };
    const verifier = () => {
      const nouvelle = [...document.querySelectorAll('main tbody tr')].find((tr) => !anciennes.has(tr));
      if (nouvelle && nouvelle.getBoundingClientRect().height > 0) canal.port2.postMessage(0);
      else if (performance.now() - t0 > delai) ok({ ms: NaN, coeur: NaN });
      else requestAnimationFrame(verifier);
    };
    requestAnimationFrame(verifier);
  });
}

// Runs in the page once it is quiet: every node of the document and the table rows of the page.
function compter() {
  const w = document.createTreeWalker(document.body, NodeFilter.SHOW_ALL);
  let noeuds = 1;
  while (w.nextNode()) noeuds++;
  return { noeuds, lignes: document.querySelectorAll('main tbody tr').length };
}

// Installed before the interface loads: the core's calls still on their way, and when the last one ended.
function suivreAppels() {
  const fetchNatif = window.fetch.bind(window);
  window.__banc = { enCours: 0, fin: performance.now() };
  window.fetch = async (...a) => {
    window.__banc.enCours++;
    try {
      return await fetchNatif(...a);
    } finally {
      window.__banc.enCours--;
      window.__banc.fin = performance.now();
    }
  };
}

// Quiet: no call on its way for 300 ms, then an idle moment of the main thread.
const calme = (page) =>
  page.evaluate(
    () =>
      new Promise((ok) => {
        const attendre = () => {
          const b = window.__banc;
          if (b.enCours === 0 && performance.now() - b.fin > 300) requestIdleCallback(() => requestAnimationFrame(() => ok()), { timeout: 2000 });
          else setTimeout(attendre, 50);
        };
        attendre();
      }),
  );

async function metriques(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
}

async function aller(page, id) {
  await page.locator(`nav.menu button[data-banc="${id}"]`).click();
  await page.waitForFunction((i) => document.querySelector(`nav.menu button[data-banc="${i}"]`)?.getAttribute('aria-current') === 'page', id);
  await calme(page);
}

// One executable: a fresh server on a copy of the set, a fresh browser, two visits of every page.
async function tour(executable, jeu, pages) {
  const serveur = await demarrerServeur(executable, jeu);
  const navigateur = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
  });
  const resultats = {};
  try {
    const contexte = await navigateur.newContext({ viewport: { width: 1366, height: 768 }, locale: 'fr-FR' });
    const page = await contexte.newPage();
    const cdp = await contexte.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.addInitScript(suivreAppels);
    await page.goto(serveur.adresse);
    await page.waitForSelector('nav.menu button', { timeout: 60000 });
    // Each measured entry gets a mark to be found by, whatever its icon or badge.
    await page.evaluate((libelles) => {
      for (const b of document.querySelectorAll('nav.menu button')) {
        const id = Object.keys(libelles).find((i) => libelles[i] === b.querySelector('strong')?.textContent);
        if (id) b.dataset.banc = id;
      }
    }, LIBELLES);
    await calme(page);
    for (const visite of ['premiere', 'seconde']) {
      for (const id of pages) {
        await aller(page, PAGE_NEUTRE);
        const avant = await metriques(cdp);
        const mesure = await page.evaluate(cliquerEtAttendre, { id, delai: 30000 });
        const apres = await metriques(cdp);
        await calme(page);
        const { noeuds, lignes } = await page.evaluate(compter);
        const d = (n) => (apres[n] - avant[n]) * 1000;
        (resultats[id] ??= {})[visite] = {
          ms: mesure.ms,
          coeur: mesure.coeur,
          noeuds,
          lignes,
          layout: d('LayoutDuration'),
          style: d('RecalcStyleDuration'),
          script: d('ScriptDuration'),
          taches: d('TaskDuration'),
        };
      }
    }
  } finally {
    await navigateur.close();
    await serveur.arreter();
  }
  return resultats;
}

const mediane = (valeurs) => {
  const v = valeurs.filter((x) => !Number.isNaN(x)).sort((a, b) => a - b);
  if (!v.length) return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const ent = (x) => (Number.isNaN(x) ? '—' : Math.round(x).toLocaleString('fr-FR').replace(/\u202f/g, ' '));
const rapport = (a, b) => (Number.isNaN(a) || Number.isNaN(b) || b === 0 ? '—' : (a / b).toFixed(2));

// The median of every figure of one executable over its rounds, by page and visit.
function resume(tours, pages) {
  const r = {};
  for (const id of pages)
    for (const visite of ['premiere', 'seconde']) {
      const mesures = tours.map((t) => t[id][visite]);
      (r[id] ??= {})[visite] = Object.fromEntries(Object.keys(mesures[0]).map((k) => [k, mediane(mesures.map((m) => m[k]))]));
    }
  return r;
}

function imprimer(o, apres, avant) {
  const visites = { premiere: '1re', seconde: '2e' };
  console.log(`\nPages dans Chromium 1366 × 768, jeu ${o.taille}, médiane de ${o.tours} tour(s) : du clic dans le menu à la première ligne peinte (ms, horloge murale),`);
  console.log('dont l’attente des réponses du cœur ; nœuds du document et lignes de tableau une fois la page calme ; layout, style, script et tâches du fil principal de Chromium entre le clic et la ligne (ms).\n');
  if (!avant) {
    console.log('| page | visite | première ligne | dont cœur | nœuds | lignes | layout | style | script | tâches |');
    console.log('|---|---|---|---|---|---|---|---|---|---|');
    for (const id of o.pages)
      for (const v of Object.keys(visites)) {
        const m = apres[id][v];
        console.log(`| ${id} | ${visites[v]} | ${ent(m.ms)} | ${ent(m.coeur)} | ${ent(m.noeuds)} | ${ent(m.lignes)} | ${ent(m.layout)} | ${ent(m.style)} | ${ent(m.script)} | ${ent(m.taches)} |`);
      }
    return;
  }
  console.log(`avant : ${o.avant}\naprès : ${o.executable}\nrapport = avant ÷ après (au-dessus de 1 : plus rapide après)\n`);
  console.log('| page | visite | première ligne avant → après | rapport | dont cœur avant → après | nœuds avant → après | layout avant → après | style avant → après | script avant → après | tâches avant → après |');
  console.log('|---|---|---|---|---|---|---|---|---|---|');
  for (const id of o.pages)
    for (const v of Object.keys(visites)) {
      const a = avant[id][v], b = apres[id][v];
      const f = (k) => `${ent(a[k])} → ${ent(b[k])}`;
      console.log(`| ${id} | ${visites[v]} | ${f('ms')} | ${rapport(a.ms, b.ms)} | ${f('coeur')} | ${f('noeuds')} | ${f('layout')} | ${f('style')} | ${f('script')} | ${f('taches')} |`);
    }
}

const o = options();
for (const exe of [o.executable, o.avant].filter(Boolean)) if (!existsSync(exe)) throw new Error(`exécutable introuvable : ${exe}`);
const jeu = jeuGenere(o.executable, o.taille);
const toursApres = [], toursAvant = [];
for (let t = 0; t < o.tours; t++) {
  // The order alternates, so neither executable always runs on the warmer machine.
  const ordre = o.avant ? (t % 2 ? [['apres', o.executable], ['avant', o.avant]] : [['avant', o.avant], ['apres', o.executable]]) : [['apres', o.executable]];
  for (const [qui, exe] of ordre) {
    process.stderr.write(`tour ${t + 1}/${o.tours} : ${qui === 'avant' ? 'avant' : 'après'} (${exe})\n`);
    (qui === 'avant' ? toursAvant : toursApres).push(await tour(exe, jeu, o.pages));
  }
}
imprimer(o, resume(toursApres, o.pages), o.avant ? resume(toursAvant, o.pages) : null);
