#include "core/oversight/conseiller/conseiller.hpp"

#include <memory>

#include "core/oversight/alertes/alertes.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/registre/pagination.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora::conseiller {

namespace {

// The view with the versions of the tables, the day and the alert list it was computed from.
struct Gardee {
  std::vector<std::uint64_t> versions;
  std::string jour;
  std::shared_ptr<const std::vector<Alerte>> alertes;
  std::shared_ptr<const json::object> vue;
};

// Every table an item reads besides the alert engine's (kept on its own): the three sources,
// the hatchery and the production figures.
std::vector<std::string_view> tablesLues() {
  std::vector<std::string_view> cles{cle("qualite"), cle("logistique"), cle("transformation"), cle("reproduction")};
  for (std::string_view t : tablesProduction) cles.push_back(cle(t));
  return cles;
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  auto gardee = std::make_shared<Gardee>();
  registre.ajouter("conseiller.page", [gardee, cles = tablesLues()](Noyau& n, const json::object& args) -> json::value {
    Store& s = n.store;
    std::vector<std::uint64_t> versions;
    versions.reserve(cles.size());
    for (std::string_view c : cles) versions.push_back(s.compteur(c));
    std::string jour = dateDuJour(s.horloge());
    auto alertes = alertesDuJour(s);
    if (!gardee->vue || gardee->versions != versions || gardee->jour != jour || gardee->alertes != alertes)
      *gardee = {std::move(versions), std::move(jour), std::move(alertes), std::make_shared<const json::object>(vue(s))};
    Pagination p;
    p.filtres = {"priorite"};
    return paginer(*gardee->vue, argumentsPagination(args), p);
  });
}

}  // namespace kemora::conseiller
