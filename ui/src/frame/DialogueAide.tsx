// The help of the "?" button: a few plain sentences on how the application is organised.
import { Bouton } from '../components/Bouton';
import { Dialogue } from '../components/Dialogue';

export function DialogueAide({ onFermer }: { onFermer: () => void }) {
  return (
    <Dialogue eyebrow="AIDE" titre="Bien utiliser KEMORA" onFermer={onFermer}>
      <ul class="helpList">
        <li>Choisissez un module dans le menu de gauche : une seule page est affichée à la fois.</li>
        <li>Chaque page relit vos données à son ouverture ; ce qui a été enregistré ailleurs y apparaît aussitôt.</li>
        <li>Toutes les données restent sur cet ordinateur. Les sauvegardes se gèrent depuis « Paramètres ».</li>
        <li>Le badge orange sur « Alertes » compte les alertes qui demandent votre attention.</li>
      </ul>
      <div class="modalActions">
        <Bouton onClick={onFermer}>Compris</Bouton>
      </div>
    </Dialogue>
  );
}
