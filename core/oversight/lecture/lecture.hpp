#pragma once
// Fields of records as the analysis pages read them, whatever was stored.
//   texteNet(fiche, "produit")              // " Tilapia " → "Tilapia"; 12, null, absent → ""
//   nombreLu(fiche.if_contains("quantite")) // 12, "1 234,5" → 1234.5; "", "abc", absent → nothing
#include <boost/json.hpp>

#include <optional>
#include <string_view>

namespace kemora {

std::string_view texteNet(const boost::json::object& fiche, std::string_view champ);
// A finite number as it is; a text that is not blank, with every white space removed and its
// first comma read as a point, when it is a plain finite decimal; nothing otherwise.
std::optional<double> nombreLu(const boost::json::value* valeur);

}  // namespace kemora
