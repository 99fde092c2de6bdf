// Moving a batch in progress: transfer to another pond, or closing it (lost or harvested).
import { useState } from 'preact/hooks';
import type { ArgumentsPage, VuePagee } from '../../commandes';
import { Champ, DialogueFormulaire, ListeChoix, useEnvoi } from '../../components';
import { ChampDate } from '../../components/champs';
import type { LigneLot, VueLots } from '../../commandes/lots';

interface Proprietes {
  vue: VueLots;
  ligne: LigneLot;
  page: ArgumentsPage;
  onFermer: () => void;
  onFait: (v: VueLots & VuePagee) => void;
}

// The date and reason every move asks, and its sending; a refusal keeps the dialog open.
function useMouvement({ vue, page, onFait, onFermer }: Proprietes) {
  const [date, setDate] = useState(vue.aujourdhui);
  const [motif, setMotif] = useState('');
  const envoi = useEnvoi<VueLots>((v) => v && onFait(v), onFermer, page);
  const champs = (placeholder: string) => (
    <>
      <Champ nom="date" libelle="Date">
        <ChampDate valeur={date} {...envoi.marque('date')} onValeur={setDate} />
      </Champ>
      <Champ libelle="Motif" pleineLargeur>
        <textarea rows={2} value={motif} placeholder={placeholder} onInput={(e) => setMotif(e.currentTarget.value)} />
      </Champ>
    </>
  );
  return { ...envoi, date, motif, champs };
}

export function DialogueTransfert(p: Proprietes) {
  const { vue, ligne } = p;
  const [vers, setVers] = useState('');
  const m = useMouvement(p);
  const destinations = vue.options.bassins.filter((b) => b.actif && b.id !== ligne.bassinId);
  return (
    <DialogueFormulaire
      eyebrow="TRANSFERT"
      titre={`Transférer ${ligne.code}`}
      onFermer={p.onFermer}
      refus={m.refus}
      onEnregistrer={() => void m.envoyer('lots.transferer', { id: ligne.id, versBassinId: vers, date: m.date, motif: m.motif })}
      enCours={m.envoi || !vers}
      libelleEnregistrer="Transférer"
    >
      <p class="formText fullWidth">{`Bassin actuel : ${ligne.bassin}. L’ancien bassin passera en assec.`}</p>
      <Champ nom="versBassinId" libelle="Bassin de destination">
        <ListeChoix valeur={vers} vide="Choisir un bassin" choix={destinations.map((b) => ({ ...b, desactive: b.enAssec }))} onChoix={setVers} {...m.marque('versBassinId')} />
      </Champ>
      {m.champs('Ex. passage en grossissement, vidange de l’étang')}
    </DialogueFormulaire>
  );
}

export function DialogueCloture(p: Proprietes) {
  const { vue, ligne } = p;
  const [issue, setIssue] = useState(vue.options.issues[0] ?? 'Perdu');
  const m = useMouvement(p);
  return (
    <DialogueFormulaire
      eyebrow="CLÔTURE"
      titre={`Clôturer ${ligne.code}`}
      onFermer={p.onFermer}
      refus={m.refus}
      onEnregistrer={() => void m.envoyer('lots.cloturer', { id: ligne.id, issue, date: m.date, motif: m.motif })}
      enCours={m.envoi}
      libelleEnregistrer="Clôturer le lot"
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
      {m.champs('Ex. inondation, vol, mortalité massive')}
    </DialogueFormulaire>
  );
}
