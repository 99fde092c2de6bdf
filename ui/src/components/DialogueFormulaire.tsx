// A form dialog: two-column grid of labelled fields, then "Annuler" and the confirming button.
// Usage:
//   <DialogueFormulaire eyebrow="MODULE PISCICULTEURS" titre="Nouveau pisciculteur"
//       onFermer={fermer} onEnregistrer={enregistrer} enCours={envoi}>
//     <Champ libelle="Nom complet"><input value={nom} onInput={(e) => setNom(e.currentTarget.value)} /></Champ>
//     <Champ libelle="Observations" pleineLargeur><textarea … /></Champ>
//   </DialogueFormulaire>
// The core validates; the page shows its refusal with afficherNotice and keeps the dialog open.
import type { ComponentChildren } from 'preact';
import { Bouton } from './Bouton';
import { Dialogue } from './Dialogue';

export interface ProprietesDialogueFormulaire {
  eyebrow: string;
  titre: string;
  onFermer: () => void;
  onEnregistrer: () => void;
  libelleEnregistrer?: string;
  enCours?: boolean;
  fermerSurFond?: boolean;
  children: ComponentChildren;
}

export function DialogueFormulaire(p: ProprietesDialogueFormulaire) {
  return (
    <Dialogue eyebrow={p.eyebrow} titre={p.titre} onFermer={p.onFermer} fermerSurFond={p.fermerSurFond}>
      <form
        class="formGrid"
        noValidate
        onSubmit={(e) => {
          e.preventDefault();
          if (!p.enCours) p.onEnregistrer();
        }}
      >
        {p.children}
        <div class="modalActions fullWidth">
          <Bouton variante="secondaire" onClick={p.onFermer}>
            Annuler
          </Bouton>
          <Bouton type="submit" disabled={p.enCours}>
            {p.libelleEnregistrer ?? 'Enregistrer'}
          </Bouton>
        </div>
      </form>
    </Dialogue>
  );
}

// One labelled field of the grid; `pleineLargeur` spans both columns.
export function Champ({ libelle, pleineLargeur = false, children }: { libelle: string; pleineLargeur?: boolean; children: ComponentChildren }) {
  return (
    <label class={pleineLargeur ? 'field fullWidth' : 'field'}>
      <span>{libelle}</span>
      {children}
    </label>
  );
}
