#include "core/oversight/decision/decision.hpp"

#include "core/store/cles.hpp"

namespace kemora::decision {

void enregistrerCommandes(Registre& registre) {
  // Kept until one of the eighteen tables changes: the figures depend on nothing else.
  registre.ajouter("decision.page", [](Noyau& n, const json::object&) -> json::value {
    Store& s = n.store;
    const auto vueGardee = s.garder<json::object>(
        "decision.vue",
        {cle("pisciculteurs"), cle("fermes"), cle("bassins"), cle("lots"), cle("geniteurs"), cle("sante"),
         cle("reproduction"), cle("echantillonnages"), cle("eau"), cle("production"), cle("distributions"),
         cle("stocks"), cle("equipements"), cle("personnel"), cle("formations"), cle("qualite"), cle("logistique"),
         cle("transformation")},
        [&] { return vue(s); });
    return *vueGardee;
  });
}

}  // namespace kemora::decision
