#pragma once
// The tables the reports read, parsed once by the store and shared: the production context
// (batches, ponds, samplings, health, harvests, sales) and the other registers by their readers.
#include <boost/json.hpp>

#include <array>
#include <memory>
#include <string_view>

#include "core/production/figures/contexte.hpp"
#include "core/store/store.hpp"

namespace kemora {

struct SourcesRapports {
  std::shared_ptr<const ContexteProduction> production;
  Lignes pisciculteurs, fermes, geniteurs, reproduction, eau, stocks, finances, encaissements, achats;
  boost::json::object structure;
};

// Short names of every table a report reads (the page warns about those it cannot read).
inline constexpr std::array<std::string_view, 16> tablesRapports{
    "structure", "pisciculteurs", "fermes",   "bassins", "lots",    "sante",         "reproduction", "geniteurs",
    "echantillonnages", "eau",   "production", "stocks", "ventes",  "encaissements", "achats",       "finances"};

SourcesRapports lireSourcesRapports(Store& store);

}  // namespace kemora
