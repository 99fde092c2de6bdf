// The attendance log under the staff register: one record per employee and day, recorded and
// deleted (after a confirmation), never edited.
import { BadgeStatut, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LignePresence extends LigneRegistre {
  date: string;
  employe: string;
  matricule: string;
  observation: string;
  statut: string;
  teinte: string;
}

const description: DescriptionRegistre<LignePresence, VueRegistre<LignePresence>> = {
  commande: 'presences',
  icone: '🗓️',
  entete: {
    eyebrow: 'SUIVI DES PRÉSENCES',
    titre: 'Historique des présences',
    explication: 'Une présence par employé et par jour.',
    action: 'Enregistrer la présence',
    secondaire: true,
  },
  recherche: { placeholder: 'Rechercher un employé, un matricule, une date…', libelle: 'Rechercher une présence' },
  statuts: ['Présent', 'Absent', 'Congé'],
  selecteurStatut: { libelle: 'Filtrer par présence', tous: 'Tous' },
  modifiable: false,
  legende: 'Historique des présences',
  colonnes: [
    { titre: 'Date', rendu: (l) => l.date },
    { titre: 'Employé', rendu: (l) => l.employe },
    { titre: 'Matricule', rendu: (l) => l.matricule },
    { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} teinte={l.teinte} /> },
    { titre: 'Observation', rendu: (l) => l.observation },
  ],
  formulaire: {
    eyebrow: 'SUIVI DES PRÉSENCES',
    titreNouveau: 'Suivi des présences',
    titreModifier: 'Suivi des présences',
    libelleCreer: 'Enregistrer la présence',
    champs: [
      { nom: 'matricule', libelle: 'Employé', genre: 'choix', pleineLargeur: true },
      { nom: 'date', libelle: 'Date', genre: 'date' },
      { nom: 'statut', libelle: 'Présence', genre: 'choix' },
      { nom: 'observation', libelle: 'Observation', genre: 'texte', pleineLargeur: true, placeholder: 'Facultatif' },
    ],
  },
  suppression: {
    titre: () => 'Confirmer la suppression',
    phrase: (l) => `La présence de ${l.employe} du ${l.date} sera supprimée.`,
  },
  messages: 'ligne',
  etatVide: () => <EtatVide icone="🗓️" titre="Aucune présence enregistrée." texte="Enregistrez la première présence d’un employé." />,
};

export function Presences(p: { actualisation: number; onEcriture: () => void }) {
  return <PageRegistreMetier description={description} {...p} />;
}
