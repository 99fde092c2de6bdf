// The update panel of the settings page's application section: the installed version, and
// inside the desktop host a search for updates, the offer, its installation with its progress.
// A copy without an update channel says so and offers no search, which could only fail.
import { useEffect, useState } from 'preact/hooks';
import { hoteDisponible } from '../../bridge';
import { Bouton } from '../../components';
import { useCadre } from '../../contexteCadre';
import {
  canalMiseAJour,
  texteErreur,
  texteProgression,
  texteSansSauvegarde,
  verifierMiseAJour,
  type CanalMiseAJour,
  type OffreMiseAJour,
} from '../../hote/miseAJour';

type Etat =
  | { etape: 'attente' }
  | { etape: 'recherche' }
  | { etape: 'aJour' }
  | { etape: 'offre'; offre: OffreMiseAJour }
  | { etape: 'echecVerification'; erreur: string }
  | { etape: 'installation'; offre: OffreMiseAJour; pourcentage: number }
  | { etape: 'echecInstallation'; offre: OffreMiseAJour; erreur: string };

export function PanneauMiseAJour() {
  const { version } = useCadre();
  const [etat, setEtat] = useState<Etat>({ etape: 'attente' });
  const [sansSauvegarde, setSansSauvegarde] = useState('');
  // Unknown until the host answered; a host that cannot say is taken as linked.
  const [canal, setCanal] = useState<CanalMiseAJour | null>(null);
  const bureau = hoteDisponible();

  useEffect(() => {
    if (!bureau) return;
    let actif = true;
    canalMiseAJour().then(
      (c) => actif && setCanal(c),
      () => actif && setCanal({ relie: true, raison: '' }),
    );
    return () => {
      actif = false;
    };
  }, [bureau]);
  const sansCanal = bureau && canal !== null && !canal.relie;

  const rechercher = async () => {
    setEtat({ etape: 'recherche' });
    try {
      const offre = await verifierMiseAJour();
      setEtat(offre ? { etape: 'offre', offre } : { etape: 'aJour' });
    } catch (e) {
      setEtat({ etape: 'echecVerification', erreur: texteErreur(e) });
    }
  };

  const installer = async (offre: OffreMiseAJour) => {
    setSansSauvegarde('');
    setEtat({ etape: 'installation', offre, pourcentage: 0 });
    try {
      await offre.installerMiseAJour({
        progression: (pourcentage) => setEtat({ etape: 'installation', offre, pourcentage }),
        sauvegardeImpossible: (e) => setSansSauvegarde(texteSansSauvegarde(e)),
      });
    } catch (e) {
      setEtat({ etape: 'echecInstallation', offre, erreur: texteErreur(e) });
    }
  };

  const offre = etat.etape === 'offre' || etat.etape === 'echecInstallation' ? etat.offre : null;

  return (
    <div class="updatePanel">
      <div class="settingsTile">
        <small>Version installée</small>
        <strong>v{version}</strong>
      </div>
      {sansCanal ? (
        <>
          <p class="settingsText" role="status">
            Cette copie n'est reliée à aucun canal de mise à jour.
          </p>
          {canal?.raison && <p class="updateError">Le canal indiqué par cette installation est inutilisable ({canal.raison}).</p>}
        </>
      ) : (
        <p class="settingsText">Le logiciel vérifie automatiquement les mises à jour au démarrage lorsqu'Internet est disponible.</p>
      )}
      {bureau && canal?.relie && !offre && etat.etape !== 'installation' && (
        <div>
          <Bouton variante="secondaire" disabled={etat.etape === 'recherche'} onClick={rechercher}>
            {etat.etape === 'recherche' ? 'Recherche…' : '🔄 Rechercher les mises à jour'}
          </Bouton>
        </div>
      )}
      {etat.etape === 'aJour' && (
        <p class="updateOk" role="status">
          ✓ Vous utilisez la dernière version.
        </p>
      )}
      {etat.etape === 'echecVerification' && (
        <p class="updateError" role="status">
          Vérification impossible : {etat.erreur}. Une connexion Internet est nécessaire.
        </p>
      )}
      {offre && (
        <>
          <p role="status">
            Nouvelle version {offre.version} disponible. {offre.notes} Une sauvegarde de vos données est faite avant l'installation.
          </p>
          <div>
            <Bouton variante="principal" onClick={() => installer(offre)}>
              ⬆️ Installer la version {offre.version}
            </Bouton>
          </div>
        </>
      )}
      {etat.etape === 'installation' && <p role="status">{texteProgression(etat.pourcentage)}</p>}
      {sansSauvegarde && <p class="updateWarning">{sansSauvegarde}</p>}
      {etat.etape === 'echecInstallation' && (
        <p class="updateError" role="status">
          Installation impossible : {etat.erreur}.
        </p>
      )}
    </div>
  );
}
