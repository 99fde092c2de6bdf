// Deleting a batch: refused while any record points to it; batches are closed instead.
#include "core/registre/registre_metier.hpp"
#include "core/production/lots/lots.hpp"
#include "core/store/champs.hpp"

namespace kemora::lots {

std::optional<std::string> refusSuppression(Store& store, const json::object& lot) {
  const std::string_view id = texteChamp(lot, "id");
  // Every stored row counts, whatever its target or status.
  auto compter = [&](std::string_view table) { return compterRattaches(store, table, "lotId", id); };
  const std::size_t soins = compter("sante"), echantillons = compter("echantillonnages"),
                    rations = compter("distributions"), recoltes = compter("production"), ventes = compter("ventes");
  // Hatchery spawns and purchases name the batch they created: deleting it would leave them dangling.
  const std::size_t pontes = compter("reproduction"), achats = compter("achats");
  if (soins + echantillons + rations + recoltes + ventes + pontes + achats == 0) return std::nullopt;
  auto n = [](std::size_t x) { return std::to_string(x); };
  std::string liste = n(soins) + " soin(s), " + n(echantillons) + " échantillonnage(s), " + n(rations) +
                      " ration(s), " + n(recoltes) + " récolte(s)";
  if (pontes + achats == 0)
    liste += " et " + n(ventes) + " vente(s)";
  else
    liste += ", " + n(ventes) + " vente(s), " + n(pontes) + " ponte(s) d’écloserie et " + n(achats) + " achat(s)";
  return "Suppression refusée : " + liste + " liés. Clôturez le lot à la place.";
}

}  // namespace kemora::lots
