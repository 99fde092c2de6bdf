// Moving a batch in progress: transfer to another pond, or closing it (lost or harvested).
import { useState } from 'preact/hooks';
import { Bouton, Champ, Dialogue, useEnvoi } from '../../components';
import type { LigneLot, VueLots } from './types';

interface Proprietes {
  vue: VueLots;
  ligne: LigneLot;
  onFermer: () => void;
  onFait: (v: VueLots) => void;
}

export function DialogueTransfert(p: Proprietes) {
  const { vue, ligne } = p;
  const [vers, setVers] = useState('');
  const [date, setDate] = useState(vue.aujourdhui);
  const [motif, setMotif] = useState('');
  const { envoyer, envoi, marque } = useEnvoi<VueLots>((v) => v && p.onFait(v), p.onFermer);
  const destinations = vue.options.bassins.filter((b) => b.actif && b.id !== ligne.bassinId);
  return (
    <Dialogue eyebrow="TRANSFERT" titre={`Transférer ${ligne.code}`} onFermer={p.onFermer}>
      <form
        class="formGrid"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          if (vers && !envoi) void envoyer('lots.transferer', { id: ligne.id, versBassinId: vers, date, motif });
        }}
      >
        <p class="formText fullWidth">{`Bassin actuel : ${ligne.bassin}. L’ancien bassin passera en assec.`}</p>
        <Champ libelle="Bassin de destination">
          <select value={vers} {...marque('versBassinId')} onChange={(e) => setVers(e.currentTarget.value)}>
            <option value="">Choisir un bassin</option>
            {destinations.map((b) => (
              <option key={b.id} value={b.id} disabled={b.enAssec}>
                {b.libelle}
              </option>
            ))}
          </select>
        </Champ>
        <Champ libelle="Date">
          <input type="date" value={date} max={vue.aujourdhui} {...marque('date')} onInput={(e) => setDate(e.currentTarget.value)} />
        </Champ>
        <Champ libelle="Motif" pleineLargeur>
          <textarea rows={2} value={motif} placeholder="Ex. passage en grossissement, vidange de l’étang" onInput={(e) => setMotif(e.currentTarget.value)} />
        </Champ>
        <div class="modalActions fullWidth">
          <Bouton variante="secondaire" onClick={p.onFermer}>
            Annuler
          </Bouton>
          <Bouton type="submit" disabled={!vers || envoi}>
            Transférer
          </Bouton>
        </div>
      </form>
    </Dialogue>
  );
}

export function DialogueCloture(p: Proprietes) {
  const { vue, ligne } = p;
  const [issue, setIssue] = useState(vue.options.issues[0] ?? 'Perdu');
  const [date, setDate] = useState(vue.aujourdhui);
  const [motif, setMotif] = useState('');
  const { envoyer, envoi, marque } = useEnvoi<VueLots>((v) => v && p.onFait(v), p.onFermer);
  return (
    <Dialogue eyebrow="CLÔTURE" titre={`Clôturer ${ligne.code}`} onFermer={p.onFermer}>
      <form
        class="formGrid"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          if (!envoi) void envoyer('lots.cloturer', { id: ligne.id, issue, date, motif });
        }}
      >
        <p class="formText fullWidth">Pour une récolte normale, utilisez plutôt le module Récoltes (« Pêche totale ») : il enregistre les kilos et clôture le lot.</p>
        <Champ libelle="Issue">
          <select value={issue} onChange={(e) => setIssue(e.currentTarget.value)}>
            {vue.options.issues.map((i) => (
              <option key={i} value={i}>
                {i}
              </option>
            ))}
          </select>
        </Champ>
        <Champ libelle="Date">
          <input type="date" value={date} max={vue.aujourdhui} {...marque('date')} onInput={(e) => setDate(e.currentTarget.value)} />
        </Champ>
        <Champ libelle="Motif" pleineLargeur>
          <textarea rows={2} value={motif} placeholder="Ex. inondation, vol, mortalité massive" onInput={(e) => setMotif(e.currentTarget.value)} />
        </Champ>
        <div class="modalActions fullWidth">
          <Bouton variante="secondaire" onClick={p.onFermer}>
            Annuler
          </Bouton>
          <Bouton type="submit" disabled={envoi}>
            Clôturer le lot
          </Bouton>
        </div>
      </form>
    </Dialogue>
  );
}
