// A number field: "1,5", "1.5" and "1 500" are read alike; the form receives "1.5", "1500".
// What was typed stays on screen as typed.
// Usage: <ChampNombre valeur={fiche.surface} onValeur={(v) => changer('surface', v)} {...marque('surface')} />
import { afficherNombreSaisie, nombreAEnvoyer } from '../../saisie';
import { ChampSaisi, type ProprietesChampSaisi } from './ChampSaisi';

export function ChampNombre(p: ProprietesChampSaisi) {
  return <ChampSaisi inputMode="decimal" {...p} afficher={afficherNombreSaisie} envoyer={nombreAEnvoyer} reecrire={false} />;
}
