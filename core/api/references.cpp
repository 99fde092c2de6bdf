// The shared reference tables, served once to the interface so forms never keep copies.
#include "core/api/references.hpp"

#include "core/store/references.hpp"

namespace kemora {

void enregistrerCommandesReferences(Registre& registre) {
  registre.ajouter("references.tables", [](Noyau&, const json::object&) -> json::value { return tablesDeReference(); });
}

}  // namespace kemora
