/*
 * Works out where a batch stands: fish left, deaths, harvests, live sales, survival, average
 * weight and biomass. The movements are summed first, because the headcount is what they leave of
 * the initial number, and the biomass comes last since it needs both headcount and weight. The
 * context overload passes in the batch's own groups; the main one checks each movement's batch, so
 * whole tables work too.
 */
#include "core/production/figures/etat_lot.hpp"

#include <algorithm>

#include "core/production/figures/lots_communs.hpp"
#include "core/store/champs.hpp"
#include "core/registre/statuts.hpp"

namespace kemora {

EtatLot etatDuLot(const boost::json::object& lot, const Fiches& sante, const Fiches& echantillonnages,
                  const Fiches& recoltes, const Fiches& ventes) {
  const std::string_view id = texteChamp(lot, "id");
  EtatLot e;
  for (const auto* s : sante)
    if (duLot(*s, id) && memeStatut(texteChamp(*s, "statut"), "Réalisé") && texteChamp(*s, "cible") == "Lot")
      e.morts += nombreChamp(*s, "nbMorts");
  for (const auto* r : recoltes)
    if (duLot(*r, id)) {
      e.recoltes += nombreChamp(*r, "nombrePoissons");
      e.kgRecoltes += quantiteEnKg(r->if_contains("quantite"), texteChamp(*r, "unite"));
    }
  // Sales of any other nature do not reduce the headcount.
  for (const auto* v : ventes)
    if (duLot(*v, id) && texteChamp(*v, "nature") == "Poissons vivants") e.vendus += nombreChamp(*v, "quantite");

  const double n = std::max(0.0, nombreChamp(lot, "nombreInitial"));
  // For 1000 stocked, 50 dead, 200 harvested and 100 sold, 650 remain; at 200 g each that makes
  // 130 kg. A batch not in progress skips this, so its effectif keeps the value it was created
  // with.
  if (memeStatut(texteChamp(lot, "statut"), "En cours")) e.effectif = std::max(0.0, n - e.morts - e.recoltes - e.vendus);

  // Weight and date are taken from the same source, so the date shown belongs to the weight.
  if (const auto* dernier = dernierEchantillonnage(id, echantillonnages)) {
    e.poidsMoyen = nombreChamp(*dernier, "poidsMoyen");
    e.datePoids = texteChamp(*dernier, "date");
  } else {
    e.poidsMoyen = nombreChamp(lot, "poidsMoyenInitial");
    e.datePoids = texteChamp(lot, "dateEmpoissonnement");
  }
  // Harvested and sold fish do not lower survival: only deaths do.
  if (n > 0) e.survie = std::max(0.0, (n - e.morts) / n * 100);
  e.biomasse = e.effectif * e.poidsMoyen / 1000;
  return e;
}

EtatLot etatDuLot(const ContexteProduction& ctx, const boost::json::object& lot) {
  const std::string_view id = texteChamp(lot, "id");
  return etatDuLot(lot, ctx.santeDuLot(id), ctx.echantillonnagesDuLot(id), ctx.recoltesDuLot(id), ctx.ventesDuLot(id));
}

std::string libelleLot(const boost::json::object* lot) {
  if (!lot) return "Lot non retrouvé";
  std::string libelle = texteAffiche(lot->if_contains("code"));
  const std::string_view nom = texteChamp(*lot, "nom");
  if (!nom.empty()) libelle.append(" · ").append(nom);
  return libelle;
}

boost::json::object versJson(const EtatLot& e) {
  return {{"effectif", e.effectif},
          {"morts", e.morts},
          {"recoltes", e.recoltes},
          {"vendus", e.vendus},
          {"kgRecoltes", e.kgRecoltes},
          {"survie", e.survie ? boost::json::value(*e.survie) : boost::json::value(nullptr)},
          {"poidsMoyen", e.poidsMoyen},
          {"datePoids", e.datePoids},
          {"biomasse", e.biomasse}};
}

}  // namespace kemora
