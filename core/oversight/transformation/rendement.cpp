/*
 * Turns loosely typed stored quantities into numbers and averages the yields of the lines that
 * have usable ones. rendementMoyen passes each object to quantitesUtilisables, which reads both
 * amounts through quantiteLue. A failure at either step gives nullopt, and the line is then left
 * out of both the count and the mean instead of weighing as zero.
 */
#include "core/oversight/transformation/rendement.hpp"

#include <cmath>
#include <string>

#include "core/registre/formulaire.hpp"
#include "core/registre/vue_registre.hpp"

namespace kemora {

namespace {
// White space a typed quantity may carry: ASCII, no-break and narrow no-break spaces.
std::string sansBlancs(std::string_view t) {
  std::string s;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
    // The no-break space is two bytes in UTF-8 and the narrow one below is three; the extra steps
    // of i, plus the loop's own, jump over the whole character.
    if (t.substr(i).starts_with("\xC2\xA0")) { ++i; continue; }
    if (t.substr(i).starts_with("\xE2\x80\xAF")) { i += 2; continue; }
    s += t[i];
  }
  return s;
}
}  // namespace

std::optional<double> quantiteLue(const boost::json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_number()) {
    const double d = v->to_number<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
  }
  if (!v->is_string()) return std::nullopt;
  const std::string t = sansBlancs(v->get_string());
  if (t.empty()) return std::nullopt;
  const auto d = decimalSaisi(t);
  return d && std::isfinite(*d) ? d : std::nullopt;
}

std::optional<QuantitesTransformation> quantitesUtilisables(const boost::json::object& ligne) {
  const auto entree = quantiteLue(ligne.if_contains("quantiteEntree"));
  const auto sortie = quantiteLue(ligne.if_contains("quantiteSortie"));
  // An input of 0 would be a division by zero in rendementMoyen, so it is refused; an output of 0
  // is kept and yields 0 %.
  if (!entree || !sortie || *entree <= 0 || *sortie < 0) return std::nullopt;
  const boost::json::value* u = ligne.if_contains("unite");
  const std::string_view unite = u && u->is_string() ? sansEspaces(u->get_string()) : std::string_view{};
  if (unite.empty()) return std::nullopt;
  // The unit is a view into the line's own text, so the result must not outlive ligne.
  return QuantitesTransformation{*entree, *sortie, unite};
}

RendementMoyen rendementMoyen(const boost::json::array& transformations) {
  RendementMoyen r;
  double somme = 0;
  for (const auto& v : transformations) {
    const boost::json::object* o = v.if_object();
    if (!o) continue;
    const auto q = quantitesUtilisables(*o);
    if (!q) continue;
    ++r.lignes;
    r.sortieSuperieure += q->sortie > q->entree;
    // Each line weighs the same whatever its size: 10 → 5 and 100 → 80 give 50 and 80, so a mean
    // of 65.
    somme += q->sortie / q->entree * 100;
  }
  if (r.lignes > 0) r.moyenne = somme / static_cast<double>(r.lignes);
  return r;
}

}  // namespace kemora
