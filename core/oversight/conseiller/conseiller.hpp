#pragma once
// The advisor: a fixed set of local rules that turn the registers into explained advice, each
// item saying what was observed and what to do. Read-only, no network.
//   std::vector<Conseil> c = calculerConseils(qualite, logistique, transformation, conseilsProduction(store));
//   "conseiller.page" {filtres?: {priorite}, debut?, nombre?}
//     → {compteurs, sources, avertissement, registresIllisibles, lignes (the items shown), total…}
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/registre/registre.hpp"

namespace kemora::conseiller {

struct Conseil {
  std::string id, priorite, domaine, titre, explication, recommandation;
};

// The items of the alert engine and of the production figures, in their own order.
std::vector<Conseil> conseilsProduction(Store& store);
// The rules over the quality, logistics and processing lines, the production items appended,
// then the fallbacks; sorted by priority rank, stable.
std::vector<Conseil> calculerConseils(const boost::json::array& qualite, const boost::json::array& logistique,
                                      const boost::json::array& transformation, std::vector<Conseil> production);

// The whole page, computed from the stored tables.
boost::json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::conseiller
