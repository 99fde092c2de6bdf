// The shared reference tables (species, pond types, stages, exit reasons, units), asked of
// the core once per session: forms never keep copies of their own.
import { appeler } from './commandes';
import type { TablesDeReference } from './commandes/references';

export type { Espece, TablesDeReference, TypeBassin } from './commandes/references';

let enCours: Promise<TablesDeReference> | null = null;

export function tablesDeReference(): Promise<TablesDeReference> {
  if (!enCours) {
    enCours = appeler('references.tables', {});
    // A failed call is asked again next time rather than kept.
    enCours.catch(() => {
      enCours = null;
    });
  }
  return enCours;
}
