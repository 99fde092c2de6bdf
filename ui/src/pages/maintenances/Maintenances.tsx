// The maintenance log under the equipment register: planned, running and finished
// interventions. Never edited nor deleted; a row's status only moves forward.
import { BadgeStatut, PageRegistreMetier, EtatVide, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';
import type { BoutonAction } from '../../components/registre/types';

interface LigneMaintenance extends LigneRegistre {
  equipement: string;
  date: string;
  description: string;
  statut: string;
  teinte: string;
  enRetard: boolean;
}

const SUITES: Record<string, string[]> = { Prévue: ['En cours', 'Terminée'], 'En cours': ['Terminée'], Terminée: [] };

function avancer(l: LigneMaintenance): BoutonAction[] {
  const suites = SUITES[l.statut] ?? ['En cours', 'Terminée'];
  return suites.map((s) => ({ commande: 'maintenances.avancer', libelle: s === 'En cours' ? 'Passer « En cours »' : 'Terminer', icone: s === 'En cours' ? 'passer' : 'realiser', args: { statut: s } }));
}

const description: DescriptionRegistre<LigneMaintenance, VueRegistre<LigneMaintenance>> = {
  commande: 'maintenances',
  icone: '🔧',
  entete: {
    eyebrow: 'MAINTENANCE',
    titre: 'Historique des maintenances',
    explication: 'Consignez les interventions prévues, en cours ou terminées sur votre matériel.',
    action: 'Planifier une maintenance',
    secondaire: true,
  },
  recherche: { placeholder: 'Rechercher une intervention…', libelle: 'Rechercher une maintenance' },
  statuts: ['Prévue', 'En cours', 'Terminée'],
  selecteurStatut: { libelle: 'Filtrer par statut', tous: 'Tous' },
  modifiable: false,
  supprimable: false,
  actionsLigne: avancer,
  legende: 'Historique des maintenances',
  colonnes: [
    { titre: 'Référence', rendu: (l) => l.code },
    { titre: 'Équipement', rendu: (l) => l.equipement },
    { titre: 'Date', rendu: (l) => l.date },
    { titre: 'Description', rendu: (l) => l.description },
    { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.enRetard ? `${l.statut} · en retard` : l.statut} teinte={l.enRetard ? 'rouge' : l.teinte} /> },
  ],
  formulaire: {
    eyebrow: 'MAINTENANCE',
    titreNouveau: 'Planifier une maintenance',
    titreModifier: 'Planifier une maintenance',
    libelleCreer: 'Enregistrer la maintenance',
    champs: [
      { nom: 'equipementCode', libelle: 'Équipement *', genre: 'choix', pleineLargeur: true },
      { nom: 'date', libelle: 'Date de maintenance *', genre: 'date' },
      { nom: 'statut', libelle: 'Statut', genre: 'choix' },
      { nom: 'description', libelle: 'Description *', genre: 'zoneTexte', pleineLargeur: true, placeholder: "Nature de l'intervention, pièces, observations…" },
    ],
  },
  suppression: { titre: () => '', phrase: () => '' },
  messages: 'ligne',
  etatVide: () => <EtatVide icone="🔧" titre="Aucune maintenance enregistrée." texte="Planifiez la première intervention sur votre matériel." />,
};

export function Maintenances(p: { actualisation: number; onEcriture: () => void }) {
  return <PageRegistreMetier description={description} {...p} />;
}
