#pragma once
// The forecasts page: pessimistic, central (observed) and optimistic quantities of harvests,
// batch biomass, stocks and processing output. The groups are built once per change of the
// tables they read; a slider or a tab only scales them again.
//   "previsions.page" {baisse?, hausse?, onglet?, debut?, nombre?}
//   → {compteurs, sourcesIllisibles, registresIllisibles, baisse, hausse, onglet, lignes (window), total…}
#include <boost/json.hpp>

#include <string_view>
#include <vector>

#include "core/oversight/previsions/groupes.hpp"
#include "core/registre/registre.hpp"
#include "core/store/store.hpp"

namespace kemora::previsions {

// The sources by their identifier (also their short table name), in the counters' order.
inline constexpr std::array<std::string_view, 4> sources{"production", "lots", "stocks", "transformation"};

// Percentages kept to their slider: fall 0 to 80, rise 0 to 100, by steps of 5.
struct Scenario {
  int baisse = 20, hausse = 20;
  double pessimiste() const { return 1 - baisse / 100.0; }
  double optimiste() const { return 1 + hausse / 100.0; }
};
Scenario scenarioDemande(const json::object& args);

// One row per group: {nom, note, unite, reference, valeurs: [{texte, alerte}] × 3}; on the
// stocks (seuils) a value at or under a positive summed threshold is flagged.
json::array lignesQuantites(const std::vector<GroupeSimulation>& groupes, const Scenario& s, bool seuils);
json::array lignesTransformation(const std::vector<GroupeTransformation>& groupes, const Scenario& s);

struct Simulations {
  std::array<std::size_t, 4> compteurs{};    // lines of each source, usable or not
  std::vector<std::string> sourcesIllisibles; // identifiers of the sources that cannot be read
  std::vector<GroupeSimulation> recoltes, biomasse, stocks;
  std::vector<GroupeTransformation> transformations;
};
// Every source read once: the batches with the checked reader, counted and simulated alike.
Simulations lireSimulations(Store& store);

json::object vue(Store& store, const json::object& args);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::previsions
