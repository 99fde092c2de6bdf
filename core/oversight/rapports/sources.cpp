/*
 * Collects from the store what the reports draw on: the production context, nine registers as
 * lists of rows and one record read as an object. A register added to the structure needs its own
 * read here, or its field stays unset.
 */
#include "core/oversight/rapports/sources.hpp"

#include "core/store/cles.hpp"

namespace kemora {

SourcesRapports lireSourcesRapports(Store& store) {
  SourcesRapports s;
  s.production = contexteProduction(store);
  s.pisciculteurs = store.lireTable(cle("pisciculteurs"));
  s.fermes = store.lireTable(cle("fermes"));
  s.geniteurs = store.lireTable(cle("geniteurs"));
  s.reproduction = store.lireTable(cle("reproduction"));
  s.eau = store.lireTable(cle("eau"));
  s.stocks = store.lireTable(cle("stocks"));
  s.finances = store.lireTable(cle("finances"));
  s.encaissements = store.lireTable(cle("encaissements"));
  s.achats = store.lireTable(cle("achats"));
  s.structure = store.lireObjet(cle("structure"));
  return s;
}

}  // namespace kemora
