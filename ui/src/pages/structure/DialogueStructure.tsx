// "Votre structure": the organisation dialog of the frame. It edits a copy: "Annuler", × and
// the backdrop leave the organisation as it was; only "Enregistrer" changes it, through the core.
import { useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { recevoir } from '../../hote/sauvegardes';
import { Champ, DialogueFormulaire, ListeChoix, useCadre, useDonneesPage } from '../../components';
import { choixDuChamp } from '../../components/registre/FormulaireRegistre';
import type { ProprietesDialogueStructure } from '../proprietes';
import type { Structure } from '../../types';


// The identity the invoice and the receipt print in their header.
const champsIdentite = [
  { nom: 'adresse', libelle: 'Adresse' },
  { nom: 'telephone', libelle: 'Téléphone' },
  { nom: 'nif', libelle: 'NIF' },
  { nom: 'rccm', libelle: 'RCCM' },
] as const;

export function DialogueStructure({ structure, onFermer, onEnregistre }: ProprietesDialogueStructure) {
  const { afficherNotice } = useCadre();
  const { donnees } = useDonneesPage('structure.page', {});
  const [copie, setCopie] = useState<Structure>(() => ({ ...structure }));
  const [erreur, setErreur] = useState({ notice: '', champ: '' });
  const [envoi, setEnvoi] = useState(false);

  const valeur = (nom: string) => String(copie[nom] ?? '');
  const saisir = (nom: string, v: string) => setCopie((c) => ({ ...c, [nom]: v }));
  const invalide = (nom: string) => (erreur.champ === nom ? ('true' as const) : undefined);
  const types = donnees?.types ?? [];

  const enregistrer = async () => {
    setEnvoi(true);
    try {
      const r = await appeler('structure.enregistrer', { fiche: copie });
      if (!r.ok) return setErreur({ notice: r.notice, champ: r.champ ?? '' });
      // The safety copy of an unreadable organisation text, when the core had to make one.
      await recevoir(r.copieDeSecurite?.telechargement);
      afficherNotice(r.notice);
      onEnregistre();
    } catch (e) {
      afficherNotice((e as Error).message, true);
      onFermer();
    } finally {
      setEnvoi(false);
    }
  };

  return (
    <DialogueFormulaire eyebrow="CONFIGURATION" titre="Votre structure" onFermer={onFermer} onEnregistrer={() => void enregistrer()} enCours={envoi}>
      {erreur.notice && (
        <p class="formError fullWidth" role="alert">
          {erreur.notice}
        </p>
      )}
      <Champ libelle="Nom de la structure">
        <input type="text" name="nom" value={valeur('nom')} aria-invalid={invalide('nom')} onInput={(e) => saisir('nom', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Type">
        <select name="type" value={valeur('type')} aria-invalid={invalide('type')} onChange={(e) => saisir('type', e.currentTarget.value)}>
          {(types.includes(valeur('type')) ? types : [valeur('type'), ...types]).map((t) => (
            <option key={t} value={t}>
              {t}
            </option>
          ))}
        </select>
      </Champ>
      <Champ libelle="Région">
        {/* Niger's regions; a text stored before stays as it is, offered as one more choice */}
        <ListeChoix
          name="region"
          valeur={valeur('region')}
          choix={choixDuChamp(donnees?.regions ?? [], valeur('region')).map((c) => ({ id: c.valeur, libelle: c.libelle }))}
          onChoix={(v) => saisir('region', v)}
        />
      </Champ>
      <Champ libelle="Commune">
        <input type="text" name="commune" value={valeur('commune')} onInput={(e) => saisir('commune', e.currentTarget.value)} />
      </Champ>
      <Champ libelle="Responsable principal" pleineLargeur>
        <input type="text" name="responsable" value={valeur('responsable')} onInput={(e) => saisir('responsable', e.currentTarget.value)} />
      </Champ>
      <p class="formText fullWidth">Facultatif : imprimé en tête des factures et des reçus lorsqu’il est renseigné.</p>
      {champsIdentite.map((c) => (
        <Champ key={c.nom} libelle={c.libelle} pleineLargeur={c.nom === 'adresse'}>
          <input type="text" name={c.nom} value={valeur(c.nom)} aria-invalid={invalide(c.nom)} onInput={(e) => saisir(c.nom, e.currentTarget.value)} />
        </Champ>
      ))}
    </DialogueFormulaire>
  );
}
