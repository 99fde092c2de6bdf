#include "core/oversight/decision/decision.hpp"

#include <memory>

#include "core/oversight/vue_gardee.hpp"
#include "core/store/cles.hpp"

namespace kemora::decision {

void enregistrerCommandes(Registre& registre) {
  std::vector<std::string_view> cles;
  for (const auto& s : sourcesDecisionnelles) cles.push_back(cle(s.table));
  // Kept until one of the eighteen tables changes: the figures depend on nothing else.
  registre.ajouter("decision.page", [gardee = std::make_shared<VueGardee>(), cles](Noyau& n, const json::object&) -> json::value {
    return gardee->obtenir(n.store, cles, {}, nullptr, [&] { return vue(n.store); });
  });
}

}  // namespace kemora::decision
