#pragma once
// Feed conversion index of a batch: kg of feed per kg of fish gained, two decimals.
//   std::optional<double> ic = indiceDeConversion(ctx, lot, etatDuLot(ctx, lot));
// The gain counts the fish still there, the kilograms harvested and the fish sold alive
// (vendus × poidsMoyen ÷ 1000), less the stocked biomass; none unless feed and gain are > 0.
#include <boost/json.hpp>

#include <optional>

#include "core/production/figures/contexte.hpp"
#include "core/production/figures/etat_lot.hpp"

namespace kemora {

std::optional<double> indiceDeConversion(const boost::json::object& lot, const EtatLot& etat, const Fiches& distributions);
std::optional<double> indiceDeConversion(const ContexteProduction& ctx, const boost::json::object& lot, const EtatLot& etat);

}  // namespace kemora
