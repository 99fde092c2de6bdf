// What the backup commands answer.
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
