/*
 * Turns a batch's biomass and average weight into a daily ration, and the recent rations of a feed
 * into the days its stock will last. The second figure takes its pace from consommationParJour,
 * whose window comes from trenteJours, so the window and the divisor both follow joursAutonomie.
 * The caller supplies the day and the records.
 */
#include "core/production/figures/alimentation.hpp"

#include <cmath>

#include "core/store/champs.hpp"
#include "core/store/dates.hpp"

namespace kemora {

double tauxDeRationnement(double w) {
  // Bounds are exclusive and the first match wins: exactly 5 g gives 6, not 10.
  if (w < 1) return 15;
  if (w < 5) return 10;
  if (w < 20) return 6;
  if (w < 50) return 4;
  if (w < 150) return 3;
  if (w < 300) return 2.5;
  return 2;
}

double rationConseillee(const EtatLot& etat) { return etat.biomasse * tauxDeRationnement(etat.poidsMoyen) / 100; }

TrenteJours trenteJours(std::string_view aujourdhui) {
  return {ajouterJours(aujourdhui, -(joursAutonomie - 1)), std::string(aujourdhui)};
}

double consommationParJour(std::string_view stockId, const Fiches& rations, std::string_view aujourdhui) {
  const TrenteJours jours = trenteJours(aujourdhui);
  double total = 0;
  for (const auto* r : rations) {
    if (texteChamp(*r, "stockId") != stockId) continue;
    if (jours.contient(texteChamp(*r, "date"))) total += nombreChamp(*r, "quantite");
  }
  // Days without use count too: 60 kg given on two days only still makes 2 kg a day.
  return total / joursAutonomie;
}

std::optional<long long> autonomieAliment(const boost::json::object& article, const Fiches& rations,
                                          std::string_view aujourdhui) {
  const boost::json::value* q = article.if_contains("quantite");
  if (!q || !q->is_number() || !std::isfinite(q->to_number<double>())) return std::nullopt;
  const double parJour = consommationParJour(texteChamp(article, "id"), rations, aujourdhui);
  // Written as a negation so that NaN is refused along with zero, before the division.
  if (!(parJour > 0)) return std::nullopt;
  // A quotient that lands on a whole number must not lose a day to rounding (0.6 ÷ 0.1).
  return static_cast<long long>(std::floor(q->to_number<double>() / parJour + 1e-9));
}

}  // namespace kemora
