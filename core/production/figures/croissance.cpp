/*
 * Derives a batch's daily weight gain from its samplings and projects when it will reach its
 * target weight. croissanceDuLot compares the last usable sampling with the stocking data and with
 * the sampling before it; joursAvantCible then relies on the recent rate alone. A rate that cannot
 * be computed stays empty through to the JSON, where it becomes null.
 */
#include "core/production/figures/croissance.hpp"

#include <cmath>

#include "core/production/figures/lots_communs.hpp"
#include "core/store/champs.hpp"
#include "core/store/dates.hpp"

namespace kemora {

namespace {
// g/day between two weighings, two decimals, halves up; none unless the second is later.
std::optional<double> taux(std::string_view date1, double poids1, std::string_view date2, double poids2) {
  const auto d = ecartJours(date1, date2);
  // Two weighings on the same day give no rate, which also keeps the division below away from
  // zero.
  if (!d || *d <= 0) return std::nullopt;
  // From 50 g to 120 g in 30 days is 2.333 a day, returned as 2.33.
  return arrondiDemiHaut((poids2 - poids1) / *d * 100) / 100;
}

boost::json::value ouNul(const std::optional<double>& v) { return v ? boost::json::value(*v) : boost::json::value(nullptr); }
}  // namespace

Croissance croissanceDuLot(const boost::json::object& lot, const Fiches& echantillonnages) {
  const Fiches utiles = echantillonnagesUtiles(texteChamp(lot, "id"), echantillonnages);
  Croissance c;
  if (utiles.empty()) return c;
  // This points to the caller's record, so the samplings must outlive the result.
  c.dernier = utiles.back();
  const std::string_view dateDebut = texteChamp(lot, "dateEmpoissonnement");
  const double poidsDebut = nombreChamp(lot, "poidsMoyenInitial");
  const std::string_view dateFin = texteChamp(*c.dernier, "date");
  const double poidsFin = nombreChamp(*c.dernier, "poidsMoyen");
  c.gmqGlobal = taux(dateDebut, poidsDebut, dateFin, poidsFin);
  if (utiles.size() >= 2) {
    const auto* precedent = utiles[utiles.size() - 2];
    c.gmqRecent = taux(texteChamp(*precedent, "date"), nombreChamp(*precedent, "poidsMoyen"), dateFin, poidsFin);
  } else {
    // With a single sampling, stocking is the previous weighing, so both rates are the same.
    c.gmqRecent = c.gmqGlobal;
  }
  return c;
}

Croissance croissanceDuLot(const ContexteProduction& ctx, const boost::json::object& lot) {
  return croissanceDuLot(lot, ctx.echantillonnagesDuLot(texteChamp(lot, "id")));
}

std::optional<int> joursAvantCible(const boost::json::object& lot, const EtatLot& etat, const Croissance& c) {
  const double cible = nombreChamp(lot, "poidsCible");
  if (!c.gmqRecent || *c.gmqRecent <= 0 || !(cible > etat.poidsMoyen)) return std::nullopt;
  // Rounded up because a part of a day still has to pass: 50 g missing at 4 g a day is 12.5, so 13
  // days.
  return static_cast<int>(std::ceil((cible - etat.poidsMoyen) / *c.gmqRecent));
}

boost::json::object versJson(const Croissance& c) {
  return {{"dernier", c.dernier ? boost::json::value(*c.dernier) : boost::json::value(nullptr)},
          {"gmqRecent", ouNul(c.gmqRecent)},
          {"gmqGlobal", ouNul(c.gmqGlobal)}};
}

}  // namespace kemora
