// The logistics page: every stored delivery in stored order, whatever its status, and the counts.
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/support/logistique/logistique.hpp"

namespace kemora::logistique {

json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("logistique")).lignes;
  json::array lignes;
  pourChaqueFiche(*table, [&](const json::object& f) {
    const std::string quantite = texteLu(f, "quantite");
    std::string produit = texteLu(f, "produit");
    // The quantity shares the product's column: "Alevins" with "200" reads "Alevins · 200", and an
    // empty quantity leaves no dangling separator.
    if (!quantite.empty()) produit += " · " + quantite;
    // Origin and carrier are optional, hence their dash when empty, whereas the form refuses an
    // empty destination. The search text takes product and quantity from the record, not from the
    // joined column, which is moved away here.
    json::object l{{"id", texteChamp(f, "id")},
                   {"code", ""},
                   {"fiche", f},
                   {"date", afficherDate(texteLu(f, "date"))},
                   {"reference", texteLu(f, "reference")},
                   {"produitQuantite", std::move(produit)},
                   {"trajet", texteOuTiret(f, "origine") + " → " + texteLu(f, "destination")},
                   {"transporteur", texteOuTiret(f, "transporteur")},
                   {"recherche", texteRecherche(f, {"reference", "produit", "quantite", "origine", "destination",
                                                    "transporteur", "statut"})}};
    ajouterStatut(l, f, "statut", statuts);
    lignes.push_back(std::move(l));
  });
  // Taken while the array is still whole, as it is moved into the answer below.
  const std::size_t n = lignes.size();
  auto compte = [&](std::string_view s) { return afficherCompte(compterStatut(*table, "statut", s)); };
  // Cancelled deliveries have a status but no card, so the cards need not add up: 10 deliveries of
  // which 2 are cancelled show 10 in total and 8 shared between the other three.
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Total livraisons", afficherCompte(n), "enregistrées"),
                             carteStat("Planifiées", compte("Planifiée"), "livraisons"),
                             carteStat("En cours", compte("En cours"), "livraisons"),
                             carteStat("Livrées", compte("Livrée"), "livraisons")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"statut", choixStatuts(statuts)}}},
  };
}

}  // namespace kemora::logistique
