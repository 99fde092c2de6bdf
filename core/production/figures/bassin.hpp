#pragma once
// Pond figures: water volume, the dates it was emptied, and its status on a day.
//   double m3 = volumeBassin(ctx.bassin(id));                       // 0 without a pond
//   StatutBassin s = statutBassin(ctx, bassin, dateDuJour(horloge)); // linear over all ponds
//   StatutBassin s = statutBassin(bassin, fiches(*lots), jour);      // with the whole batch table
#include <boost/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/production/figures/contexte.hpp"

namespace kemora {

struct StatutBassin {
  std::string libelle;      // "Hors service", "En production", "Disponible" or "En assec"
  bool disponible = false;  // the pond may receive a new batch
  std::string detail;       // shown under the label
};

// max(0, surface) × max(0, profondeur), m³; 0 when there is no pond.
double volumeBassin(const boost::json::object* bassin);

// The dateFin of each closed batch of the pond (not "En cours", dateFin not empty) and the
// date of each transfer out of it, in batch order. `lots`: the whole table or ctx.lotsDuBassin.
std::vector<std::string> datesDeVidange(std::string_view bassinId, const Fiches& lots);
std::vector<std::string> datesDeVidange(const ContexteProduction& ctx, std::string_view bassinId);

// First matching rule: inactive → "Hors service"; a batch in progress → "En production" with
// its codes; never emptied → "Disponible"; else "Disponible" or "En assec" by assecMinJours.
StatutBassin statutBassin(const boost::json::object& bassin, const Fiches& lots, std::string_view jour);
StatutBassin statutBassin(const ContexteProduction& ctx, const boost::json::object& bassin, std::string_view jour);

boost::json::object versJson(const StatutBassin& statut);

}  // namespace kemora
