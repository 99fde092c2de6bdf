// A date field shown and typed as jj/mm/aaaa whatever the system language; the form receives 2026-12-15.
// Usage: <ChampDate valeur={fiche.date} onValeur={(v) => changer('date', v)} {...marque('date')} />
import { afficherDateSaisie, dateAEnvoyer } from '../../saisie';
import { ChampSaisi, type ProprietesChampSaisi } from './ChampSaisi';

export function ChampDate(p: ProprietesChampSaisi) {
  return <ChampSaisi placeholder="jj/mm/aaaa" {...p} afficher={afficherDateSaisie} envoyer={dateAEnvoyer} />;
}
