#pragma once
// Feeding figures shared by the feeding page, the alerts and the advisor.
//   tauxDeRationnement(4) == 10;  rationConseillee(etat) == etat.biomasse × taux ÷ 100 (kg/day)
//   autonomieAliment(60, rationsDeLArticle, dateDuJour(horloge)) == 6   // 10 kg a day over 30 days
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "core/production/figures/contexte.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/store/dates.hpp"

namespace kemora {

// Daily feed rate in % of the biomass by average weight (g): 15 below 1 g, 10 below 5 g, 6 below
// 20 g, 4 below 50 g, 3 below 150 g, 2.5 below 300 g, then 2.
double tauxDeRationnement(double poidsMoyen);
// Advised daily ration of a batch, kg: biomass × rate of its average weight ÷ 100.
double rationConseillee(const EtatLot& etat);

// Days of autonomy fall on the 30 local calendar days ending today: today − 29 … today.
inline constexpr int joursAutonomie = 30;
// Those 30 days, for every figure "over 30 days" of the feeding page.
struct TrenteJours {
  std::string debut, fin;
  bool contient(std::string_view date) const { return dateBienFormee(date) && date >= debut && date <= fin; }
};
TrenteJours trenteJours(std::string_view aujourdhui);
// Consumption per day of a feed: the quantities (in the article's own unit) of the rations dated
// in those 30 days, divided by 30. The rations given may be all of them or the article's own:
// only those whose stockId is the article's count.
double consommationParJour(std::string_view stockId, const Fiches& rations, std::string_view aujourdhui);
// Whole days the quantity lasts at that pace; none when the feed was not used in those days or
// its quantity is not a finite number. The alerts raise "Autonomie en aliment faible" from it.
std::optional<long long> autonomieAliment(const boost::json::object& article, const Fiches& rations,
                                          std::string_view aujourdhui);

}  // namespace kemora
