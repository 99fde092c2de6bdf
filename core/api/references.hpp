#pragma once
#include "core/registre/registre.hpp"

namespace kemora {

// "references.tables": species, pond types, stages, exit reasons and units for every form.
void enregistrerCommandesReferences(Registre& registre);

}  // namespace kemora
