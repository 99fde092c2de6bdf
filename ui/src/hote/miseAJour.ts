// The page side of software updates. Only the desktop host has the update service: in a browser
// `verifierMiseAJour` answers nothing and nothing about updates is shown.
import { hoteDisponible } from '../bridge';
import { appeler } from '../commandes';
import { enregistrerSauvegarde } from './sauvegardes';

import type { CanalMiseAJour } from '../commandes/miseAJour';
export type { CanalMiseAJour, EvenementTelechargement, OffreHote } from '../commandes/miseAJour';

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
