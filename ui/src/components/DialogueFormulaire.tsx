// A form dialog: two-column grid of labelled fields, then "Annuler" and the confirming button.
// Usage:
//   <DialogueFormulaire eyebrow="MODULE PISCICULTEURS" titre="Nouveau pisciculteur"
//       onFermer={fermer} onEnregistrer={enregistrer} enCours={envoi} refus={refus}>
//     <Champ nom="nom" libelle="Nom complet"><input value={nom} onInput={(e) => setNom(e.currentTarget.value)} /></Champ>
//     <Champ libelle="Observations" pleineLargeur><textarea … /></Champ>
//   </DialogueFormulaire>
// The core validates. Its refusal (`refus`: the notice and the field it names) is shown beside that
// field, which takes the focus and is scrolled into view; the message goes once the field is changed.
// A refusal that names no field of the form is shown at the top of the form.
import type { ComponentChildren } from 'preact';
import { createContext } from 'preact';
import { useContext, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { Bouton } from './Bouton';
import { Dialogue } from './Dialogue';

export interface RefusFormulaire {
  champ: string;
  notice: string;
}

export interface ProprietesDialogueFormulaire {
  eyebrow: string;
  titre: string;
  onFermer: () => void;
  onEnregistrer: () => void;
  libelleEnregistrer?: string;
  // The closing button's text ("Annuler" unless the dialog itself cancels something).
  libelleFermer?: string;
  enCours?: boolean;
  fermerSurFond?: boolean;
  refus?: RefusFormulaire | null;
  children: ComponentChildren;
}

// The refusal still shown: the field's name and its message.
const ContexteRefus = createContext<RefusFormulaire | null>(null);

function champDe(formulaire: HTMLFormElement, nom: string): HTMLElement | null {
  return formulaire.querySelector<HTMLElement>(`[data-champ="${CSS.escape(nom)}"] :is(input, select, textarea)`);
}

export function DialogueFormulaire(p: ProprietesDialogueFormulaire) {
  const formulaire = useRef<HTMLFormElement>(null);
  // The field corrected since the last sending: its message is gone.
  const [corrige, setCorrige] = useState<string | null>(null);
  const [enTete, setEnTete] = useState(false);
  const refus = p.refus && p.refus.notice && corrige !== p.refus.champ ? p.refus : null;
  const corriger = (e: Event) => {
    const nom = (e.target as HTMLElement).closest?.('[data-champ]')?.getAttribute('data-champ');
    if (nom && nom === p.refus?.champ) setCorrige(nom);
  };

  useLayoutEffect(() => {
    const f = formulaire.current;
    setEnTete(!!refus && (!f || !refus.champ || !champDe(f, refus.champ)));
    if (!f || !p.refus?.champ) return;
    // The corrected field loses its mark; a field refused again gets it back.
    if (refus) champDe(f, p.refus.champ)?.setAttribute('aria-invalid', 'true');
    else champDe(f, p.refus.champ)?.removeAttribute('aria-invalid');
  });

  // Once the core has answered, the first field in error takes the focus, as its message shows.
  useLayoutEffect(() => {
    const f = formulaire.current;
    if (p.enCours || !f || !p.refus?.notice) return;
    const champ = (p.refus.champ && champDe(f, p.refus.champ)) || f.querySelector<HTMLElement>('[aria-invalid="true"]');
    if (!champ) return;
    champ.scrollIntoView({ block: 'center' });
    champ.focus({ preventScroll: true });
  }, [p.refus, p.enCours]);

  return (
    <Dialogue eyebrow={p.eyebrow} titre={p.titre} onFermer={p.onFermer} fermerSurFond={p.fermerSurFond}>
      <form
        ref={formulaire}
        class="formGrid"
        noValidate
        onInput={corriger}
        onChange={corriger}
        onSubmit={(e) => {
          e.preventDefault();
          if (p.enCours) return;
          setCorrige(null);
          p.onEnregistrer();
        }}
      >
        {enTete && refus && (
          <p class="formError fullWidth" role="alert">
            {refus.notice}
          </p>
        )}
        <ContexteRefus.Provider value={refus}>{p.children}</ContexteRefus.Provider>
        <div class="modalActions fullWidth">
          <Bouton variante="secondaire" onClick={p.onFermer}>
            {p.libelleFermer ?? 'Annuler'}
          </Bouton>
          <Bouton type="submit" disabled={p.enCours}>
            {p.libelleEnregistrer ?? 'Enregistrer'}
          </Bouton>
        </div>
      </form>
    </Dialogue>
  );
}

// One labelled field of the grid; `pleineLargeur` spans both columns. `nom` is the record field
// it edits, so that a refusal naming it is shown here.
export function Champ({ libelle, nom, pleineLargeur = false, children }: { libelle: string; nom?: string; pleineLargeur?: boolean; children: ComponentChildren }) {
  const refus = useContext(ContexteRefus);
  const enErreur = nom !== undefined && refus?.champ === nom;
  return (
    <label class={pleineLargeur ? 'field fullWidth' : 'field'} data-champ={nom}>
      <span>{libelle}</span>
      {children}
      {enErreur && (
        <small class="fieldError" role="alert">
          {refus.notice}
        </small>
      )}
    </label>
  );
}
