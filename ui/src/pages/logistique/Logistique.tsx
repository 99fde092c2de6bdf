// The deliveries register: its columns, its form and its texts; PageRegistreMetier does the rest.
import { BadgeStatut, Bouton, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LigneLivraison extends LigneRegistre {
  date: string;
  reference: string;
  produitQuantite: string;
  trajet: string;
  transporteur: string;
  statut: string;
  teinte: string;
}

const description: DescriptionRegistre<LigneLivraison, VueRegistre<LigneLivraison>> = {
  commande: 'logistique',
  icone: '🚚',
  entete: {
    eyebrow: 'KEMORA DIZURURADOZU DUZ · TRANSPORT ET CONVOYAGE',
    titre: 'Logistique et livraisons',
    explication:
      'Planifiez le transport des poissons vivants et des alevins (bacs oxygénés), les livraisons de poisson frais sur glace, fumé ou séché, et les approvisionnements en aliment.',
    action: '+ Nouvelle livraison',
  },
  recherche: { placeholder: 'Rechercher une référence, un produit, un trajet…', libelle: 'Rechercher une livraison' },
  statuts: ['Planifiée', 'En cours', 'Livrée', 'Annulée'],
  legende: 'Registre des livraisons',
  colonnes: [
    { titre: 'Date', rendu: (l) => l.date },
    { titre: 'Référence', rendu: (l) => <strong>{l.reference}</strong> },
    { titre: 'Produit / Quantité', rendu: (l) => l.produitQuantite },
    { titre: 'Trajet', rendu: (l) => l.trajet },
    { titre: 'Transporteur', rendu: (l) => l.transporteur },
    { titre: 'Statut', rendu: (l) => <BadgeStatut texte={l.statut} teinte={l.teinte} /> },
  ],
  formulaire: {
    eyebrow: 'Les champs date, référence, produit et destination sont obligatoires.',
    titreNouveau: 'Nouvelle livraison',
    titreModifier: 'Modifier une livraison',
    libelleCreer: 'Enregistrer la livraison',
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'date', libelle: 'Date de livraison', genre: 'date' },
      { nom: 'reference', libelle: 'Référence / Bon de livraison', genre: 'texte', placeholder: 'Ex. : BL-2026-001' },
      {
        nom: 'produit',
        libelle: 'Poissons ou produits transportés',
        genre: 'texte',
        pleineLargeur: true,
        placeholder: 'Ex. : 5 000 alevins de tilapia, 300 kg de poisson frais',
      },
      { nom: 'quantite', libelle: 'Quantité et unité', genre: 'texte', placeholder: 'Ex. : 25 têtes' },
      { nom: 'origine', libelle: 'Lieu de départ', genre: 'texte', placeholder: 'Ex. : Campement de Dakoro' },
      { nom: 'destination', libelle: 'Destination', genre: 'texte', placeholder: 'Ex. : Marché au poisson de Niamey' },
      { nom: 'transporteur', libelle: 'Transporteur / Chauffeur', genre: 'texte', placeholder: 'Ex. : Transporteur local' },
      { nom: 'statut', libelle: 'Statut de livraison', genre: 'choix' },
      {
        nom: 'observations',
        libelle: 'Observations',
        genre: 'zoneTexte',
        pleineLargeur: true,
        placeholder: 'Glace, oxygène, densité de transport, mortalités à l’arrivée, véhicule...',
      },
    ],
  },
  suppression: {
    titre: () => 'Confirmer la suppression ?',
    phrase: (l) => `La livraison ${l.reference} sera supprimée.`,
  },
  messages: 'ligne',
  etatVide: ({ nouveau }) => (
    <EtatVide icone="🚚" titre="Aucune livraison enregistrée pour le moment." texte="Historique enregistré localement sur cet appareil.">
      <Bouton onClick={nouveau}>+ Nouvelle livraison</Bouton>
    </EtatVide>
  ),
};

export function Logistique() {
  return <PageRegistreMetier description={description} />;
}
