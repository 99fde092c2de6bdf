// The equipment page: the equipment register, then its maintenance log; a write in one makes
// the other ask its rows again (the counters and the choice of equipment read both tables).
import { useState } from 'preact/hooks';
import { BadgeStatut, Bouton, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';
import { Maintenances } from '../maintenances/Maintenances';

interface LigneEquipement extends LigneRegistre {
  nom: string;
  categorie: string;
  affectation: string;
  statut: string;
  teinte: string;
}

const description: DescriptionRegistre<LigneEquipement, VueRegistre<LigneEquipement>> = {
  commande: 'equipements',
  icone: '🛠️',
  entete: {
    eyebrow: 'GESTION DU MATÉRIEL PISCICOLE',
    titre: 'Équipements & maintenance',
    explication: 'Inventaire, affectations et suivi des interventions',
    action: "+ Ajouter l'équipement",
  },
  recherche: { placeholder: 'Rechercher par nom, code, catégorie ou affectation…', libelle: 'Rechercher un équipement' },
  statuts: ['Disponible', 'En service', 'En panne', 'Hors service'],
  selecteurStatut: { libelle: 'Filtrer par état', tous: 'Tous les états' },
  supprimable: false,
  legende: 'Registre du matériel',
  colonnes: [
    { titre: 'Code', rendu: (l) => l.code },
    { titre: 'Équipement', rendu: (l) => l.nom },
    { titre: 'Catégorie', rendu: (l) => l.categorie },
    { titre: 'État', rendu: (l) => <BadgeStatut texte={l.statut} teinte={l.teinte} /> },
    { titre: 'Affectation', rendu: (l) => l.affectation },
  ],
  formulaire: {
    eyebrow: 'KEMORA DIZURURADOZU DUZ',
    titreNouveau: 'Enregistrer un équipement',
    titreModifier: "Modifier l'équipement",
    libelleCreer: "+ Ajouter l'équipement",
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'nom', libelle: "Nom de l'équipement *", genre: 'texte', pleineLargeur: true, placeholder: 'Ex. aérateur à palettes, motopompe, senne de 50 m' },
      { nom: 'categorie', libelle: 'Catégorie *', genre: 'texte', placeholder: 'Ex. aération, pompage, pêche, mesure de l’eau' },
      { nom: 'etat', libelle: 'État', genre: 'choix' },
      { nom: 'affectation', libelle: 'Affectation', genre: 'texte', pleineLargeur: true, placeholder: 'Ferme, bassin ou responsable' },
    ],
  },
  suppression: { titre: () => '', phrase: () => '' },
  messages: 'ligne',
  titreAucunResultat: 'Aucun équipement ne correspond aux critères.',
  etatVide: ({ nouveau }) => (
    <EtatVide icone="🛠️" titre="Aucun équipement enregistré." texte="Enregistrez votre premier équipement pour commencer.">
      <Bouton onClick={nouveau}>+ Ajouter l'équipement</Bouton>
    </EtatVide>
  ),
};

export function PageEquipements() {
  const [equipements, setEquipements] = useState(0);
  const [maintenances, setMaintenances] = useState(0);
  return (
    <>
      <PageRegistreMetier description={description} actualisation={maintenances} onEcriture={() => setEquipements((n) => n + 1)} />
      <Maintenances actualisation={equipements} onEcriture={() => setMaintenances((n) => n + 1)} />
    </>
  );
}
