// The confirmation before a removal: eyebrow "CONFIRMATION", one sentence, "Annuler" and a solid red button.
// Usage: <DialogueConfirmation titre={`Supprimer ${code} ?`}
//          phrase={`Le pisciculteur ${code} · ${nom} sera supprimé de cet ordinateur.`}
//          onAnnuler={() => setASupprimer(null)} onConfirmer={supprimer} />
import { Bouton } from './Bouton';
import { Dialogue } from './Dialogue';

export interface ProprietesConfirmation {
  eyebrow?: string; // "CONFIRMATION" unless the page names its module
  titre: string;
  phrase: string;
  onAnnuler: () => void;
  onConfirmer: () => void;
  libelleConfirmer?: string;
  libelleAnnuler?: string; // "Non" for a yes/no question
  // A question that removes nothing ("Entrer en stock ?") confirms with the main button.
  varianteConfirmer?: 'dangerPlein' | 'principal';
  enCours?: boolean;
}

export function DialogueConfirmation(p: ProprietesConfirmation) {
  return (
    <Dialogue eyebrow={p.eyebrow ?? 'CONFIRMATION'} titre={p.titre} onFermer={p.onAnnuler} confirmation>
      <p class="confirmText">{p.phrase}</p>
      <div class="modalActions">
        <Bouton variante="secondaire" onClick={p.onAnnuler}>
          {p.libelleAnnuler ?? 'Annuler'}
        </Bouton>
        <Bouton variante={p.varianteConfirmer ?? 'dangerPlein'} disabled={p.enCours} onClick={() => !p.enCours && p.onConfirmer()}>
          {p.libelleConfirmer ?? 'Supprimer définitivement'}
        </Bouton>
      </div>
    </Dialogue>
  );
}
