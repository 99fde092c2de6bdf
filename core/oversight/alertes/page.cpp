// The alerts page: the four counters and the domain choices over the whole list, the list in
// engine order filtered by priority and domain and cut into windows by the core.
#include <algorithm>
#include <array>

#include "core/oversight/alertes/page.hpp"
#include "core/oversight/alertes/regles.hpp"
#include "core/registre/pagination.hpp"

namespace kemora {

namespace {

// The engine's domains in French alphabetical order (an accented capital sorts as its letter).
constexpr std::array<std::string_view, 11> ordreDomaines{
    "Alimentation", "Bassins", "Croissance", "Écloserie", "Équipements", "Qualité de l’eau",
    "Récoltes",     "Santé",   "Sauvegarde", "Stocks",    "Ventes"};

std::size_t rangDomaine(std::string_view d) {
  const auto it = std::find(ordreDomaines.begin(), ordreDomaines.end(), d);
  return static_cast<std::size_t>(it - ordreDomaines.begin());
}

// The small upper line of a card, shown in capitals by the page: "Urgent · Qualité de l’eau".
std::string entete(const Alerte& a) { return a.priorite + " · " + a.domaine; }

json::object vueComplete(const std::vector<Alerte>& alertes) {
  std::size_t urgentes = 0, attention = 0, informations = 0;
  std::vector<std::string_view> domaines;
  json::array lignes;
  lignes.reserve(alertes.size());
  for (const Alerte& a : alertes) {
    urgentes += a.priorite == "Urgent";
    attention += a.priorite == "Attention";
    informations += a.priorite == "Information";
    if (std::find(domaines.begin(), domaines.end(), a.domaine) == domaines.end()) domaines.push_back(a.domaine);
    json::object ligne = versJson(a);
    ligne["entete"] = entete(a);
    lignes.push_back(std::move(ligne));
  }
  std::stable_sort(domaines.begin(), domaines.end(),
                   [](std::string_view x, std::string_view y) { return rangDomaine(x) < rangDomaine(y); });
  json::array choixDomaines;
  for (auto d : domaines) choixDomaines.emplace_back(d);
  return json::object{
      {"compteurs", json::object{{"urgentes", urgentes},
                                 {"attention", attention},
                                 {"informations", informations},
                                 {"domaines", domaines.size()}}},
      {"domaines", std::move(choixDomaines)},
      {"lignes", std::move(lignes)},
  };
}

}  // namespace

json::object vueAlertes(Store& store, const json::object& args) {
  const auto complete = alertes::garderAvecAlertes<json::object>(
      store, "alertes.page", [&](std::string_view, bool) { return vueComplete(*alertesDuJour(store)); });
  Pagination p;
  p.filtres = {"priorite", "domaine"};
  json::object vue = paginer(*complete, args, p);
  vue["registresIllisibles"] = registresIllisiblesAlertes(store);
  return vue;
}

void enregistrerCommandesAlertes(Registre& registre) {
  // {filtres?: {priorite?, domaine?}, debut?, nombre?}
  registre.ajouter("alertes.page", [](Noyau& n, const json::object& args) -> json::value { return vueAlertes(n.store, args); });
}

}  // namespace kemora
