#pragma once
#include <boost/json.hpp>

#include "core/registre/registre.hpp"

namespace kemora {

// The 31 pages of the menu, in order: id, label, description, icon.
boost::json::array menuModules();
void enregistrerCommandesCadre(Registre& registre);

}  // namespace kemora
