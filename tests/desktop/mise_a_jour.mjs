// The window's side of the update test (mise_a_jour.sh prepares the releases, the channel's
// double and the installed copy 1.0.4, then starts the window): two refused packages leave the
// installed folder as it was, then 1.0.5 downloads with its progress, is installed, and the
// restarted window's frame states 1.0.5.
// node --experimental-websocket mise_a_jour.mjs PORT_DEBOGAGE DOSSIER_ESSAI PID_FENETRE
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { attacher } from './fenetre_cdp.mjs';

const [port, essai, pidTexte] = process.argv.slice(2);
const pid = Number(pidTexte);
const installation = join(essai, 'applications', 'kemora');
const publie = join(essai, 'publie');
const paquet = 'kemora-1.0.5-linux-x86_64.tar.gz';
const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

let echecs = 0;
function verifier(condition, texte) {
  if (condition) console.log(`ok : ${texte}`);
  else {
    echecs++;
    console.error(`ÉCHEC : ${texte}`);
  }
}
function egal(obtenu, attendu, texte) {
  verifier(obtenu === attendu, `${texte}${obtenu === attendu ? '' : ` — obtenu ${JSON.stringify(obtenu)}, attendu ${JSON.stringify(attendu)}`}`);
}

// Every file of a folder (and its neighbours D.maj, D.precedente) with its bytes' digest and mode.
function empreinte(dossier) {
  const lignes = [];
  const parcourir = (d) => {
    for (const nom of readdirSync(d).sort()) {
      const chemin = join(d, nom);
      const s = statSync(chemin);
      if (s.isDirectory()) parcourir(chemin);
      else lignes.push(`${relative(dossier, chemin)} ${(s.mode & 0o777).toString(8)} ${createHash('sha256').update(readFileSync(chemin)).digest('hex')}`);
    }
  };
  parcourir(dossier);
  for (const voisin of ['.maj', '.precedente']) if (existsSync(dossier + voisin)) lignes.push(`voisin ${voisin} présent`);
  return lignes.join('\n');
}

const panneau = '.updatePanel';

async function ouvrirParametres(f) {
  await f.attendre(`document.querySelectorAll('nav.menu .menuItem').length === 31`, 'le menu du cadre', 90000);
  // A click while the start-up splash still covers the frame does not reach the menu: clicked again.
  const fin = Date.now() + 90000;
  for (;;) {
    await f.cliquerBouton('nav.menu', 'Paramètres', { partie: 'strong' });
    try {
      await f.attendre(`document.querySelector('${panneau}')`, 'le panneau des mises à jour', 5000);
      return;
    } catch (e) {
      if (Date.now() > fin) throw e;
    }
  }
}

// The page loaded anew (a fresh panel, the frame started again).
async function recharger(f) {
  await f.evaluer('window.avantRechargement = true');
  await f.envoyer('Page.reload');
  await f.attendre('!window.avantRechargement', 'le rechargement de la page');
}

// Searches, and installs the offer; answers every text the panel's status line showed meanwhile.
async function rechercherEtInstaller(f) {
  await f.cliquerBouton(panneau, '🔄 Rechercher les mises à jour');
  const offre = await f.attendre(
    `[...document.querySelectorAll('${panneau} [role=status]')].map((e) => e.textContent).find((t) => t.startsWith('Nouvelle version'))`,
    'l’offre de mise à jour',
  );
  await f.cliquerBouton(panneau, '⬆️ Installer la version 1.0.5');
  const vus = [];
  const fin = Date.now() + 60000;
  while (Date.now() < fin) {
    let t;
    try {
      // The failure when there is one, else the last status line (the progress).
      t = await f.evaluer(`(() => {
        const erreur = document.querySelector('${panneau} .updateError');
        if (erreur) return erreur.textContent;
        return [...document.querySelectorAll('${panneau} [role=status]')].at(-1)?.textContent ?? '';
      })()`);
    } catch {
      break; // the window closed: the application restarts
    }
    if (vus.at(-1) !== t) vus.push(t);
    if (t.includes('Installation impossible') || t.includes('le logiciel va redémarrer')) break;
    await pause(40);
  }
  return { offre, vus };
}

const avant = empreinte(installation);
const refus = 'Installation impossible : signature de la mise à jour invalide : rien n’a été installé.';
const fenetre = await attacher(port);
await ouvrirParametres(fenetre);
egal(await fenetre.texte(`${panneau} .settingsTile strong`), 'v1.0.4', 'la copie installée se dit 1.0.4');

// 1. One byte of the package changed, the manifest as published.
{
  const octets = readFileSync(join(publie, 'v1.0.5', paquet));
  octets[octets.length >> 1] ^= 0x01;
  writeFileSync(join(publie, paquet), octets);
  copyFileSync(join(publie, 'v1.0.5', 'manifeste.json'), join(publie, 'manifeste.json'));
  const { offre, vus } = await rechercherEtInstaller(fenetre);
  egal(offre, 'Nouvelle version 1.0.5 disponible. Version d’essai de la mise à jour. Une sauvegarde de vos données est faite avant l\'installation.', 'offre de 1.0.5 avec ses notes');
  egal(vus.at(-1), refus, 'paquet modifié d’un octet : refusé');
  egal(empreinte(installation), avant, 'paquet modifié : dossier installé identique, rien laissé à côté');
}

// 2. The right package, its signature made with another key.
{
  copyFileSync(join(publie, 'v1.0.5', paquet), join(publie, paquet));
  const manifeste = JSON.parse(readFileSync(join(publie, 'v1.0.5', 'manifeste.json'), 'utf8'));
  manifeste.platforms['linux-x86_64'].signature = readFileSync(join(essai, 'signature-autre-cle.txt'), 'utf8').trim();
  writeFileSync(join(publie, 'manifeste.json'), JSON.stringify(manifeste));
  await recharger(fenetre);
  await ouvrirParametres(fenetre);
  const { vus } = await rechercherEtInstaller(fenetre);
  egal(vus.at(-1), refus, 'manifeste signé d’une autre clé : refusé');
  egal(empreinte(installation), avant, 'autre clé : dossier installé identique, rien laissé à côté');
}

// 3. The release as published: progress, installation, restart.
{
  copyFileSync(join(publie, 'v1.0.5', 'manifeste.json'), join(publie, 'manifeste.json'));
  await recharger(fenetre);
  await ouvrirParametres(fenetre);
  const { vus } = await rechercherEtInstaller(fenetre);
  console.log(`textes vus : ${vus.join(' → ')}`);
  const pourcentages = vus.map((t) => /^Téléchargement… (\d+) %$/.exec(t)).filter(Boolean).map((m) => Number(m[1]));
  verifier(pourcentages.some((p) => p > 0 && p < 100), `progression du téléchargement montrée (${pourcentages.join(', ')} %)`);
  verifier(pourcentages.every((p, i) => i === 0 || p >= pourcentages[i - 1]), 'la progression ne recule pas');
  egal(vus.at(-1), 'Installation… le logiciel va redémarrer.', 'texte de l’installation');
}
fenetre.fermer();

// The old process ends by itself; the new version starts from the same folder.
{
  // Ended: gone, or a zombie its parent shell has not collected yet.
  const enVie = () => {
    try {
      return !/^\d+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
    } catch {
      return false;
    }
  };
  // A sanitized window takes longer to let go of its engine on a loaded machine: a minute at most.
  let finie = false;
  for (let i = 0; i < 240 && !finie; i++) {
    finie = !enVie();
    if (!finie) await pause(250);
  }
  verifier(finie, 'l’ancienne version s’est fermée');
  // The new version cannot take the debugging port back from the old one in time: it says what
  // its frame states through the bridge test line (KEMORA_ESSAI_PONT=cadre.demarrage), which both
  // versions print, in turn, into the window's log.
  let lignes = [];
  for (let i = 0; i < 480 && lignes.length < 2; i++) {
    lignes = readFileSync(join(essai, 'fenetre.log'), 'utf8').split('\n').filter((l) => l.startsWith('KEMORA-ESSAI '));
    if (lignes.length < 2) await pause(250);
  }
  const produit = (ligne) => {
    try {
      const r = JSON.parse(ligne.replace(/^KEMORA-ESSAI menu=\d+ /, ''));
      return JSON.parse(r.texte).produit.version;
    } catch {
      return null;
    }
  };
  egal(lignes.map(produit).join(' puis '), '1.0.4 puis 1.0.5', 'le cadre de la fenêtre redémarrée se dit 1.0.5');
  egal(readFileSync(join(installation, 'kemora.installation'), 'utf8').split('\n')[0], '1.0.5', 'marque du dossier installé : 1.0.5');
  // Its channel came with the release: the installed folder is the package's, the previous one removed.
  egal(empreinte(installation), empreinte(join(essai, 'reference-1.0.5')), 'dossier installé identique au paquet 1.0.5, précédente version retirée');
}

if (echecs) {
  console.error(`mise à jour par la fenêtre : ${echecs} échec(s)`);
  process.exit(1);
}
console.log('mise à jour par la fenêtre : tout est conforme');
