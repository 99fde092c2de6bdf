// The page side of software updates. Only the desktop host has the update service: in a browser
// `verifierMiseAJour` answers nothing and nothing about updates is shown.
import { hoteDisponible } from '../bridge';
import { appeler } from '../commandes';
import { enregistrerSauvegarde } from './sauvegardes';

// Whether this copy has an update channel; `raison` says why not when its installation names one
// that cannot be used.
export interface CanalMiseAJour {
  relie: boolean;
  raison: string;
}

export interface OffreHote {
  version: string;
  notes: string;
  date: string;
}

// What the host tells while it downloads: the percentage is worked out there (0 while the total
// length is unknown, at most 99 before the end, 100 at "Finished").
export interface EvenementTelechargement {
  evenement: 'Started' | 'Progress' | 'Finished';
  contentLength?: number | null;
  chunkLength?: number;
  pourcentage: number;
}

export interface SuiviInstallation {
  progression: (pourcentage: number) => void;
  // The backup before the installation failed: the installation goes on, the page says so.
  sauvegardeImpossible: (erreur: string) => void;
}

export interface OffreMiseAJour {
  version: string;
  notes: string;
  installerMiseAJour: (suivi: SuiviInstallation) => Promise<void>;
}

function texteErreur(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

async function installer(version: string, suivi: SuiviInstallation): Promise<void> {
  try {
    await enregistrerSauvegarde();
  } catch (e) {
    suivi.sauvegardeImpossible(texteErreur(e));
  }
  await appeler('update_download_and_install', { version }, (e) => suivi.progression(e.pourcentage));
  await appeler('restart', {});
}

// Nothing without the host; the host answers at once, even while a check is under way.
export async function canalMiseAJour(): Promise<CanalMiseAJour | null> {
  if (!hoteDisponible()) return null;
  return appeler('update_channel', {});
}

export async function verifierMiseAJour(): Promise<OffreMiseAJour | null> {
  if (!hoteDisponible()) return null;
  const offre = await appeler('update_check', {});
  if (!offre) return null;
  return { version: offre.version, notes: offre.notes, installerMiseAJour: (suivi) => installer(offre.version, suivi) };
}

export function texteProgression(pourcentage: number): string {
  return pourcentage < 100 ? `Téléchargement… ${pourcentage} %` : 'Installation… le logiciel va redémarrer.';
}

export function texteSansSauvegarde(erreur: string): string {
  return `Aucune sauvegarde n’a été faite avant l’installation (${erreur}).`;
}

export { texteErreur };
