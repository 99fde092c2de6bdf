// The page side of backups: the core builds the document; the desktop host writes it, or,
// in a browser, the core hands it back and it is downloaded here.
import { appeler } from '../commandes';
import { telecharger } from './telechargement';

export interface Telechargement {
  nom: string;
  contenu: string;
}

export interface SauvegardeEnregistree {
  chemin: string;
  dossier: string;
  enregistrements: number;
  notice: string;
  telechargement?: Telechargement;
}

export interface EtatSauvegardes {
  derniere: string;
  derniereAncienne: boolean;
  enregistrements: string;
  automatique: boolean;
}

export interface Confirmation {
  logiciel: string;
  creeLe: string;
  contenu: string;
  actuels: string;
}

export interface Restauration {
  notice: string;
  avantRestauration: { chemin: string; telechargement?: Telechargement } | null;
}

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
