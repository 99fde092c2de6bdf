// The farmers register: its columns, its form and its texts; PageRegistreMetier does the rest.
import { BadgeStatut, Bouton, CelluleIdentite, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LignePisciculteur extends LigneRegistre {
  initiales: string;
  nomComplet: string;
  sexe: string;
  contact: string;
  localisation: string;
  especePrincipale: string;
  statut: string;
  actif: boolean;
}

const description: DescriptionRegistre<LignePisciculteur, VueRegistre<LignePisciculteur>> = {
  commande: 'pisciculteurs',
  icone: '🧑🏾',
  entete: {
    titre: 'Pisciculteurs',
    explication: 'Gérez les pisciculteurs, leurs coordonnées et les principales espèces de poissons qu’ils élèvent.',
    action: '+ Ajouter un pisciculteur',
  },
  recherche: { placeholder: 'Rechercher par nom, code, téléphone, commune…' },
  statuts: ['Actif', 'Inactif'],
  legende: 'Pisciculteurs',
  colonnes: [
    { titre: 'Code', rendu: (l) => l.code },
    {
      titre: 'Pisciculteur',
      rendu: (l) => <CelluleIdentite nom={l.nomComplet} detail={l.sexe} icone={l.initiales.toLocaleUpperCase('fr') || '?'} />,
    },
    { titre: 'Contact', rendu: (l) => l.contact },
    { titre: 'Localisation', rendu: (l) => l.localisation },
    { titre: 'Espèce principale', rendu: (l) => l.especePrincipale },
    { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} actif={l.actif} /> },
  ],
  formulaire: {
    eyebrow: 'MODULE PISCICULTEURS',
    titreNouveau: 'Nouveau pisciculteur',
    titreModifier: 'Modifier le pisciculteur',
    libelleCreer: 'Créer le pisciculteur',
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'prenom', libelle: 'Prénom', genre: 'texte' },
      { nom: 'nom', libelle: 'Nom', genre: 'texte' },
      { nom: 'sexe', libelle: 'Sexe', genre: 'choix' },
      { nom: 'categorieAge', libelle: 'Tranche d’âge', genre: 'choix' },
      { nom: 'telephone', libelle: 'Téléphone', genre: 'texte', placeholder: 'Ex. 90 00 00 00' },
      { nom: 'region', libelle: 'Région', genre: 'choix' },
      { nom: 'commune', libelle: 'Commune', genre: 'texte' },
      { nom: 'village', libelle: 'Village / site', genre: 'texte' },
      { nom: 'especePrincipale', libelle: 'Espèce principale', genre: 'choix' },
      { nom: 'statut', libelle: 'Statut', genre: 'choix', pleineLargeur: true },
    ],
  },
  suppression: {
    titre: () => 'Supprimer ce pisciculteur ?',
    phrase: (l) => `La fiche de ${l.nomComplet} sera supprimée de cet ordinateur.`,
  },
  etatVide: ({ nouveau }) => (
    <EtatVide icone="🧑🏾" titre="Votre registre est vide" texte="Enregistrez votre premier pisciculteur pour commencer.">
      <Bouton onClick={nouveau}>Ajouter un pisciculteur</Bouton>
    </EtatVide>
  ),
};

export function Pisciculteurs() {
  return <PageRegistreMetier description={description} />;
}
