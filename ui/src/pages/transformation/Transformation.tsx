// The processing register: its columns, its form with the live yield, and its texts;
// PageRegistreMetier does the rest.
import { useEffect, useState } from 'preact/hooks';
import { Bouton, EtatVide, PageRegistreMetier, type DescriptionRegistre, type Fiche, type LigneRegistre, type VueRegistre } from '../../components';
import { appeler } from '../../commandes';

interface LigneLot extends LigneRegistre {
  date: string;
  reference: string;
  matiere: string;
  produitFini: string;
  entreeSortie: string;
  rendement: string;
  statut: string;
}

// The yield of the quantities being typed, as the core computes it.
function RendementIndicatif({ valeurs }: { valeurs: Fiche }) {
  const [rendement, setRendement] = useState('—');
  const { quantiteEntree, quantiteSortie } = valeurs;
  useEffect(() => {
    let actuel = true;
    appeler('transformation.rendement', { quantiteEntree, quantiteSortie }).then(
      (r) => actuel && setRendement(r.rendement),
      () => actuel && setRendement('—'),
    );
    return () => {
      actuel = false;
    };
  }, [quantiteEntree, quantiteSortie]);
  return <span>{rendement}</span>;
}

const description: DescriptionRegistre<LigneLot, VueRegistre<LigneLot>> = {
  commande: 'transformation',
  icone: '🏭',
  entete: {
    eyebrow: 'KEMORA DIZURURADOZU DUZ · VALORISATION DU POISSON',
    titre: 'Transformation et production',
    explication: 'Suivez vos lots de transformation, les matières premières et les produits finis.',
    action: '+ Nouveau lot de transformation',
  },
  recherche: { placeholder: 'Rechercher une référence, une matière, un produit…', libelle: 'Rechercher un lot' },
  statuts: ['Planifiée', 'En cours', 'Terminée', 'Annulée'],
  legende: 'Registre des transformations',
  colonnes: [
    { titre: 'Date', rendu: (l) => l.date },
    { titre: 'Référence', rendu: (l) => <strong>{l.reference}</strong> },
    { titre: 'Matière première', rendu: (l) => l.matiere },
    { titre: 'Produit fini', rendu: (l) => l.produitFini },
    { titre: 'Entrée / Sortie', rendu: (l) => l.entreeSortie },
    { titre: 'Rendement', rendu: (l) => l.rendement },
    { titre: 'Statut', rendu: (l) => <strong>{l.statut}</strong> },
  ],
  formulaire: {
    eyebrow: 'La date, la référence, la matière première et le produit fini sont obligatoires.',
    titreNouveau: 'Nouveau lot de transformation',
    titreModifier: 'Modifier un lot',
    libelleCreer: 'Enregistrer le lot',
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'date', libelle: 'Date de production', genre: 'date' },
      { nom: 'reference', libelle: 'Référence du lot', genre: 'texte', placeholder: 'Ex. : TR-2026-001' },
      { nom: 'matiere', libelle: 'Matière première', genre: 'texte', placeholder: 'Ex. : Clarias frais' },
      { nom: 'produitFini', libelle: 'Produit fini', genre: 'texte', placeholder: 'Ex. : Poisson fumé, poisson séché, filets' },
      { nom: 'quantiteEntree', libelle: 'Quantité entrante', genre: 'texte', placeholder: 'Ex. : 100' },
      { nom: 'quantiteSortie', libelle: 'Quantité sortante', genre: 'texte', placeholder: 'Ex. : 25' },
      { nom: 'unite', libelle: 'Unité', genre: 'choix' },
      { nom: 'statut', libelle: 'Statut', genre: 'choix' },
      { nom: 'atelier', libelle: 'Atelier / Site', genre: 'texte', placeholder: 'Ex. : fumoir, séchoir solaire, atelier de filetage' },
      { nom: 'responsable', libelle: 'Responsable', genre: 'texte', placeholder: "Ex. : Chef d'atelier" },
      { nom: 'rendement', libelle: 'Rendement indicatif', genre: 'affichage', rendu: (v) => <RendementIndicatif valeurs={v} /> },
      {
        nom: 'observations',
        libelle: 'Observations',
        genre: 'zoneTexte',
        pleineLargeur: true,
        placeholder: 'Procédé utilisé, conditionnement, contrôles, remarques...',
      },
    ],
  },
  suppression: {
    titre: () => 'Confirmer la suppression ?',
    phrase: (l) => `Le lot ${l.reference} sera supprimé.`,
  },
  messages: 'ligne',
  etatVide: ({ nouveau }) => (
    <EtatVide icone="🏭" titre="Aucun lot de transformation enregistré pour le moment." texte="Historique enregistré localement sur cet appareil.">
      <Bouton onClick={nouveau}>+ Nouveau lot de transformation</Bouton>
    </EtatVide>
  ),
};

export function Transformation() {
  return <PageRegistreMetier description={description} />;
}
