#pragma once
// The state of a fish batch now, and its label. Never stored: recomputed from the records.
//   EtatLot e = etatDuLot(ctx, lot);            // with a ContexteProduction (contexte.hpp)
//   EtatLot e = etatDuLot(lot, sante, echantillonnages, recoltes, ventes);  // records to consider
//   libelleLot(ctx.lot(id))                     // "LOT-0001 · Bassin nord" / "Lot non retrouvé"
// The Fiches given may be whole tables or the batch's own groups: records of other batches
// are skipped either way.
#include <boost/json.hpp>

#include <optional>
#include <string>

#include "core/production/figures/contexte.hpp"

namespace kemora {

struct EtatLot {
  double effectif = 0;    // fish present now; 0 for a batch that is not "En cours"
  double morts = 0;       // dead fish recorded (realised health records of the batch)
  double recoltes = 0;    // fish taken out by harvests
  double vendus = 0;      // fish sold alive
  double kgRecoltes = 0;  // kilograms harvested
  std::optional<double> survie;  // %, none when nombreInitial is 0
  double poidsMoyen = 0;  // g, latest sampling or the stocking weight
  std::string datePoids;  // YYYY-MM-DD of that weight
  double biomasse = 0;    // kg: effectif × poidsMoyen ÷ 1000
};

EtatLot etatDuLot(const boost::json::object& lot, const Fiches& sante, const Fiches& echantillonnages,
                  const Fiches& recoltes, const Fiches& ventes);
EtatLot etatDuLot(const ContexteProduction& ctx, const boost::json::object& lot);

// code, then " · " and nom when nom is not empty; "Lot non retrouvé" without a batch.
std::string libelleLot(const boost::json::object* lot);

// The fields of EtatLot under their own names (survie null when none).
boost::json::object versJson(const EtatLot& etat);

}  // namespace kemora
