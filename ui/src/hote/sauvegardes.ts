// The page side of backups: the core builds the document; the desktop host writes it, or,
// in a browser, the core hands it back and it is downloaded here.
import { appeler } from '../commandes';
import type { Confirmation, EtatSauvegardes, Restauration, SauvegardeEnregistree, Telechargement } from '../commandes/sauvegarde';
import { telecharger } from './telechargement';

export type { Confirmation, EtatSauvegardes, Restauration, SauvegardeEnregistree, Telechargement } from '../commandes/sauvegarde';

// In a browser the backup the core built comes back in the answer and is downloaded here.
export function recevoir(t: Telechargement | undefined): void {
  if (t) telecharger(t.nom, t.contenu, 'application/json');
}

export async function enregistrerSauvegarde(): Promise<SauvegardeEnregistree> {
  const r = await appeler('sauvegarde.enregistrer', {});
  recevoir(r.telechargement);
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

export function verifierSauvegarde(contenu: string): Promise<Confirmation> {
  return appeler('sauvegarde.verifier', { contenu });
}

export async function restaurerSauvegarde(contenu: string): Promise<Restauration> {
  const r = await appeler('sauvegarde.restaurer', { contenu });
  recevoir(r.avantRestauration?.telechargement);
  return r;
}
