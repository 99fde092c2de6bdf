#pragma once
// The dashboard, the first page: impact, species, money and yearly cards, the alerts to follow,
// the latest batch events and the latest farmers. Nothing stored, nothing of its own to enter.
//   "dashboard.page" {} → {impact, especes, economie, annuel, alertes, mouvements, activite,
//                          premierPisciculteurId, registresIllisibles}
#include <boost/json.hpp>

#include <string>
#include <string_view>

#include "core/production/figures/contexte.hpp"
#include "core/registre/registre.hpp"

namespace kemora::tableau {

// "+12.5", "-3.0", "+0.0" for a change between -0.05 and 0: one decimal, a point, a sign.
std::string variation(double pourcentage);

// The five most recent batch events: stockings, harvests with a batch, realised deaths; by date
// text newest first, equal dates in the order batches, harvests, health records, each in table order.
boost::json::array mouvementsDesLots(const ContexteProduction& ctx);

// The cards and panels over the store's tables for the local day `jour` (YYYY-MM-DD), kept
// until one of their tables changes; the alert panel is added by the command.
boost::json::object vue(Store& store, std::string_view jour);

// "dashboard.page".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::tableau
