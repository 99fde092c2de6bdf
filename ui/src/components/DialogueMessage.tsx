// A message box: one sentence and "OK", for the outcome of an export or a printable document.
// Usage: {message && <DialogueMessage eyebrow="VENTES & ACHATS" titre="Impression" texte={message} onFermer={() => setMessage(null)} />}
import { Bouton } from './Bouton';
import { Dialogue } from './Dialogue';

export interface ProprietesMessage {
  eyebrow: string;
  titre: string;
  texte: string;
  onFermer: () => void;
}

export function DialogueMessage({ eyebrow, titre, texte, onFermer }: ProprietesMessage) {
  return (
    <Dialogue eyebrow={eyebrow} titre={titre} onFermer={onFermer} confirmation>
      <p class="confirmText" role="status">
        {texte}
      </p>
      <div class="modalActions">
        <Bouton onClick={onFermer}>OK</Bouton>
      </div>
    </Dialogue>
  );
}
