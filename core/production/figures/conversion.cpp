/*
 * Divides the feed a batch received, in kg, by the weight it gained, and gives no figure when
 * either is not above zero.
 */
#include "core/production/figures/conversion.hpp"

#include "core/production/figures/lots_communs.hpp"
#include "core/store/champs.hpp"

namespace kemora {

std::optional<double> indiceDeConversion(const boost::json::object& lot, const EtatLot& etat, const Fiches& distributions) {
  const std::string_view id = texteChamp(lot, "id");
  double aliment = 0;
  // The batch is checked again on each ration, so a whole table can be passed as well as the
  // batch's own group.
  for (const auto* d : distributions)
    if (duLot(*d, id)) aliment += quantiteEnKg(d->if_contains("quantite"), texteChamp(*d, "unite"));
  const double biomasseInitiale = nombreChamp(lot, "nombreInitial") * nombreChamp(lot, "poidsMoyenInitial") / 1000;
  // Fish sold alive left the pond grown: their weight is part of the gain, as harvests are.
  const double kgVendus = etat.vendus * etat.poidsMoyen / 1000;
  const double gain = etat.biomasse + etat.kgRecoltes + kgVendus - biomasseInitiale;
  if (!(aliment > 0) || !(gain > 0)) return std::nullopt;
  // With 10 kg stocked, 90 kg present and 20 kg harvested the gain is 100 kg; 150 kg of feed gives
  // 1.5.
  return arrondiDemiHaut(aliment / gain * 100) / 100;
}

std::optional<double> indiceDeConversion(const ContexteProduction& ctx, const boost::json::object& lot, const EtatLot& etat) {
  return indiceDeConversion(lot, etat, ctx.distributionsDuLot(texteChamp(lot, "id")));
}

}  // namespace kemora
