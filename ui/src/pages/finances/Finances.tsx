// The finance ledger: incomes and expenses entered by hand; entries created by another module
// are protected (their actions disabled, refused by the core as well).
import { BadgeStatut, Bouton, DeuxLignes, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';

interface LigneFinance extends LigneRegistre {
  type: string;
  recette: boolean;
  date: string;
  libelle: string;
  sens: string;
  detail: string;
  categorie: string;
  montantTexte: string;
  paiement: string;
  protegee: boolean;
}

const description: DescriptionRegistre<LigneFinance, VueRegistre<LigneFinance>> = {
  commande: 'finances',
  icone: '💰',
  entete: {
    eyebrow: 'GESTION',
    titre: 'Finances',
    explication: 'Recettes et dépenses de la pisciculture : ventes de poisson et d’alevins, aliment, santé, achats d’alevins, énergie, main-d’œuvre…',
    action: '+ Nouvelle opération',
  },
  recherche: { placeholder: 'Rechercher par code, libellé, catégorie ou mode de paiement…' },
  statuts: ['Recette', 'Dépense'],
  selecteurStatut: { libelle: 'Type', tous: 'Toutes' },
  legende: 'Opérations financières',
  colonnes: [
    { titre: 'Code', rendu: (l) => <strong>{l.code}</strong> },
    { titre: 'Type', rendu: (l) => <BadgeStatut texte={l.type} actif={l.recette} /> },
    { titre: 'Date', rendu: (l) => l.date },
    {
      titre: 'Libellé',
      rendu: (l) => (
        <DeuxLignes
          haut={
            <span>
              <span class={l.recette ? 'status activeStatus' : 'status'} aria-hidden="true">
                {l.sens}
              </span>{' '}
              {l.libelle}
            </span>
          }
          bas={l.detail}
        />
      ),
    },
    { titre: 'Catégorie', rendu: (l) => l.categorie },
    { titre: 'Montant', rendu: (l) => <strong>{l.montantTexte}</strong> },
    { titre: 'Paiement', rendu: (l) => l.paiement },
  ],
  verrouillee: (l) => l.protegee,
  formulaire: {
    eyebrow: 'MODULE FINANCES',
    titreNouveau: 'Nouvelle opération',
    titreModifier: 'Modifier l’opération',
    libelleCreer: 'Créer l’opération',
    libelleModifier: 'Enregistrer les modifications',
    champs: [
      { nom: 'type', libelle: 'Type', genre: 'choix' },
      { nom: 'dateOperation', libelle: 'Date', genre: 'date' },
      { nom: 'libelle', libelle: 'Libellé', genre: 'texte', pleineLargeur: true, placeholder: 'Ex. salaire du gardien, carburant de la pompe, cotisation' },
      { nom: 'categorie', libelle: 'Catégorie', genre: 'choix' },
      { nom: 'montant', libelle: 'Montant (FCFA)', genre: 'nombre', min: 0, pas: 1 },
      { nom: 'modePaiement', libelle: 'Mode de paiement', genre: 'choix' },
      { nom: 'observations', libelle: 'Observations', genre: 'zoneTexte', pleineLargeur: true, placeholder: 'Facultatif' },
    ],
  },
  suppression: {
    eyebrow: 'CONFIRMATION',
    titre: () => 'Supprimer cette opération ?',
    phrase: (l) => `L’opération ${l.code} · ${l.libelle} sera supprimée de cet ordinateur.`,
  },
  etatVide: ({ nouveau }) => (
    <EtatVide icone="💰" titre="Aucune opération enregistrée" texte="Ajoutez votre première recette ou dépense.">
      <Bouton onClick={nouveau}>Nouvelle opération</Bouton>
    </EtatVide>
  ),
  titreAucunResultat: 'Aucun résultat',
  texteAucunResultat: 'Modifiez votre recherche.',
  aide: '🔒 Les écritures créées automatiquement (encaissements, traitements, achats) sont protégées : elles se corrigent dans leur module d’origine ou par une écriture inverse.',
};

export function Finances() {
  return <PageRegistreMetier description={description} />;
}
