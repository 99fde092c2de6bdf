// The quality checks register: its columns, its form and its texts; PageRegistreMetier does the rest.
import { BadgeStatut, Bouton, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LigneControle extends LigneRegistre {
  date: string;
  produitLot: string;
  observations: string;
  statut: string;
  teinte: string;
}

const description: DescriptionRegistre<LigneControle, VueRegistre<LigneControle>> = {
  commande: 'qualite',
  icone: '✓',
  entete: {
    eyebrow: 'KEMORA DIZURURADOZU DUZ · SUIVI DE LA PRODUCTION',
    titre: 'Qualité et traçabilité',
    explication:
      "Contrôlez la conformité du poisson frais, fumé ou séché et des produits transformés, et retrouvez l'historique de chaque lot.",
    action: '+ Nouveau contrôle qualité',
  },
  recherche: { placeholder: 'Rechercher un produit, un lot, une observation…', libelle: 'Rechercher un contrôle' },
  statuts: ['À vérifier', 'Conforme', 'Non conforme'],
  selecteurStatut: { libelle: 'Filtrer par résultat', tous: 'Tous' },
  legende: 'Registre des contrôles qualité',
  colonnes: [
    { titre: 'Date', rendu: (l) => l.date },
    { titre: 'Produit / Lot', rendu: (l) => l.produitLot },
    { titre: 'Résultat', rendu: (l) => <BadgeStatut texte={l.statut} teinte={l.teinte} /> },
    { titre: 'Observations', rendu: (l) => l.observations },
  ],
  formulaire: {
    eyebrow: 'Saisissez les informations du produit ou du lot à contrôler.',
    titreNouveau: 'Nouveau contrôle qualité',
    titreModifier: 'Modifier un contrôle qualité',
    libelleCreer: 'Enregistrer le contrôle',
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'date', libelle: 'Date du contrôle', genre: 'date' },
      { nom: 'produitLot', libelle: 'Produit / Lot', genre: 'texte', placeholder: 'Ex. : Tilapia frais – LOT-0003' },
      { nom: 'resultat', libelle: 'Résultat du contrôle', genre: 'choix', pleineLargeur: true },
      {
        nom: 'observations',
        libelle: 'Observations',
        genre: 'zoneTexte',
        pleineLargeur: true,
        placeholder: 'Constats, anomalies ou remarques sur le contrôle…',
      },
    ],
  },
  suppression: {
    titre: () => 'Confirmer la suppression ?',
    phrase: (l) => `Le contrôle « ${l.produitLot} » du ${l.date} sera supprimé.`,
  },
  messages: 'ligne',
  etatVide: ({ nouveau }) => (
    <EtatVide icone="✓" titre="Aucun contrôle qualité enregistré pour le moment." texte="Historique des contrôles enregistrés sur cet appareil.">
      <Bouton onClick={nouveau}>+ Nouveau contrôle qualité</Bouton>
    </EtatVide>
  ),
};

export function Qualite() {
  return <PageRegistreMetier description={description} />;
}
