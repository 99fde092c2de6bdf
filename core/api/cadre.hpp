#pragma once
#include <boost/json.hpp>

#include <string>

#include "core/registre/registre.hpp"

namespace kemora {

// The 31 pages of the menu, in order: id, label, description, icon.
boost::json::array menuModules();
void enregistrerCommandesCadre(Registre& registre);

// The version the frame states is the build's, unless the host says, once at start before any
// command runs, that this copy runs as another (an installed copy's mark states its version).
void declarerVersionProduit(std::string version);

}  // namespace kemora
