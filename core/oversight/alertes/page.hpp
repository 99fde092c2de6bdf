#pragma once
// The alerts page's view and its command "alertes.page" {filtres?: {priorite?, domaine?}, debut?, nombre?}
// → {compteurs, domaines, lignes (the window), total, totalRegistre, registresIllisibles}.
#include <boost/json.hpp>

#include "core/oversight/alertes/alertes.hpp"
#include "core/registre/registre.hpp"

namespace kemora {

boost::json::object vueAlertes(Store& store, const boost::json::object& args);
void enregistrerCommandesAlertes(Registre& registre);

}  // namespace kemora
