#pragma once
// End of a batch's withdrawal period after a treatment (its fish may not be sold before).
//   std::string fin = finDelaiAttente(ctx, lot, dateDuJour(horloge));  // "" when none is running
//   finDelaiAttente(lot, sante, dateRecolte)   // the harvest form asks about the harvest date
// A period is running on its last day; a harvest dated before the treatment still gets the
// warning, since only the end is compared with the day.
#include <boost/json.hpp>

#include <string>
#include <string_view>

#include "core/production/figures/contexte.hpp"

namespace kemora {

std::string finDelaiAttente(const boost::json::object& lot, const Fiches& sante, std::string_view jour);
std::string finDelaiAttente(const ContexteProduction& ctx, const boost::json::object& lot, std::string_view jour);

}  // namespace kemora
