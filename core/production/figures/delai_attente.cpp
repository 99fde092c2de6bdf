/*
 * Finds the latest day on which a treatment still holds back a batch's sale, looking only at
 * completed health records that target the whole batch and carry a positive delay.
 */
#include "core/production/figures/delai_attente.hpp"

#include "core/production/figures/lots_communs.hpp"
#include "core/store/champs.hpp"
#include "core/store/dates.hpp"
#include "core/registre/statuts.hpp"

namespace kemora {

std::string finDelaiAttente(const boost::json::object& lot, const Fiches& sante, std::string_view jour) {
  const std::string_view id = texteChamp(lot, "id");
  std::string plusTard;
  for (const auto* s : sante) {
    if (!duLot(*s, id) || !memeStatut(texteChamp(*s, "statut"), "Réalisé") || texteChamp(*s, "cible") != "Lot") continue;
    const double delai = nombreChamp(*s, "delaiAttenteJours");
    if (!(delai > 0)) continue;
    std::string fin = ajouterJours(texteChamp(*s, "date"), delai);
    // With periods ending on the 10th and the 15th of a month, asking on the 12th or the 15th
    // gives the 15th; asking on the 16th leaves the text empty.
    if (!fin.empty() && fin >= jour && fin > plusTard) plusTard = std::move(fin);
  }
  return plusTard;
}

std::string finDelaiAttente(const ContexteProduction& ctx, const boost::json::object& lot, std::string_view jour) {
  return finDelaiAttente(lot, ctx.santeDuLot(texteChamp(lot, "id")), jour);
}

}  // namespace kemora
