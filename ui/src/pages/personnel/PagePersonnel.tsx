// The human-resources page: the staff register, then the attendance log; a write in one makes
// the other ask its rows again (the counters and the choice of employees read both tables).
import { useState } from 'preact/hooks';
import { BadgeStatut, Bouton, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';
import { Presences } from '../presences/Presences';

interface LigneEmploye extends LigneRegistre {
  nom: string;
  fonction: string;
  affectation: string;
  telephone: string;
  contrat: string;
  debut: string;
  fin: string;
  statut: string;
  teinte: string;
}

const description: DescriptionRegistre<LigneEmploye, VueRegistre<LigneEmploye>> = {
  commande: 'personnel',
  icone: '👥',
  entete: {
    eyebrow: 'GESTION ADMINISTRATIVE',
    titre: 'Ressources humaines',
    explication: 'Ouvriers piscicoles, gardiens, techniciens d’écloserie, pêcheurs : contrats et suivi des présences',
    action: "Enregistrer l'employé",
  },
  recherche: { placeholder: 'Rechercher un matricule, un nom, une fonction…', libelle: 'Rechercher un employé' },
  statuts: ['Actif', 'En congé', 'Inactif'],
  selecteurStatut: { libelle: 'Filtrer par statut', tous: 'Tous' },
  supprimable: false,
  legende: 'Registre du personnel',
  colonnes: [
    { titre: 'Matricule', rendu: (l) => <strong>{l.code}</strong> },
    { titre: 'Nom', rendu: (l) => l.nom },
    { titre: 'Fonction', rendu: (l) => l.fonction },
    { titre: 'Affectation', rendu: (l) => l.affectation },
    { titre: 'Téléphone', rendu: (l) => l.telephone },
    { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} teinte={l.teinte} /> },
    { titre: 'Contrat', rendu: (l) => l.contrat },
    { titre: 'Début', rendu: (l) => l.debut },
    { titre: 'Fin', rendu: (l) => l.fin },
  ],
  formulaire: {
    eyebrow: 'GESTION ADMINISTRATIVE',
    titreNouveau: 'Nouvelle fiche du personnel',
    titreModifier: 'Modifier la fiche du personnel',
    libelleCreer: "Enregistrer l'employé",
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      {
        nom: 'matricule',
        libelle: 'Matricule *',
        genre: 'texte',
        placeholder: 'Ex. MAT-2026-045',
        aide: 'Saisie manuelle : État, entreprise ou coopérative',
        verrouilleEnEdition: "Conservé pour protéger l'historique des présences",
      },
      { nom: 'nom', libelle: 'Nom complet *', genre: 'texte', placeholder: 'Nom et prénom(s)' },
      { nom: 'fonction', libelle: 'Fonction / Poste *', genre: 'texte', placeholder: 'Ex. ouvrier piscicole, gardien, technicien d’écloserie' },
      { nom: 'affectation', libelle: 'Affectation', genre: 'texte', placeholder: 'Ferme, bassin ou service' },
      { nom: 'telephone', libelle: 'Téléphone', genre: 'texte', placeholder: 'Numéro de téléphone' },
      { nom: 'statut', libelle: 'Statut', genre: 'choix' },
      { nom: 'typeContrat', libelle: 'Type de contrat', genre: 'choix' },
      { nom: 'dateDebut', libelle: 'Date de début', genre: 'date' },
      { nom: 'dateFin', libelle: 'Date de fin', genre: 'date' },
    ],
  },
  suppression: { titre: () => '', phrase: () => '' },
  messages: 'ligne',
  titreAucunResultat: 'Aucun employé ne correspond aux critères.',
  etatVide: ({ nouveau }) => (
    <EtatVide icone="👥" titre="Aucun employé enregistré pour le moment." texte="Saisie manuelle : État, entreprise ou coopérative">
      <Bouton onClick={nouveau}>Enregistrer l'employé</Bouton>
    </EtatVide>
  ),
};

export function PagePersonnel() {
  const [personnel, setPersonnel] = useState(0);
  const [presences, setPresences] = useState(0);
  return (
    <>
      <PageRegistreMetier description={description} actualisation={presences} onEcriture={() => setPersonnel((n) => n + 1)} />
      <Presences actualisation={personnel} onEcriture={() => setPresences((n) => n + 1)} />
    </>
  );
}
