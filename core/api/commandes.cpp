// The one list of command groups: each register adds its own.
#include "core/api/cadre.hpp"
#include "core/api/references.hpp"
#include "core/api/registre.hpp"

namespace kemora {

void enregistrerCommandes(Registre& registre) {
  enregistrerCommandesCadre(registre);
  enregistrerCommandesReferences(registre);
}

}  // namespace kemora
