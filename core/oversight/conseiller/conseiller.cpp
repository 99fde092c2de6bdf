#include "core/oversight/conseiller/conseiller.hpp"

#include <memory>

#include "core/oversight/alertes/alertes.hpp"
#include "core/oversight/vue_gardee.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/registre/pagination.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora::conseiller {

namespace {

// Every table an item reads besides the alert engine's (kept on its own): the three sources,
// the hatchery and the production figures.
std::vector<std::string_view> tablesLues() {
  std::vector<std::string_view> cles{cle("qualite"), cle("logistique"), cle("transformation"), cle("reproduction")};
  for (std::string_view t : tablesProduction) cles.push_back(cle(t));
  return cles;
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("conseiller.page", [gardee = std::make_shared<VueGardee>(), cles = tablesLues()](
                                          Noyau& n, const json::object& args) -> json::value {
    Store& s = n.store;
    // Computed again for a new day or a new alert list, as well as for a change of its tables.
    const json::object& complete =
        gardee->obtenir(s, cles, dateDuJour(s.horloge()), alertesDuJour(s), [&] { return vue(s); });
    Pagination p;
    p.filtres = {"priorite"};
    return paginer(complete, argumentsPagination(args), p);
  });
}

}  // namespace kemora::conseiller
