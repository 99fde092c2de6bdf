/*
 * Computes a pond's volume and decides whether it can take fish on a given day. The status is
 * worked out from the pond's own record and from the batches linked to it, with datesDeVidange
 * supplying the days it was emptied. The overloads taking a context only narrow the batches to
 * those of the pond, then run the same rules.
 */
#include "core/production/figures/bassin.hpp"

#include <algorithm>

#include "core/production/figures/lots_communs.hpp"
#include "core/store/champs.hpp"
#include "core/store/dates.hpp"
#include "core/registre/statuts.hpp"

namespace kemora {

double volumeBassin(const boost::json::object* bassin) {
  if (!bassin) return 0;
  // Each factor is clamped on its own: clamping only the product would let -2 and -3 make 6.
  return std::max(0.0, nombreChamp(*bassin, "surface")) * std::max(0.0, nombreChamp(*bassin, "profondeur"));
}

std::vector<std::string> datesDeVidange(std::string_view bassinId, const Fiches& lots) {
  std::vector<std::string> dates;
  for (const auto* lot : lots) {
    const std::string_view fin = texteChamp(*lot, "dateFin");
    // A closed batch without an end date adds nothing here, but its transfers below still count,
    // as do those of a batch still in progress elsewhere.
    if (champEgal(*lot, "bassinId", bassinId) && !memeStatut(texteChamp(*lot, "statut"), "En cours") && !fin.empty())
      dates.emplace_back(fin);
    if (const auto* transferts = lot->if_contains("transferts"); transferts && transferts->is_array())
      for (const auto& t : transferts->get_array())
        if (const auto* o = t.if_object(); o && champEgal(*o, "deBassinId", bassinId))
          dates.emplace_back(texteChamp(*o, "date"));
  }
  return dates;
}

std::vector<std::string> datesDeVidange(const ContexteProduction& ctx, std::string_view bassinId) {
  return datesDeVidange(bassinId, ctx.lotsDuBassin(bassinId));
}

StatutBassin statutBassin(const boost::json::object& bassin, const Fiches& lots, std::string_view jour) {
  if (!memeStatut(texteChamp(bassin, "statut"), "Actif")) return {"Hors service", false, "Bassin inactif"};

  const std::string_view id = texteChamp(bassin, "id");
  bool enProduction = false;
  std::string codes;
  for (const auto* lot : lots)
    if (memeStatut(texteChamp(*lot, "statut"), "En cours") && champEgal(*lot, "bassinId", id)) {
      // The flag is tested before it is set, so the first code gets no comma: "L1, L2".
      if (enProduction) codes += ", ";
      enProduction = true;
      codes += texteAffiche(lot->if_contains("code"));
    }
  if (enProduction) return {"En production", false, codes};

  const auto dates = datesDeVidange(id, lots);
  if (dates.empty()) return {"Disponible", true, "Jamais empoissonné"};
  // The dates are compared as text, so their order is chronological only with the year first and
  // padded fields. The early return above guarantees an element to dereference.
  const std::string& derniere = *std::max_element(dates.begin(), dates.end());

  // When no gap can be computed it counts as 0 days. With a minimum of 7, a pond emptied 10 days
  // ago is available; with 14 it is still drying, and the date shown is 14 days after the last
  // emptying.
  const int e = ecartJours(derniere, jour).value_or(0);
  const double m = nombreChamp(bassin, "assecMinJours");
  if (e >= m) return {"Disponible", true, "vidé depuis " + std::to_string(e) + " j"};
  return {"En assec", false, "prêt le " + afficherDate(std::string_view(ajouterJours(derniere, m)))};
}

StatutBassin statutBassin(const ContexteProduction& ctx, const boost::json::object& bassin, std::string_view jour) {
  return statutBassin(bassin, ctx.lotsDuBassin(texteChamp(bassin, "id")), jour);
}

boost::json::object versJson(const StatutBassin& s) {
  return {{"libelle", s.libelle}, {"disponible", s.disponible}, {"detail", s.detail}};
}

}  // namespace kemora
