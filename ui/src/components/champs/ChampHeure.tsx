// A time field on 24 hours whatever the system language ("7h30" is read as 07:30).
// Usage: <ChampHeure valeur={fiche.heure} onValeur={(v) => changer('heure', v)} {...marque('heure')} />
import { heureAEnvoyer } from '../../saisie';
import { ChampSaisi, type ProprietesChampSaisi } from './ChampSaisi';

const telle = (v: unknown) => (v === undefined || v === null ? '' : String(v));

export function ChampHeure(p: ProprietesChampSaisi) {
  return <ChampSaisi placeholder="hh:mm" {...p} afficher={telle} envoyer={heureAEnvoyer} />;
}
