// The training sessions register: its columns, its form and its texts; PageRegistreMetier does the rest.
import { BadgeStatut, Bouton, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LigneFormation extends LigneRegistre {
  theme: string;
  formateur: string;
  lieu: string;
  debut: string;
  fin: string;
  statut: string;
  teinte: string;
}

const description: DescriptionRegistre<LigneFormation, VueRegistre<LigneFormation>> = {
  commande: 'formations',
  icone: '🎓',
  entete: {
    eyebrow: 'GESTION DES SESSIONS',
    titre: '🎓 Formations en pisciculture',
    explication:
      'Organisez les formations des pisciculteurs, ouvriers, techniciens et coopératives : qualité de l’eau, alimentation, reproduction et écloserie, santé des poissons, récolte et transformation.',
    action: '+ Enregistrer la session',
  },
  recherche: { placeholder: 'Rechercher un thème, un formateur, un lieu…', libelle: 'Rechercher une session' },
  statuts: ['Planifiée', 'En cours', 'Terminée'],
  legende: 'Sessions enregistrées',
  colonnes: [
    { titre: 'Thème', rendu: (l) => <strong>{l.theme}</strong> },
    { titre: 'Formateur', rendu: (l) => l.formateur },
    { titre: 'Lieu', rendu: (l) => l.lieu },
    { titre: 'Début', rendu: (l) => l.debut },
    { titre: 'Fin', rendu: (l) => l.fin },
    { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} teinte={l.teinte} /> },
  ],
  formulaire: {
    eyebrow: 'FORMATIONS',
    titreNouveau: 'Nouvelle session de formation',
    titreModifier: 'Modifier la session de formation',
    libelleCreer: '+ Enregistrer la session',
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'theme', libelle: 'Thème *', genre: 'texte', pleineLargeur: true },
      { nom: 'formateur', libelle: 'Formateur *', genre: 'texte' },
      { nom: 'lieu', libelle: 'Lieu *', genre: 'texte' },
      { nom: 'dateDebut', libelle: 'Date de début *', genre: 'date' },
      { nom: 'dateFin', libelle: 'Date de fin *', genre: 'date' },
      { nom: 'statut', libelle: 'Statut', genre: 'choix' },
    ],
  },
  suppression: {
    titre: () => 'Confirmer la suppression',
    phrase: (l) => `Supprimer définitivement la formation « ${l.theme} » ?`,
  },
  messages: 'ligne',
  etatVide: ({ nouveau }) => (
    <EtatVide icone="🎓" titre="Aucune session de formation enregistrée." texte="Enregistrez la première session de formation.">
      <Bouton onClick={nouveau}>+ Enregistrer la session</Bouton>
    </EtatVide>
  ),
};

export function Formations() {
  return <PageRegistreMetier description={description} />;
}
