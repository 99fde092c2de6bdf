// The form dialog of a register, built from its field description. The core checks the form:
// its refusal is shown beside the field it names, which is marked and takes the focus.
import { useMemo } from 'preact/hooks';
import { ChampDate, ChampNombre } from '../champs';
import { ListeChoix } from '../ListeChoix';
import { Champ, DialogueFormulaire } from '../DialogueFormulaire';
import type { Choix, DescriptionChamp, DescriptionRegistre, Fiche, LigneRegistre, VueRegistre } from './types';

export interface ProprietesFormulaire<L extends LigneRegistre, V extends VueRegistre<L>> {
  description: DescriptionRegistre<L, V>['formulaire'];
  vue: V;
  valeurs: Fiche;
  creation: boolean;
  erreur: string;
  champInvalide: string;
  enCours: boolean;
  onSaisie: (champ: string, valeur: string) => void;
  onFermer: () => void;
  onEnregistrer: () => void;
}

function texte(v: unknown): string {
  return v === undefined || v === null ? '' : String(v);
}

// The choices of a select, with the stored value kept when it is not one of them, so that
// saving another field never changes it silently.
export function choixDuChamp(choix: Choix[], actuelle: string) {
  const liste = choix.map((c) => (typeof c === 'string' ? { valeur: c, libelle: c } : { valeur: c.valeur, libelle: c.libelle ?? c.valeur }));
  if (!liste.some((c) => c.valeur === actuelle)) liste.push({ valeur: actuelle, libelle: actuelle || '—' });
  return liste;
}

export function FormulaireRegistre<L extends LigneRegistre, V extends VueRegistre<L>>(p: ProprietesFormulaire<L, V>) {
  const avertissement = p.description.avertissement?.(p.vue) ?? null;
  const refus = useMemo(() => (p.erreur ? { champ: p.champInvalide, notice: p.erreur } : null), [p.erreur, p.champInvalide]);

  const saisie = (champ: DescriptionChamp) => {
    const valeur = texte(p.valeurs[champ.nom]);
    const commun = {
      name: champ.nom,
      'aria-invalid': p.champInvalide === champ.nom ? ('true' as const) : undefined,
    };
    const verrouille = champ.verrouilleEnEdition !== undefined && !p.creation;
    switch (champ.genre) {
      case 'texte':
        return (
          <input
            type="text"
            {...commun}
            value={valeur}
            placeholder={champ.placeholder}
            readOnly={verrouille}
            class={verrouille ? 'champVerrouille' : undefined}
            onInput={(e) => p.onSaisie(champ.nom, e.currentTarget.value)}
          />
        );
      case 'nombre':
        return <ChampNombre {...commun} valeur={p.valeurs[champ.nom]} placeholder={champ.placeholder} onValeur={(v) => p.onSaisie(champ.nom, v)} />;
      case 'date':
        return <ChampDate {...commun} valeur={p.valeurs[champ.nom]} onValeur={(v) => p.onSaisie(champ.nom, v)} />;
      case 'zoneTexte':
        return <textarea {...commun} value={valeur} placeholder={champ.placeholder} onInput={(e) => p.onSaisie(champ.nom, e.currentTarget.value)} />;
      case 'choix':
        return (
          <ListeChoix
            {...commun}
            valeur={valeur}
            choix={choixDuChamp(p.vue.options[champ.options ?? champ.nom] ?? [], valeur).map((c) => ({ id: c.valeur, libelle: c.libelle }))}
            onChoix={(v) => p.onSaisie(champ.nom, v)}
          />
        );
      case 'affichage':
        return <output class="computedField">{champ.rendu(p.valeurs)}</output>;
    }
  };

  return (
    <DialogueFormulaire
      eyebrow={p.description.eyebrow}
      titre={p.creation ? p.description.titreNouveau : p.description.titreModifier}
      libelleEnregistrer={p.creation ? p.description.libelleCreer : p.description.libelleModifier}
      enCours={p.enCours || avertissement !== null}
      onFermer={p.onFermer}
      onEnregistrer={p.onEnregistrer}
      refus={refus}
    >
      {avertissement && (
        <p class="formWarning fullWidth" role="note">
          {avertissement}
        </p>
      )}
      {p.description.champs.map((c) => (
        <Champ key={c.nom} nom={c.nom} libelle={c.libelle} pleineLargeur={c.pleineLargeur}>
          {saisie(c)}
          {(c.verrouilleEnEdition !== undefined && !p.creation ? c.verrouilleEnEdition : c.aide) && (
            <small class="fieldHelp">{c.verrouilleEnEdition !== undefined && !p.creation ? c.verrouilleEnEdition : c.aide}</small>
          )}
        </Champ>
      ))}
    </DialogueFormulaire>
  );
}
