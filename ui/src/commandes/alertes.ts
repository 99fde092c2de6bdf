// What "alertes.page" answers: the counters and domains over the whole list, the window of alerts.
import type { VuePagee } from './communs';

export type Priorite = 'Urgent' | 'Attention' | 'Information';

export interface Alerte {
  id: string;
  priorite: Priorite;
  domaine: string;
  titre: string;
  detail: string;
  module: string;
  entete: string; // "Urgent · Qualité de l’eau", shown in capitals
}

export interface VueAlertes extends Omit<VuePagee, 'creationPossible'> {
  compteurs: { urgentes: number; attention: number; informations: number; domaines: number };
  domaines: string[];
  lignes: Alerte[];
}

export interface ArgumentsAlertes {
  filtres?: { priorite?: string; domaine?: string };
  debut?: number;
  nombre?: number;
}
