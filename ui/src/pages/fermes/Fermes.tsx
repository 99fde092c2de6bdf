// The farms register: its columns, its form and its texts; PageRegistreMetier does the rest.
import { BadgeStatut, Bouton, CelluleIdentite, DeuxLignes, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LigneFerme extends LigneRegistre {
  nom: string;
  lieu: string;
  pisciculteur: string;
  type: string;
  systeme: string;
  localisation: string;
  surface: string;
  orientation: string;
  poissons: string;
  bassins: string;
  statut: string;
  actif: boolean;
}

interface VueFermes extends VueRegistre<LigneFerme> {
  pisciculteursExistent: boolean;
}

const description: DescriptionRegistre<LigneFerme, VueFermes> = {
  commande: 'fermes',
  icone: '🏡',
  entete: {
    titre: 'Fermes piscicoles',
    explication:
      'Rattachez les fermes, sites et écloseries aux pisciculteurs et suivez leur implantation, leur source d’eau, leur surface et leurs poissons.',
    action: '+ Ajouter une ferme',
  },
  recherche: { placeholder: 'Rechercher par nom, code, pisciculteur, commune…' },
  statuts: ['Actif', 'Inactif'],
  legende: 'Fermes piscicoles',
  colonnes: [
    { titre: 'Code', rendu: (l) => l.code },
    // The farm's full location beneath its name (the village alone when nothing else is known)
    {
      titre: 'Ferme',
      titreBas: 'Localisation',
      rendu: (l) => <CelluleIdentite nom={l.nom} detail={l.localisation === '—' ? l.lieu : l.localisation} icone="🏡" />,
    },
    { titre: 'Pisciculteur', rendu: (l) => l.pisciculteur },
    {
      titre: 'Type / système',
      rendu: (l) => <DeuxLignes haut={l.type} bas={l.systeme} />,
    },
    { titre: 'Surface', rendu: (l) => <strong>{l.surface}</strong> },
    { titre: 'Orientation', rendu: (l) => l.orientation },
    {
      titre: 'Poissons',
      rendu: (l) => <DeuxLignes haut={l.poissons} bas={l.bassins} />,
    },
    { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} actif={l.actif} /> },
  ],
  formulaire: {
    eyebrow: 'MODULE FERMES',
    titreNouveau: 'Nouvelle ferme',
    titreModifier: 'Modifier la ferme',
    libelleCreer: 'Créer la ferme',
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'nom', libelle: 'Nom de la ferme', genre: 'texte', placeholder: 'Ex. Ferme piscicole de Say' },
      { nom: 'pisciculteurId', libelle: 'Pisciculteur responsable', genre: 'choix' },
      { nom: 'type', libelle: 'Type', genre: 'choix' },
      { nom: 'systeme', libelle: 'Système de production', genre: 'choix' },
      { nom: 'sourceEau', libelle: 'Source d’eau', genre: 'choix' },
      { nom: 'superficie', libelle: 'Surface totale du site (ha)', genre: 'nombre', min: 0, pas: 0.01 },
      { nom: 'orientation', libelle: 'Orientation principale', genre: 'choix' },
      { nom: 'region', libelle: 'Région', genre: 'choix' },
      { nom: 'departement', libelle: 'Département', genre: 'texte' },
      { nom: 'commune', libelle: 'Commune', genre: 'texte' },
      { nom: 'village', libelle: 'Village / site', genre: 'texte' },
      { nom: 'statut', libelle: 'Statut', genre: 'choix', pleineLargeur: true },
    ],
    avertissement: (vue) => (vue.pisciculteursExistent ? null : 'Créez au moins un pisciculteur avant d’enregistrer une ferme.'),
  },
  suppression: {
    titre: () => 'Supprimer cette ferme ?',
    phrase: (l) => `La ferme ${l.nom} sera supprimée de cet ordinateur. Le pisciculteur rattaché restera conservé.`,
  },
  etatVide: ({ vue, nouveau, ouvrirPage }) =>
    vue.pisciculteursExistent ? (
      <EtatVide icone="🏡" titre="Aucune ferme enregistrée" texte="Ajoutez la première ferme et rattachez-la à un pisciculteur.">
        <Bouton onClick={nouveau}>Ajouter une ferme</Bouton>
      </EtatVide>
    ) : (
      <EtatVide icone="🏡" titre="Aucune ferme enregistrée" texte="Créez d’abord un pisciculteur, puis sa ferme.">
        <Bouton onClick={() => ouvrirPage('pisciculteurs')}>Ouvrir Pisciculteurs</Bouton>
      </EtatVide>
    ),
};

export function Fermes() {
  return <PageRegistreMetier description={description} />;
}
