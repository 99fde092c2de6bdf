// What the backup commands answer.
// The document itself, or (served over HTTP) the address of the file to download.
export interface Telechargement {
  nom: string;
  contenu?: string;
  adresse?: string;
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
  // "Taille : 59,4 Mo", empty before the first backup.
  taille: string;
  // What the header's version means to a restore, and older versions' 60 MB limit.
  version: string;
  refuseeParAncienneVersion: boolean;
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
