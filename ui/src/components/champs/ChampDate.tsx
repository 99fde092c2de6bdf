// A date field shown and typed as jj/mm/aaaa whatever the system language; the form receives 2026-12-15.
// The button beside it opens the system's calendar, whose choice comes back the same way.
// Usage: <ChampDate valeur={fiche.date} onValeur={(v) => changer('date', v)} {...marque('date')} />
import { useRef } from 'preact/hooks';
import { afficherDateSaisie, dateAEnvoyer, lireDate } from '../../saisie';
import { ChampSaisi, type ProprietesChampSaisi } from './ChampSaisi';

export function ChampDate(p: ProprietesChampSaisi) {
  const calendrier = useRef<HTMLInputElement>(null);
  return (
    <span class="champDate">
      <ChampSaisi placeholder="jj/mm/aaaa" {...p} afficher={afficherDateSaisie} envoyer={dateAEnvoyer} />
      <button
        type="button"
        class="champDateBouton"
        aria-label="Choisir dans le calendrier"
        title="Choisir dans le calendrier"
        disabled={p.disabled === true}
        onClick={() => {
          const c = calendrier.current;
          if (!c) return;
          c.value = lireDate(String(p.valeur ?? '')) ?? '';
          c.showPicker?.();
        }}
      >
        📅
      </button>
      <input ref={calendrier} type="date" class="champDateCalendrier" tabIndex={-1} aria-hidden="true" onChange={(e) => e.currentTarget.value && p.onValeur(e.currentTarget.value)} />
    </span>
  );
}
