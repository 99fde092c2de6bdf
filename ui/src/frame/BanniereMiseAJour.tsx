// The update banner at the top of the page area: 4 s after start it asks the host for an update,
// says nothing when there is none or when the check fails, and otherwise offers it. Without the
// host (browser) it never shows.
import { useEffect, useState } from 'preact/hooks';
import { Bouton } from '../components';
import { texteErreur, texteProgression, texteSansSauvegarde, verifierMiseAJour, type OffreMiseAJour } from '../hote/miseAJour';

const DELAI_VERIFICATION_MS = 4000;

export function BanniereMiseAJour() {
  const [offre, setOffre] = useState<OffreMiseAJour | null>(null);
  const [progression, setProgression] = useState<number | null>(null);
  const [erreur, setErreur] = useState('');
  const [sansSauvegarde, setSansSauvegarde] = useState('');

  useEffect(() => {
    let actif = true;
    const minuterie = setTimeout(() => {
      verifierMiseAJour().then(
        (o) => actif && setOffre(o),
        () => undefined, // silent: the settings page says why when the user asks
      );
    }, DELAI_VERIFICATION_MS);
    return () => {
      actif = false;
      clearTimeout(minuterie);
    };
  }, []);

  const installer = async () => {
    if (!offre) return;
    setErreur('');
    setSansSauvegarde('');
    setProgression(0);
    try {
      await offre.installerMiseAJour({ progression: setProgression, sauvegardeImpossible: (e) => setSansSauvegarde(texteSansSauvegarde(e)) });
    } catch (e) {
      setProgression(null);
      setErreur(texteErreur(e));
    }
  };

  if (!offre) return <div class="updateBanner" aria-live="polite" />;
  return (
    <div class="updateBanner" aria-live="polite">
      <div class="updateOffer" role="status">
        <span class="updateIcon" aria-hidden="true">
          ⬆️
        </span>
        <div class="updateText">
          <strong>Nouvelle version {offre.version} disponible</strong>
          <p>{offre.notes.trim() || 'Corrections et améliorations du logiciel.'}</p>
          {sansSauvegarde && <p class="updateWarning">{sansSauvegarde}</p>}
          {erreur && <p class="updateError">Installation impossible : {erreur}. Vérifiez la connexion Internet et réessayez.</p>}
        </div>
        {progression === null ? (
          <div class="updateActions">
            <Bouton variante="secondaire" onClick={() => setOffre(null)}>
              Plus tard
            </Bouton>
            <Bouton variante="principal" onClick={installer}>
              Installer maintenant
            </Bouton>
          </div>
        ) : (
          <div class="updateProgress">
            <div class="updateBar" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={progression}>
              <span style={{ width: `${progression}%` }} />
            </div>
            <span>{texteProgression(progression)}</span>
          </div>
        )}
      </div>
    </div>
  );
}
