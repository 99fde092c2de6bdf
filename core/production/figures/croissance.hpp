#pragma once
// Daily growth of a batch (g/day) from its samplings, and the days it still needs to reach
// its target weight.
//   Croissance c = croissanceDuLot(ctx, lot);            // or (lot, samplings to consider)
//   std::optional<int> j = joursAvantCible(lot, etatDuLot(ctx, lot), c);
#include <boost/json.hpp>

#include <optional>

#include "core/production/figures/contexte.hpp"
#include "core/production/figures/etat_lot.hpp"

namespace kemora {

struct Croissance {
  const boost::json::object* dernier = nullptr;  // latest usable sampling
  std::optional<double> gmqRecent;               // since the previous sampling (or stocking)
  std::optional<double> gmqGlobal;               // since stocking
};

Croissance croissanceDuLot(const boost::json::object& lot, const Fiches& echantillonnages);
Croissance croissanceDuLot(const ContexteProduction& ctx, const boost::json::object& lot);

// ceil((poidsCible − poidsMoyen) ÷ gmqRecent) when the rate is > 0 and the target not reached.
std::optional<int> joursAvantCible(const boost::json::object& lot, const EtatLot& etat, const Croissance& croissance);

// {dernier (the record or null), gmqRecent, gmqGlobal} with null for none.
boost::json::object versJson(const Croissance& croissance);

}  // namespace kemora
