// The page side of backups: the core builds the document; the desktop host writes it, or,
// in a browser, the core hands it back and it is downloaded here.
import { recupererFichier } from '../bridge';
import { appeler } from '../commandes';
import type { Confirmation, EtatSauvegardes, Restauration, SauvegardeEnregistree, Telechargement } from '../commandes/sauvegarde';
import { telecharger } from './telechargement';

export type { Confirmation, EtatSauvegardes, Restauration, SauvegardeEnregistree, Telechargement } from '../commandes/sauvegarde';

// In a browser the backup the core built is downloaded here: fetched as a file, or from the answer.
export async function recevoir(t: Telechargement | undefined): Promise<void> {
  if (!t) return;
  if (t.adresse) telecharger(t.nom, await recupererFichier(t.adresse), 'application/json');
  else if (t.contenu !== undefined) telecharger(t.nom, t.contenu, 'application/json');
}

export async function enregistrerSauvegarde(): Promise<SauvegardeEnregistree> {
  const r = await appeler('sauvegarde.enregistrer', {});
  await recevoir(r.telechargement);
  return r;
}

export function ouvrirDossierSauvegardes(): Promise<string> {
  return appeler('sauvegarde.ouvrirDossier', {});
}

// Launched once by the frame's start step; its outcome is never shown.
export function lancerSauvegardeAutomatique(): void {
  appeler('sauvegarde.automatique', {}).catch(() => undefined);
}

export function etatSauvegardes(): Promise<EtatSauvegardes> {
  return appeler('sauvegarde.etat', {});
}

export function activerSauvegardeAutomatique(active: boolean): Promise<boolean> {
  return appeler('sauvegarde.activerAutomatique', { active });
}

// The file goes to the core in pieces, read one at a time: neither the page nor the core holds
// a large backup whole. The decoder keeps a character cut between two pieces for the next one.
const MORCEAU_OCTETS = 4 * 1024 * 1024;

async function envoyerFichier(fichier: Blob): Promise<void> {
  const decodeur = new TextDecoder('utf-8');
  let debut = 0;
  do {
    const fin = Math.min(fichier.size, debut + MORCEAU_OCTETS);
    const octets = new Uint8Array(await fichier.slice(debut, fin).arrayBuffer());
    const morceau = decodeur.decode(octets, { stream: fin < fichier.size });
    await appeler('sauvegarde.recevoir', { morceau, debut: debut === 0 });
    debut = fin;
  } while (debut < fichier.size);
}

// Sends the chosen file, then has it checked; the restore then uses the file received.
export async function verifierSauvegarde(fichier: Blob): Promise<Confirmation> {
  await envoyerFichier(fichier);
  return appeler('sauvegarde.verifier', {});
}

export async function restaurerSauvegarde(): Promise<Restauration> {
  const r = await appeler('sauvegarde.restaurer', {});
  await recevoir(r.avantRestauration?.telechargement);
  return r;
}
