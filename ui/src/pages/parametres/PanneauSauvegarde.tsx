// Section 03 of the settings page: back up now, open the backup folder, restore a chosen file
// after its check and a confirmation, and switch the daily automatic backup on or off.
// Every text it shows comes from the core; the panel only lays them out. In a browser there is
// no backup folder: backups are downloads, and the panel says so instead of offering the folder.
import { useEffect, useRef, useState } from 'preact/hooks';
import { hoteDisponible } from '../../bridge';
import { Bouton } from '../../components';
import {
  activerSauvegardeAutomatique,
  enregistrerSauvegarde,
  etatSauvegardes,
  ouvrirDossierSauvegardes,
  restaurerSauvegarde,
  verifierSauvegarde,
  type Confirmation,
  type EtatSauvegardes,
} from '../../hote/sauvegardes';

const REDEMARRAGE_MS = 1500;
// A large organisation's backup takes a few seconds: past this delay the panel says it is working.
const PROGRESSION_MS = 1000;

interface Message {
  texte: string;
  succes: boolean;
}

interface FichierVerifie {
  confirmation: Confirmation;
}

function texteErreur(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

export function PanneauSauvegarde() {
  const [etat, setEtat] = useState<EtatSauvegardes | null>(null);
  const [occupe, setOccupe] = useState(false);
  const [message, setMessage] = useState<Message | null>(null);
  const [enAttente, setEnAttente] = useState<FichierVerifie | null>(null);
  const choix = useRef<HTMLInputElement>(null);
  const [travail, setTravail] = useState<string | null>(null);
  const [progression, setProgression] = useState(false);

  useEffect(() => {
    setProgression(false);
    if (!travail) return;
    const minuteur = setTimeout(() => setProgression(true), PROGRESSION_MS);
    return () => clearTimeout(minuteur);
  }, [travail]);

  // Runs a long step with its label, shown with a progress bar when it outlasts a second.
  const pendant = async <T,>(libelle: string, etape: () => Promise<T>): Promise<T> => {
    setTravail(libelle);
    try {
      return await etape();
    } finally {
      setTravail(null);
    }
  };
  const bureau = hoteDisponible();

  const relire = () => etatSauvegardes().then(setEtat, (e) => setMessage({ texte: texteErreur(e), succes: false }));
  useEffect(() => {
    relire();
  }, []);

  const sauvegarder = async () => {
    setOccupe(true);
    try {
      const r = await pendant('Sauvegarde en cours…', () => enregistrerSauvegarde());
      setMessage({ texte: r.notice, succes: true });
    } catch (e) {
      setMessage({ texte: texteErreur(e), succes: false });
    } finally {
      setOccupe(false);
      relire();
    }
  };

  const ouvrirDossier = async () => {
    try {
      await ouvrirDossierSauvegardes();
    } catch (e) {
      setMessage({ texte: texteErreur(e), succes: false });
    }
  };

  const changerAutomatique = async (active: boolean) => {
    try {
      await activerSauvegardeAutomatique(active);
    } catch (e) {
      setMessage({ texte: texteErreur(e), succes: false });
    }
    relire();
  };

  const fichierChoisi = async (entree: HTMLInputElement) => {
    const fichier = entree.files?.[0];
    // Emptied at once, so that the same file can be chosen again.
    entree.value = '';
    setMessage(null);
    setEnAttente(null);
    if (!fichier) return;
    try {
      const verifie = await pendant('Vérification du fichier…', async () => ({
        confirmation: await verifierSauvegarde(fichier),
      }));
      setEnAttente(verifie);
    } catch (e) {
      setMessage({ texte: texteErreur(e), succes: false });
    }
  };

  const restaurer = async () => {
    if (!enAttente) return;
    setOccupe(true);
    try {
      const r = await pendant('Restauration en cours…', () => restaurerSauvegarde());
      setEnAttente(null);
      setMessage({ texte: r.notice, succes: true });
      // The whole interface starts again on the restored tables.
      setTimeout(() => window.location.reload(), REDEMARRAGE_MS);
    } catch (e) {
      setEnAttente(null);
      setMessage({ texte: texteErreur(e), succes: false });
      setOccupe(false);
      relire();
    }
  };

  return (
    <section class="panel settingsSection panneauSauvegarde">
      <div class="settingsSectionHead">
        <div>
          <p class="eyebrow">03 · PROTECTION</p>
          <h2>💾 Données et sauvegardes</h2>
        </div>
      </div>

      <div class="sauvegardeTuiles">
        <div class="settingsTile">
          <small>Dernière sauvegarde</small>
          <strong class={etat?.derniereAncienne === false ? 'sauvegardeRecente' : 'sauvegardeAncienne'}>
            {etat?.derniere ?? '…'}
          </strong>
          {etat?.taille && <small class="sauvegardeTaille">{etat.taille}</small>}
        </div>
        <div class="settingsTile">
          <small>Données actuelles</small>
          <strong>{etat?.enregistrements ?? '…'}</strong>
        </div>
        <label class="settingsTile sauvegardeAuto">
          <input
            type="checkbox"
            checked={etat?.automatique ?? true}
            disabled={!etat}
            onChange={(e) => changerAutomatique(e.currentTarget.checked)}
          />
          <span>
            <strong>Sauvegarde automatique</strong>
            <small>
              {bureau
                ? 'une par jour au démarrage, 14 jours conservés'
                : 'dans l’application de bureau seulement : une par jour au démarrage, 14 jours conservés'}
            </small>
          </span>
        </label>
      </div>

      <div class="sauvegardeActions">
        <Bouton variante="principal" disabled={occupe} onClick={sauvegarder}>
          💾 Sauvegarder maintenant
        </Bouton>
        {bureau && (
          <Bouton variante="secondaire" onClick={ouvrirDossier}>
            📂 Ouvrir le dossier des sauvegardes
          </Bouton>
        )}
        <Bouton variante="secondaire" disabled={occupe} onClick={() => choix.current?.click()}>
          ♻️ Restaurer une sauvegarde…
        </Bouton>
        <input
          ref={choix}
          type="file"
          accept=".json,application/json"
          aria-label="Fichier de sauvegarde à restaurer"
          hidden
          onChange={(e) => fichierChoisi(e.currentTarget)}
        />
      </div>

      {travail && progression && (
        <div class="sauvegardeProgression">
          <progress aria-label={travail} />
          <span>{travail}</span>
        </div>
      )}

      {message && (
        <p role="status" class={message.succes ? 'sauvegardeMessage succes' : 'sauvegardeMessage echec'}>
          {message.texte}
        </p>
      )}

      {enAttente && (
        <div class="sauvegardeConfirmation" role="group" aria-label="Restaurer cette sauvegarde ?">
          <strong>Restaurer cette sauvegarde ?</strong>
          <p>{enAttente.confirmation.logiciel}</p>
          <p>{enAttente.confirmation.creeLe}</p>
          <p>{enAttente.confirmation.contenu}</p>
          <p>Contrôle d'intégrité : ✓ fichier complet et non modifié</p>
          <p class="sauvegardeAvertissement">
            Toutes les données actuelles ({enAttente.confirmation.actuels}) seront <b>remplacées</b>. Une copie de
            sécurité de l'état actuel est d'abord enregistrée automatiquement (« avant-restauration »).
          </p>
          <div class="sauvegardeActions">
            <Bouton variante="secondaire" disabled={occupe} onClick={() => setEnAttente(null)}>
              Annuler
            </Bouton>
            <Bouton variante="dangerPlein" disabled={occupe} onClick={restaurer}>
              Remplacer mes données par cette sauvegarde
            </Bouton>
          </div>
        </div>
      )}

      {bureau ? (
        <p class="sauvegardeConseil">
          Les sauvegardes sont enregistrées dans <b>Documents › KEMORA Sauvegardes</b>. Copiez ce dossier{' '}
          <b>chaque semaine sur une clé USB</b> et rangez cette clé hors du bureau. Après une panne, un vol ou un
          changement d’ordinateur, restaurez la dernière sauvegarde.
        </p>
      ) : (
        <p class="sauvegardeConseil">
          Dans le navigateur, chaque sauvegarde est un <b>téléchargement</b> : le fichier arrive dans le dossier de
          téléchargements du navigateur. Copiez-le <b>chaque semaine sur une clé USB</b> et rangez cette clé hors du
          bureau. Pour revenir à une sauvegarde, choisissez ce fichier avec « Restaurer une sauvegarde… ».
        </p>
      )}
      {etat && (
        <p class={etat.refuseeParAncienneVersion ? 'sauvegardeVersion attention' : 'sauvegardeVersion'}>{etat.version}</p>
      )}
      <p class="sauvegardeFonds">
        Les fonds cartographiques importés dans la Carte SIG restent sur cet ordinateur : ils ne font pas partie de la
        sauvegarde et une restauration les conserve. Gardez vos fichiers GeoJSON pour les importer à nouveau sur un autre
        ordinateur.
      </p>
    </section>
  );
}
