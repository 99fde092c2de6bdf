/*
 * Reads record fields leniently: texts are trimmed as views, and numbers are accepted both as JSON
 * numbers and as typed decimals.
 */
#include "core/oversight/lecture/lecture.hpp"

#include <cctype>
#include <cmath>
#include <string>

#include "core/registre/formulaire.hpp"
#include "core/store/champs.hpp"

namespace kemora {

// The view is narrowed, not copied. The casts matter because isspace is undefined for negative
// values, which bytes of accented letters can be where char is signed.
std::string_view texteNet(const boost::json::object& fiche, std::string_view champ) {
  std::string_view t = texteChamp(fiche, champ);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}

std::optional<double> nombreLu(const boost::json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_number()) {
    const double d = v->to_number<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
  }
  if (!v->is_string()) return std::nullopt;
  std::string t;
  for (char c : v->get_string())
    if (!std::isspace(static_cast<unsigned char>(c))) t += c;
  if (t.empty()) return std::nullopt;
  return decimalSaisi(t);
}

}  // namespace kemora
