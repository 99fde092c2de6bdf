// "dashboard.page": the kept cards and panels, the alert panel from the engine's kept list, and the
// registers that could not be read.
#include <algorithm>

#include "core/oversight/alertes/alertes.hpp"
#include "core/oversight/tableau_de_bord/tableau_de_bord.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora::tableau {

namespace {

// Serves twice in vueGardee: as the tables the kept view depends on, and as the registers checked
// for damage. The key list there is written out index by index, so a table added here must be
// added there too.
constexpr std::array<std::string_view, 11> tablesLues{"pisciculteurs", "fermes",   "bassins",      "lots",
                                                     "echantillonnages", "sante", "production",   "ventes",
                                                     "distributions", "finances",  "stocks"};

// "Alertes prioritaires": the alerts above "Information" in engine order, the first five shown.
json::object panneauAlertes(const std::vector<Alerte>& alertes) {
  json::array premieres;
  std::size_t aSuivre = 0;
  for (const Alerte& a : alertes) {
    if (a.priorite == "Information") continue;
    // Counts before it tests: with 8 alerts above "Information", aSuivre ends at 8 while premieres
    // stops at 5.
    if (++aSuivre > 5) continue;
    json::object ligne{{"icone", a.priorite == "Urgent" ? "⚠️" : "🔔"},
                       {"titre", a.titre},
                       {"detail", a.domaine + " · " + a.detail},
                       {"priorite", a.priorite},
                       {"module", a.module}};
    if (!a.detailNavigateur.empty()) ligne["detailNavigateur"] = a.domaine + " · " + a.detailNavigateur;
    premieres.push_back(std::move(ligne));
  }
  // The total also counts the "Information" alerts, so it can exceed aSuivre.
  return json::object{{"aSuivre", aSuivre}, {"premieres", std::move(premieres)}, {"total", alertes.size()}};
}

json::object vueGardee(Store& store) {
  const std::string jour = dateDuJour(store.horloge());
  // The day is part of the kept name because vue depends on it as well as on the tables: a new day
  // asks for a different entry.
  const auto gardee = store.garder<json::object>(
      "dashboard " + jour,
      {cle(tablesLues[0]), cle(tablesLues[1]), cle(tablesLues[2]), cle(tablesLues[3]), cle(tablesLues[4]),
       cle(tablesLues[5]), cle(tablesLues[6]), cle(tablesLues[7]), cle(tablesLues[8]), cle(tablesLues[9]),
       cle(tablesLues[10])},
      [&] { return vue(store, jour); });
  // A copy, because the alerts and the unreadable registers are added on each call and must not
  // end up in the kept view.
  json::object r = *gardee;
  r["alertes"] = panneauAlertes(*alertesDuJour(store));
  json::array illisibles = registresIllisiblesAlertes(store);
  // Only damaged tables outside tablesAlertes are added here; those in it are left to
  // registresIllisiblesAlertes.
  for (std::string_view t : tablesLues)
    if (store.estEndommagee(cle(t)) &&
        std::find(tablesAlertes.begin(), tablesAlertes.end(), t) == tablesAlertes.end())
      illisibles.emplace_back(avertissementRegistreIllisible(cle(t)));
  r["registresIllisibles"] = std::move(illisibles);
  return r;
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("dashboard.page", [](Noyau& n, const json::object&) -> json::value { return vueGardee(n.store); });
}

}  // namespace kemora::tableau
