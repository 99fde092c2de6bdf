#pragma once
// Tolerant field readers for flat records, so rules read like the records they use.
//   texteChamp(lot, "statut") == "En cours"   // "" when absent or not a text
//   nombreChamp(lot, "nombreInitial")         // nombreSouple of the field
#include <boost/json.hpp>

#include <string_view>

#include "core/store/nombres.hpp"

namespace kemora {

inline std::string_view texteChamp(const boost::json::object& fiche, std::string_view cle) {
  const auto* v = fiche.if_contains(cle);
  if (!v || !v->is_string()) return {};
  return v->get_string();
}

inline double nombreChamp(const boost::json::object& fiche, std::string_view cle) {
  return nombreSouple(fiche.if_contains(cle));
}

}  // namespace kemora
