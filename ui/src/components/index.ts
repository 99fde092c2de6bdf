// The shared pieces of every page; each file starts with its usage.
export { Bouton, type VarianteBouton } from './Bouton';
export { Dialogue } from './Dialogue';
export { DialogueFormulaire, Champ } from './DialogueFormulaire';
export { DialogueConfirmation } from './DialogueConfirmation';
export { PageRegistre, EnteteRegistre } from './EnteteRegistre';
export { CartesStats, type CarteStat } from './CartesStats';
export { BarreFiltres, TOUS } from './BarreFiltres';
export { BadgeStatut } from './BadgeStatut';
export { EtatVide, RegistreVide, AucunResultat } from './EtatVide';
export { Panneau, PanneauTableau, LigneAide } from './Panneau';
export { Tableau, CelluleIdentite, BoutonsActions, initiales, type Colonne } from './Tableau';
export { ChargementPage } from './ChargementPage';
export { useDonneesPage } from './useDonneesPage';
export { CourbeMesures } from './CourbeMesures';
export { executerAction, useEnvoi, type IssueAction, type ReponseRegistre } from './actionPage';
export { useCadre } from '../frame/contexte';
export { PageRegistreMetier } from './registre/PageRegistreMetier';
export type { DescriptionRegistre, DescriptionChamp, LigneRegistre, VueRegistre, Fiche } from './registre/types';
