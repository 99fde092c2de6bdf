#include "core/production/figures/lots_communs.hpp"

#include <algorithm>
#include <cmath>

#include "core/store/champs.hpp"
#include "core/store/json_texte.hpp"

namespace kemora {

bool champEgal(const boost::json::object& fiche, std::string_view cle, std::string_view valeur) {
  const auto* v = fiche.if_contains(cle);
  return v && v->is_string() && v->get_string() == valeur;
}

// A sampling counts in the figures only with a weight stored as a finite number above 0: a
// weight kept as a text ("35") is an older or damaged record, not a measure.
bool poidsMesure(const boost::json::object& echantillonnage) {
  const auto* v = echantillonnage.if_contains("poidsMoyen");
  if (!v || !v->is_number()) return false;
  const double poids = v->to_number<double>();
  return std::isfinite(poids) && poids > 0;
}

Fiches echantillonnagesUtiles(std::string_view lotId, const Fiches& echantillonnages) {
  Fiches utiles;
  for (const auto* e : echantillonnages)
    if (duLot(*e, lotId) && poidsMesure(*e)) utiles.push_back(e);
  std::stable_sort(utiles.begin(), utiles.end(),
                   [](const auto* a, const auto* b) { return texteChamp(*a, "date") < texteChamp(*b, "date"); });
  return utiles;
}

const boost::json::object* dernierEchantillonnage(std::string_view lotId, const Fiches& echantillonnages) {
  const boost::json::object* dernier = nullptr;
  for (const auto* e : echantillonnages)
    if (duLot(*e, lotId) && poidsMesure(*e) &&
        (!dernier || texteChamp(*e, "date") >= texteChamp(*dernier, "date")))
      dernier = e;
  return dernier;
}

std::string texteAffiche(const boost::json::value* v) {
  if (!v) return {};
  if (v->is_string()) return std::string(v->get_string());
  if (v->is_number()) return texteNombre(v->to_number<double>());
  return {};
}

}  // namespace kemora
