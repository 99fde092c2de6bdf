import type { ComponentType } from 'preact';
import type { ProprietesDialogueStructure, ProprietesPage } from './proprietes';
import { Bassins } from './bassins/Bassins';
import { Fermes } from './fermes/Fermes';
import { Finances } from './finances/Finances';
import { PageVentes } from './ventes/PageVentes';
import { Parametres } from './parametres/Parametres';
import { Pisciculteurs } from './pisciculteurs/Pisciculteurs';
import { DialogueStructure } from './structure/DialogueStructure';
import { PageEau } from './eau/PageEau';
import { PageEchantillonnages } from './echantillonnages/PageEchantillonnages';
import { PageLots } from './lots/PageLots';
import { PageGeniteurs } from './geniteurs/PageGeniteurs';
import { PageEcloserie } from './ecloserie/PageEcloserie';
import { PageSante } from './sante/PageSante';
import { PageStocks } from './stocks/PageStocks';
import { PageAlimentation } from './alimentation/PageAlimentation';
import { PageMeteo } from './meteo/PageMeteo';
import { PageCarte } from './carte/PageCarte';
import { PageRecoltes } from './recoltes/PageRecoltes';
import { PageEquipements } from './equipements/PageEquipements';
import { PagePersonnel } from './personnel/PagePersonnel';
import { Formations } from './formations/Formations';
import { Qualite } from './qualite/Qualite';
import { Logistique } from './logistique/Logistique';
import { Transformation } from './transformation/Transformation';
import { Utilisateurs } from './utilisateurs/Utilisateurs';
import { PagePrevisions } from './previsions/PagePrevisions';
import { PageNational } from './national/PageNational';
import { PageDecision } from './decision/PageDecision';
import { PageConseiller } from './conseiller/PageConseiller';
import { PageAlertes } from './alertes/PageAlertes';
import { TableauDeBord } from './tableau/TableauDeBord';
import { PageRapports } from './rapports/PageRapports';

export type { ProprietesDialogueStructure, ProprietesPage } from './proprietes';

export const dialogueStructure: ComponentType<ProprietesDialogueStructure> | null = DialogueStructure;

// Pages that are built, by menu id; every other entry shows the "not yet available" page.
export const pages: Record<string, ComponentType<ProprietesPage>> = {
  dashboard: TableauDeBord,
  alertes: PageAlertes,
  pisciculteurs: Pisciculteurs,
  fermes: Fermes,
  bassins: Bassins,
  parametres: Parametres,
  lots: PageLots,
  echantillonnages: PageEchantillonnages,
  eau: PageEau,
  finances: Finances,
  geniteurs: PageGeniteurs,
  reproduction: PageEcloserie,
  sante: PageSante,
  'ventes-achats': PageVentes,
  stocks: PageStocks,
  alimentation: PageAlimentation,
  'meteo-alertes': PageMeteo,
  carte: PageCarte,
  production: PageRecoltes,
  equipements: PageEquipements,
  'ressources-humaines': PagePersonnel,
  formations: Formations,
  'qualite-tracabilite': Qualite,
  logistique: Logistique,
  transformation: Transformation,
  utilisateurs: Utilisateurs,
  previsions: PagePrevisions,
  national: PageNational,
  decision: PageDecision,
  'conseiller-intelligent': PageConseiller,
  rapports: PageRapports,
};
