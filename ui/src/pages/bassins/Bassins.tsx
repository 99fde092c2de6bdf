// The ponds and cages register: its columns, its form and its texts; PageRegistreMetier does the rest.
import { BadgeStatut, CelluleIdentite, DeuxLignes, EtatVide, PageRegistreMetier, type DescriptionRegistre, type LigneRegistre, type VueRegistre } from '../../components';
import { VolumeCalcule } from './VolumeCalcule';

interface LigneBassin extends LigneRegistre {
  icone: string;
  nom: string;
  type: string;
  ferme: string;
  surfaceProfondeur: string;
  volume: string;
  charge: string;
  capacite: string;
  densite: string | null;
  surdensite: boolean;
  localisation: string;
  gps: string;
  statut: { libelle: string; disponible: boolean; detail: string };
}

type VueBassins = VueRegistre<LigneBassin>;

const pourCommencer = 'Créez un étang, un bac ou une cage pour commencer.';

const description: DescriptionRegistre<LigneBassin, VueBassins> = {
  commande: 'bassins',
  icone: '🌊',
  entete: {
    eyebrow: 'INFRASTRUCTURES PISCICOLES',
    titre: 'Bassins & cages',
    explication:
      'Étangs en terre, bacs, cages flottantes, enclos et bassins d’écloserie : surface en eau, volume, densité maximale et localisation GPS.',
    action: '+ Nouveau bassin',
  },
  recherche: { placeholder: 'Rechercher un bassin, une cage, une commune, une ferme…', libelle: 'Rechercher un bassin' },
  legende: 'Bassins & cages',
  colonnes: [
    { titre: 'Code', rendu: (l) => l.code },
    { titre: 'Bassin', rendu: (l) => <CelluleIdentite nom={l.nom} detail={l.type} icone={l.icone} /> },
    { titre: 'Ferme', rendu: (l) => l.ferme },
    {
      titre: 'Surface / volume',
      rendu: (l) => <DeuxLignes haut={l.surfaceProfondeur} bas={l.volume} />,
    },
    {
      titre: 'Charge / capacité',
      rendu: (l) => (
        <DeuxLignes
          classe={l.surdensite ? 'surdensite' : undefined}
          haut={
            <span>
              <strong class="charge">{l.charge}</strong>
              {l.capacite}
            </span>
          }
          bas={l.densite}
        />
      ),
    },
    { titre: 'Localisation', rendu: (l) => l.localisation },
    { titre: 'GPS', rendu: (l) => l.gps },
    {
      titre: 'État',
      rendu: (l) => <DeuxLignes haut={<BadgeStatut texte={l.statut.libelle} actif={l.statut.disponible} />} bas={l.statut.detail} />,
    },
  ],
  formulaire: {
    eyebrow: 'MODULE BASSINS',
    titreNouveau: 'Nouveau bassin',
    titreModifier: 'Modifier le bassin',
    champs: [
      { nom: 'nom', libelle: 'Nom', genre: 'texte', placeholder: 'Ex. Étang n°3, Cage C2' },
      { nom: 'type', libelle: 'Type', genre: 'choix' },
      { nom: 'fermeId', libelle: 'Ferme', genre: 'choix' },
      { nom: 'surface', libelle: 'Surface en eau (m²)', genre: 'nombre', min: 0.01, pas: 0.01 },
      { nom: 'profondeur', libelle: 'Profondeur moyenne (m)', genre: 'nombre', min: 0.05, pas: 0.01 },
      { nom: 'densiteMax', libelle: 'Densité maximale (kg/m³)', genre: 'nombre', min: 0, pas: 0.1 },
      { nom: 'aeration', libelle: 'Aération', genre: 'choix' },
      { nom: 'assecMinJours', libelle: 'Assec minimal entre deux cycles (jours)', genre: 'nombre', min: 0, pas: 1 },
      { nom: 'statut', libelle: 'Statut', genre: 'choix' },
      { nom: 'volume', libelle: 'Volume calculé', genre: 'affichage', rendu: (v) => <VolumeCalcule surface={v.surface} profondeur={v.profondeur} /> },
      { nom: 'region', libelle: 'Région', genre: 'texte' },
      { nom: 'commune', libelle: 'Commune', genre: 'texte' },
      { nom: 'village', libelle: 'Village / site', genre: 'texte' },
      { nom: 'latitude', libelle: 'Latitude GPS', genre: 'nombre' },
      { nom: 'longitude', libelle: 'Longitude GPS', genre: 'nombre' },
      {
        nom: 'observations',
        libelle: 'Observations',
        genre: 'zoneTexte',
        pleineLargeur: true,
        placeholder: 'Alimentation en eau, vidange, filet anti-oiseaux, état des digues…',
      },
    ],
    // A new pond takes the default density of the type chosen; an edited one keeps its own.
    apresSaisie: (champ, valeurs, creation, vue) => {
      if (champ !== 'type' || !creation) return valeurs;
      const type = (vue.options.type ?? []).find((c) => typeof c !== 'string' && c.valeur === valeurs.type) as
        | { densiteMax?: number }
        | undefined;
      return type?.densiteMax === undefined ? valeurs : { ...valeurs, densiteMax: String(type.densiteMax) };
    },
  },
  suppression: {
    eyebrow: 'MODULE BASSINS',
    titre: () => 'Confirmer la suppression',
    phrase: (l) => `Supprimer définitivement le bassin ${l.code} ?`,
    verifierAvant: true,
  },
  etatVide: () => <EtatVide icone="🌊" titre="Aucun bassin enregistré" texte={pourCommencer} />,
  texteAucunResultat: pourCommencer,
  aide:
    'Charge = biomasse estimée des lots en cours (effectif × poids moyen du dernier échantillonnage). Capacité = volume × densité maximale. Densités indicatives : étang en terre sans aération 1 à 2 kg/m³, bac avec renouvellement d’eau 20 à 50 kg/m³, cage flottante 30 à 80 kg/m³. L’assec est la période de vidange et de séchage entre deux cycles.',
};

export function Bassins() {
  return <PageRegistreMetier description={description} />;
}
