// Every command of the core and of the host, named once with its arguments and its answer.
// Pages call the core through `appeler` only, so a misspelt name or a wrong argument fails the
// type check; a core test checks NOMS_COMMANDES against the commands the core registers.
import { invoke } from './bridge';
import type { ArgumentsPage, Fiche, ReponseRegistre, Rien, VuePagee } from './commandes/communs';
import type { FeuilleLot, VueLots } from './commandes/lots';
import type { FeuilleGeniteur, VueGeniteurs } from './commandes/geniteurs';
import type { VueEcloserie } from './commandes/ecloserie';
import type { VueSante } from './commandes/sante';
import type { ChoixDialogueVente, DocumentCommercial, FenetreRecus, ParametresFiscaux, VueVentes } from './commandes/ventes';
import type { HistoriqueEau, VueEau } from './commandes/eau';
import type { CourbeLot, VueEchantillonnages } from './commandes/echantillonnages';
import type { HistoriqueStocks, VueStocks } from './commandes/stocks';
import type { VueAlimentation } from './commandes/alimentation';
import type { ArgumentsAlertes, VueAlertes } from './commandes/alertes';
import type { VueTableau } from './commandes/tableau';
import type { ChoixLotRecolte, VueRecoltes } from './commandes/recoltes';
import type { EtatDemonstration } from './types';
import type { Demarrage, EtatCadre, Structure } from './types';
import type { ChoixFonds, DessinPack, VueCarte, VueCartePagee } from './commandes/carte';
import type { ReponseActualisation, ReponseRecherche, VilleMeteo, VueMeteo } from './commandes/meteo';
import type { VueDecision } from './commandes/decision';
import type { VueConseiller } from './commandes/conseiller';
import type { TablesDeReference } from './commandes/references';
import type { ArgumentsPrevisions, VuePrevisions } from './commandes/previsions';
import type { ChoixNational, VueNational } from './commandes/national';
import type { Confirmation, EtatSauvegardes, Restauration, SauvegardeEnregistree, Telechargement } from './commandes/sauvegarde';
import type { CanalMiseAJour, EvenementTelechargement, OffreHote } from './commandes/miseAJour';
import type { ExportRapport, VueRapports } from './commandes/rapports';

// Pages take these from here as before.
export type { ArgumentsPage, Fiche, ReponseRegistre, VuePagee } from './commandes/communs';
export type { DocumentCommercial, ParametresFiscaux } from './commandes/ventes';

// The registers built on the shared machinery, with the view each page shows.
export interface VuesRegistres {
  pisciculteurs: unknown;
  fermes: unknown;
  bassins: unknown;
  lots: VueLots;
  eau: VueEau;
  echantillonnages: VueEchantillonnages;
  finances: unknown;
  geniteurs: VueGeniteurs;
  reproduction: VueEcloserie;
  sante: VueSante;
  ventes: VueVentes;
  clients: unknown;
  achats: unknown;
  stocks: VueStocks;
  alimentation: VueAlimentation;
  production: VueRecoltes;
  equipements: unknown;
  maintenances: unknown;
  personnel: unknown;
  presences: unknown;
  formations: unknown;
  qualite: unknown;
  logistique: unknown;
  transformation: unknown;
  utilisateurs: unknown;
}
export type PageRegistre = keyof VuesRegistres;
// Pages whose rows come a window at a time like a register's, without its writes.
export type PagePagee = PageRegistre | 'conseiller';

// The actions a register's rows run on their record (PageRegistreMetier's actionsLigne).
export type ActionLigne = 'maintenances.avancer' | 'utilisateurs.suspendre' | 'utilisateurs.reactiver';

type Signature<A, R> = { args: A; reponse: R };
type CommandesRegistres = {
  [P in PageRegistre as `${P}.page`]: Signature<ArgumentsPage, VuesRegistres[P] & VuePagee>;
} & {
  [P in PageRegistre as `${P}.enregistrer`]: Signature<{ id?: string; fiche: Fiche; page?: ArgumentsPage }, ReponseRegistre<VuesRegistres[P]>>;
} & {
  [P in PageRegistre as `${P}.supprimer`]: Signature<{ id: string; page?: ArgumentsPage }, ReponseRegistre<VuesRegistres[P]>>;
} & {
  [P in PageRegistre as `${P}.controlerSuppression`]: Signature<{ id: string }, { refus: string | null }>;
};

type ReponseFiscalite = { ok: true; notice: string; fiscalite: ParametresFiscaux } | { ok: false; notice: string; champ?: string };
type CommandesActions = {
  [A in ActionLigne]: Signature<{ id: string; statut?: string; page?: ArgumentsPage }, ReponseRegistre<unknown>>;
};

// Cancelling a sale, a purchase, a ration or a cash receipt with its reason (components/Annulation).
export type CommandeAnnulation = 'ventes.annuler' | 'achats.annuler' | 'alimentation.annuler' | 'ventes.annulerEncaissement';
type CommandesAnnulation = {
  [C in CommandeAnnulation]: Signature<{ id: string; motif: string; page?: ArgumentsPage }, ReponseRegistre<unknown>>;
};

type ArgumentsMouvement = { id: string; date: string; motif?: string; page?: ArgumentsPage };

export type Commandes = CommandesRegistres & CommandesActions & CommandesAnnulation & {
  'transformation.rendement': Signature<{ quantiteEntree: unknown; quantiteSortie: unknown }, { rendement: string }>;
  'cadre.demarrage': Signature<Rien, Demarrage>;
  'cadre.etat': Signature<Rien, EtatCadre>;
  'alertes.page': Signature<ArgumentsAlertes, VueAlertes>;
  'dashboard.page': Signature<Rien, VueTableau>;
  'references.tables': Signature<Rien, TablesDeReference>;
  'structure.page': Signature<Rien, { structure: Structure; types: string[]; regions: (string | { valeur: string; libelle?: string })[] }>;
  'structure.enregistrer': Signature<
    { fiche: Structure },
    { ok: boolean; notice: string; champ?: string; structure?: Structure; copieDeSecurite?: { chemin: string; telechargement?: Telechargement } }
  >;
  'bassins.volume': Signature<{ surface: string; profondeur: string }, { volume: string }>;
  'lots.transferer': Signature<ArgumentsMouvement & { versBassinId: string }, ReponseRegistre<VueLots>>;
  'lots.cloturer': Signature<ArgumentsMouvement & { issue: string }, ReponseRegistre<VueLots>>;
  'lots.fiche': Signature<{ id: string }, FeuilleLot>;
  'geniteurs.sortie': Signature<{ id: string; statut: string; dateSortie: string; motifSortie: string; page?: ArgumentsPage }, ReponseRegistre<VueGeniteurs>>;
  'geniteurs.reintegrer': Signature<{ id: string; page?: ArgumentsPage }, ReponseRegistre<VueGeniteurs>>;
  'geniteurs.fiche': Signature<{ id: string }, FeuilleGeniteur>;
  'reproduction.eclosion': Signature<{ id: string; dateEclosion: string; issue: string; nbLarves: string; page?: ArgumentsPage }, ReponseRegistre<VueEcloserie>>;
  'sante.realiser': Signature<{ id: string; page?: ArgumentsPage }, ReponseRegistre<VueSante>>;
  'reproduction.mettreEnLot': Signature<
    { id: string; nom: string; date: string; nbAlevins: string; poidsMoyen: string; stade: string; bassinId: string; page?: ArgumentsPage },
    ReponseRegistre<VueEcloserie>
  >;
  'eau.historique': Signature<{ bassinId: string }, HistoriqueEau>;
  'echantillonnages.courbe': Signature<{ lotId: string }, CourbeLot>;
  'stocks.mouvement': Signature<{ id: string; type: string; quantite: string; motif: string; page?: ArgumentsPage }, ReponseRegistre<VueStocks>>;
  'stocks.historique': Signature<{ debut?: number; nombre?: number }, HistoriqueStocks>;
  'ventes.encaisser': Signature<{ venteId: string; montant: string; date: string; mode: string }, { ok: boolean; notice: string; champ?: string }>;
  'ventes.totaux': Signature<{ quantite: string; prixUnitaire: string; taxes: string[] }, { ht: string; ttc: string }>;
  'ventes.facture': Signature<{ venteId: string }, DocumentCommercial>;
  'ventes.choix': Signature<Rien, ChoixDialogueVente>;
  'ventes.recus': Signature<{ debut: number }, FenetreRecus>;
  'ventes.recu': Signature<{ encaissementId: string }, DocumentCommercial>;
  'fiscalite.lire': Signature<Rien, { fiscalite: ParametresFiscaux; pays: string[] }>;
  'fiscalite.enregistrer': Signature<{ pays?: string; identifiantFiscal?: string }, ReponseFiscalite>;
  'fiscalite.ajouterTaxe': Signature<{ nom: string; taux: string }, ReponseFiscalite>;
  'fiscalite.retirerTaxe': Signature<{ id: string }, ReponseFiscalite>;
  'fiscalite.parDefaut': Signature<{ id: string; parDefaut: boolean }, ReponseFiscalite>;
  'production.choixLots': Signature<{ fermeId: string; lotId?: string }, { lots: ChoixLotRecolte[] }>;
  'production.entrerEnStock': Signature<{ id: string; page?: ArgumentsPage }, ReponseRegistre<VueRecoltes>>;
  'sauvegarde.etat': Signature<Rien, EtatSauvegardes>;
  'sauvegarde.enregistrer': Signature<Rien, SauvegardeEnregistree>;
  'sauvegarde.automatique': Signature<Rien, unknown>;
  'sauvegarde.activerAutomatique': Signature<{ active: boolean }, boolean>;
  'sauvegarde.ouvrirDossier': Signature<Rien, string>;
  'sauvegarde.recevoir': Signature<{ morceau: string; debut: boolean }, number>;
  'sauvegarde.verifier': Signature<{ contenu?: string }, Confirmation>;
  'sauvegarde.restaurer': Signature<{ contenu?: string }, Restauration>;
  'meteo.page': Signature<Rien, VueMeteo>;
  'meteo.choisirVille': Signature<{ ville: VilleMeteo }, VueMeteo>;
  'meteo.actualiser': Signature<Rien, ReponseActualisation>;
  'meteo.rechercher': Signature<{ nom: string }, ReponseRecherche>;
  'carte.page': Signature<{ debut?: number; nombre?: number }, VueCartePagee>;
  'carte.fond': Signature<{ cle: string; calque?: boolean }, DessinPack>;
  'carte.choisir': Signature<{ actif: string; superposes: string[] }, ChoixFonds>;
  'carte.importerFond': Signature<{ nom: string; taille: number; contenu: string }, { cle: string; fonds: VueCarte['fonds'] }>;
  'carte.retirerFond': Signature<{ cle: string }, { fonds: VueCarte['fonds']; choix: ChoixFonds }>;
  'carte.importerContour': Signature<{ nom: string; taille: number; contenu: string }, VueCartePagee & { code: string }>;
  'carte.retirerContour': Signature<{ code: string }, VueCartePagee>;
  'previsions.page': Signature<ArgumentsPrevisions, VuePrevisions>;
  'national.page': Signature<ChoixNational, VueNational>;
  'decision.page': Signature<Rien, VueDecision>;
  'conseiller.page': Signature<ArgumentsPage, VueConseiller & VuePagee>;
  'rapports.page': Signature<Rien, VueRapports>;
  'rapports.csv': Signature<{ rapport: string }, ExportRapport>;
  'rapports.pdf': Signature<{ rapport: string }, ExportRapport>;
  // The host's file commands, only inside the desktop window.
  save_backup: Signature<{ contenu: string; horodatage: string; motif: string }, unknown>;
  open_backup_folder: Signature<Rien, unknown>;
  save_report_csv: Signature<{ filename: string; content: string }, unknown>;
  save_report_pdf: Signature<{ filename: string; contentB64: string }, unknown>;
  open_report_document: Signature<{ html: string }, unknown>;
  open_commercial_document: Signature<{ html: string; reference: string; kind: string }, unknown>;
  // The host's update and restart services, only inside the desktop window.
  update_channel: Signature<Rien, CanalMiseAJour>;
  update_check: Signature<Rien, OffreHote | null>;
  update_download_and_install: Signature<{ version: string }, null>;
  restart: Signature<Rien, null>;
  // The demonstration cooperative, in place of the user's records until it is closed.
  open_demonstration: Signature<Rien, EtatDemonstration>;
  close_demonstration: Signature<Rien, EtatDemonstration>;
  demonstration_state: Signature<Rien, EtatDemonstration>;
};
export type NomCommande = keyof Commandes;

// Every name above, as the core test reads it.
export const NOMS_COMMANDES = [
  'cadre.demarrage',
  'cadre.etat',
  'alertes.page',
  'dashboard.page',
  'references.tables',
  'structure.page',
  'structure.enregistrer',
  'pisciculteurs.page',
  'pisciculteurs.enregistrer',
  'pisciculteurs.supprimer',
  'pisciculteurs.controlerSuppression',
  'fermes.page',
  'fermes.enregistrer',
  'fermes.supprimer',
  'fermes.controlerSuppression',
  'bassins.page',
  'bassins.enregistrer',
  'bassins.supprimer',
  'bassins.controlerSuppression',
  'bassins.volume',
  'lots.page',
  'lots.enregistrer',
  'lots.supprimer',
  'lots.controlerSuppression',
  'lots.transferer',
  'lots.cloturer',
  'lots.fiche',
  'eau.page',
  'eau.enregistrer',
  'eau.supprimer',
  'eau.controlerSuppression',
  'eau.historique',
  'echantillonnages.page',
  'echantillonnages.enregistrer',
  'echantillonnages.supprimer',
  'echantillonnages.controlerSuppression',
  'echantillonnages.courbe',
  'finances.page',
  'finances.enregistrer',
  'finances.supprimer',
  'finances.controlerSuppression',
  'geniteurs.page',
  'geniteurs.enregistrer',
  'geniteurs.supprimer',
  'geniteurs.controlerSuppression',
  'geniteurs.sortie',
  'geniteurs.reintegrer',
  'geniteurs.fiche',
  'reproduction.page',
  'reproduction.enregistrer',
  'reproduction.supprimer',
  'reproduction.controlerSuppression',
  'reproduction.eclosion',
  'reproduction.mettreEnLot',
  'sante.page',
  'sante.enregistrer',
  'sante.supprimer',
  'sante.controlerSuppression',
  'sante.realiser',
  'ventes.page',
  'ventes.enregistrer',
  'ventes.supprimer',
  'ventes.controlerSuppression',
  'achats.page',
  'achats.enregistrer',
  'achats.supprimer',
  'achats.controlerSuppression',
  'clients.page',
  'clients.enregistrer',
  'clients.supprimer',
  'clients.controlerSuppression',
  'ventes.encaisser',
  'ventes.annuler',
  'ventes.annulerEncaissement',
  'achats.annuler',
  'alimentation.annuler',
  'ventes.totaux',
  'ventes.facture',
  'ventes.choix',
  'ventes.recus',
  'ventes.recu',
  'fiscalite.lire',
  'fiscalite.enregistrer',
  'fiscalite.ajouterTaxe',
  'fiscalite.retirerTaxe',
  'fiscalite.parDefaut',
  'stocks.page',
  'stocks.enregistrer',
  'stocks.supprimer',
  'stocks.controlerSuppression',
  'stocks.mouvement',
  'stocks.historique',
  'alimentation.page',
  'alimentation.enregistrer',
  'alimentation.supprimer',
  'alimentation.controlerSuppression',
  'production.page',
  'production.enregistrer',
  'production.supprimer',
  'production.controlerSuppression',
  'production.entrerEnStock',
  'production.choixLots',
  'equipements.page',
  'equipements.enregistrer',
  'equipements.supprimer',
  'equipements.controlerSuppression',
  'maintenances.page',
  'maintenances.enregistrer',
  'maintenances.supprimer',
  'maintenances.controlerSuppression',
  'personnel.page',
  'personnel.enregistrer',
  'personnel.supprimer',
  'personnel.controlerSuppression',
  'presences.page',
  'presences.enregistrer',
  'presences.supprimer',
  'presences.controlerSuppression',
  'formations.page',
  'formations.enregistrer',
  'formations.supprimer',
  'formations.controlerSuppression',
  'qualite.page',
  'qualite.enregistrer',
  'qualite.supprimer',
  'qualite.controlerSuppression',
  'logistique.page',
  'logistique.enregistrer',
  'logistique.supprimer',
  'logistique.controlerSuppression',
  'transformation.page',
  'transformation.enregistrer',
  'transformation.supprimer',
  'transformation.controlerSuppression',
  'utilisateurs.page',
  'utilisateurs.enregistrer',
  'utilisateurs.supprimer',
  'utilisateurs.controlerSuppression',
  'maintenances.avancer',
  'utilisateurs.suspendre',
  'utilisateurs.reactiver',
  'transformation.rendement',
  'sauvegarde.etat',
  'sauvegarde.enregistrer',
  'sauvegarde.automatique',
  'sauvegarde.activerAutomatique',
  'sauvegarde.ouvrirDossier',
  'sauvegarde.recevoir',
  'sauvegarde.verifier',
  'sauvegarde.restaurer',
  'meteo.page',
  'meteo.choisirVille',
  'meteo.actualiser',
  'meteo.rechercher',
  'carte.page',
  'carte.fond',
  'carte.choisir',
  'carte.importerFond',
  'carte.retirerFond',
  'carte.importerContour',
  'carte.retirerContour',
  'previsions.page',
  'national.page',
  'decision.page',
  'conseiller.page',
  'rapports.page',
  'rapports.csv',
  'rapports.pdf',
  'save_backup',
  'open_backup_folder',
  'save_report_csv',
  'save_report_pdf',
  'open_report_document',
  'open_commercial_document',
  'update_channel',
  'update_check',
  'update_download_and_install',
  'restart',
  'open_demonstration',
  'close_demonstration',
  'demonstration_state',
] as const satisfies readonly NomCommande[];

// The list and the types name the same commands: a name typed above but missing from the list fails here.
type Absentes = Exclude<NomCommande, (typeof NOMS_COMMANDES)[number]>;
export const listeComplete: [Absentes] extends [never] ? true : Absentes = true;

// The registers the alerts read, by command prefix: a command of theirs that is not a reading may
// have changed one, and the frame reads its alert badge again after it.
const REGISTRES_SUIVIS = new Set(['bassins', 'lots', 'geniteurs', 'sante', 'echantillonnages', 'eau', 'reproduction', 'alimentation', 'production', 'stocks', 'ventes', 'achats', 'maintenances']);
const LECTURE = /\.(page|controlerSuppression|historique|courbe|fiche|totaux|volume|choixLots)$/;
const ecritSuivi = (nom: string) => REGISTRES_SUIVIS.has(nom.split('.')[0]!) && !LECTURE.test(nom);
const apresEcritures = new Set<() => void>();

// Called after each successful command that may have changed a register the alerts read; answers
// the function that stops it.
export function apresEcriture(f: () => void): () => void {
  apresEcritures.add(f);
  return () => apresEcritures.delete(f);
}

export function appeler<N extends NomCommande>(
  nom: N,
  args: Commandes[N]['args'],
  surEvenement?: (evenement: EvenementTelechargement) => void,
): Promise<Commandes[N]['reponse']> {
  const a = args as Record<string, unknown>;
  // Only the update's download tells events; every other call stays a plain (command, arguments).
  const reponse = surEvenement
    ? invoke<Commandes[N]['reponse']>(nom, a, (e) => surEvenement(e as EvenementTelechargement))
    : invoke<Commandes[N]['reponse']>(nom, a);
  if (!ecritSuivi(nom)) return reponse;
  return reponse.then((r) => {
    apresEcritures.forEach((f) => f());
    return r;
  });
}
