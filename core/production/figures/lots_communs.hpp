#pragma once
// Small readings shared by the production figures (internal to figures/).
#include <boost/json.hpp>

#include <string>
#include <string_view>

#include "core/production/figures/contexte.hpp"

namespace kemora {

// The field is a text equal to the value (an absent field never matches, even an empty id).
bool champEgal(const boost::json::object& fiche, std::string_view cle, std::string_view valeur);
// The record belongs to the batch: its lotId is that id.
inline bool duLot(const boost::json::object& fiche, std::string_view lotId) { return champEgal(fiche, "lotId", lotId); }
// Usable samplings of the batch (poidsMoyen > 0), sorted by date ascending, stable.
Fiches echantillonnagesUtiles(std::string_view lotId, const Fiches& echantillonnages);
// The last of them, or nullptr: the latest date, the last in table order among equal dates.
const boost::json::object* dernierEchantillonnage(std::string_view lotId, const Fiches& echantillonnages);
// A code or name as shown: a text as it is, a number written out, anything else empty.
std::string texteAffiche(const boost::json::value* valeur);

}  // namespace kemora
