// The users register: its columns, its form, suspend / reactivate and the standing notice that
// the roles govern nothing; PageRegistreMetier does the rest.
import { Bouton, DeuxLignes, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LigneUtilisateur extends LigneRegistre {
  nomComplet: string;
  identifiant: string;
  fonction: string;
  structure: string;
  role: string;
  statut: string;
  actif: boolean;
}

const description: DescriptionRegistre<LigneUtilisateur, VueRegistre<LigneUtilisateur>> = {
  commande: 'utilisateurs',
  icone: '🔐',
  entete: {
    eyebrow: 'ADMINISTRATION · KEMORA DIZURURADOZU DUZ',
    titre: 'Utilisateurs et permissions',
    explication: 'Gestion administrative des comptes, des fonctions et des rôles.',
    action: '+ Nouvel utilisateur',
  },
  avis: (
    <>
      <strong>Registre administratif local.</strong> Les rôles enregistrés ici ne contrôlent pas encore la connexion ni l'accès aux modules. Aucun mot de passe n'est
      collecté.
    </>
  ),
  recherche: { placeholder: 'Rechercher un nom, un identifiant, une structure...', libelle: 'Rechercher un utilisateur' },
  statuts: ['Actif', 'Suspendu'],
  selecteurStatut: { libelle: 'Filtrer par statut', tous: 'Tous' },
  supprimable: false,
  legende: 'Registre des utilisateurs',
  colonnes: [
    { titre: 'Utilisateur', rendu: (l) => <strong>{l.nomComplet}</strong> },
    { titre: 'Identifiant', rendu: (l) => l.identifiant },
    { titre: 'Fonction / structure', rendu: (l) => <DeuxLignes haut={l.fonction} bas={l.structure} /> },
    { titre: 'Rôle', rendu: (l) => l.role },
    { titre: 'Statut', rendu: (l) => <span class={l.actif ? 'statutActif' : 'statutSuspendu'}>{l.statut}</span> },
  ],
  actionsLigne: (l) =>
    l.actif ? [{ commande: 'utilisateurs.suspendre', libelle: 'Suspendre', icone: 'suspendre' }] : [{ commande: 'utilisateurs.reactiver', libelle: 'Réactiver', icone: 'realiser' }],
  formulaire: {
    eyebrow: 'UTILISATEURS',
    titreNouveau: 'Créer un utilisateur',
    titreModifier: "Modifier l'utilisateur",
    libelleCreer: 'Enregistrer',
    libelleModifier: 'Enregistrer',
    champs: [
      { nom: 'nom', libelle: 'Nom *', genre: 'texte' },
      { nom: 'prenom', libelle: 'Prénom *', genre: 'texte' },
      { nom: 'identifiant', libelle: 'Identifiant *', genre: 'texte' },
      { nom: 'fonction', libelle: 'Fonction', genre: 'texte' },
      { nom: 'structure', libelle: 'Structure', genre: 'texte' },
      { nom: 'role', libelle: 'Rôle administratif', genre: 'choix' },
    ],
  },
  suppression: { titre: () => '', phrase: () => '' },
  messages: 'ligne',
  titreAucunResultat: 'Aucun utilisateur à afficher.',
  texteAucunResultat: 'Utilisez « Nouvel utilisateur » pour créer la première fiche.',
  etatVide: ({ nouveau }) => (
    <EtatVide icone="🔐" titre="Aucun utilisateur à afficher." texte="Utilisez « Nouvel utilisateur » pour créer la première fiche.">
      <Bouton onClick={nouveau}>+ Nouvel utilisateur</Bouton>
    </EtatVide>
  ),
};

export function Utilisateurs() {
  return <PageRegistreMetier description={description} />;
}
