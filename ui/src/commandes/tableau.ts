// What "dashboard.page" answers: cards formatted by the core, the three panels, unreadable registers.
export interface CarteCore {
  libelle: string;
  valeur: string;
  legende: string;
}

export interface AlertePanneau {
  icone: string;
  titre: string;
  detail: string;
  priorite: string;
  module: string;
}

export interface Mouvement {
  icone: string;
  texte: string;
  detail: string;
  date: string;
}

export interface Pisciculteur {
  id: string;
  initiales: string;
  nom: string;
  detail: string;
  statut: string;
  actif: boolean;
}

export interface VueTableau {
  impact: CarteCore[];
  especes: CarteCore[];
  economie: CarteCore[];
  annuel: CarteCore[];
  alertes: { aSuivre: number; premieres: AlertePanneau[]; total: number };
  mouvements: Mouvement[];
  activite: Pisciculteur[];
  premierPisciculteurId: string;
  registresIllisibles: string[];
}
