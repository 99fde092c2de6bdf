// Deliveries: required fields, the route text, counters following the status.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Checks the delivery commands with one valid form that each test alters. The first test blanks
// the required fields in turn and expects nothing stored; the second follows a delivery from
// creation to "Livrée" and reads the page after each step.
json::object livraison(std::string_view statut = "Planifiée") {
  return json::object{{"date", "2025-06-12"}, {"reference", " BL-2026-001 "}, {"produit", "Alevins"}, {"quantite", "25 têtes"},
                      {"origine", ""}, {"destination", "Niamey"}, {"statut", statut}};
}

class Logistique : public AvecCommandes {};

TEST_F(Logistique, ChampsObligatoiresRefusesEnFrancais) {
  for (const char* champ : {"reference", "produit", "destination"}) {
    json::object f = livraison();
    // Spaces alone must count as missing. The message is the same for the three fields, so champ
    // is what tells them apart.
    f[champ] = "  ";
    const json::object r = appeler("logistique.enregistrer", {{"fiche", f}}).as_object();
    EXPECT_EQ(r.at("notice").as_string(), "Veuillez renseigner la date, la référence, le produit et la destination.") << champ;
    EXPECT_EQ(r.at("champ").as_string(), champ);
  }
  EXPECT_EQ(texteStocke("logistique"), "");
}

TEST_F(Logistique, TrajetSansDepartEtCompteursSelonLeStatut) {
  const std::string id = creer("logistique", livraison());
  creer("logistique", livraison("Annulée"));
  json::value vue = appeler("logistique.page");
  // The form's empty origin is shown as a dash, so the route keeps both ends.
  EXPECT_EQ(vue.at("lignes").at(0).at("trajet").as_string(), "— → Niamey");
  EXPECT_EQ(vue.at("lignes").at(0).at("produitQuantite").as_string(), "Alevins · 25 têtes");
  EXPECT_EQ(vue.at("lignes").at(0).at("reference").as_string(), "BL-2026-001");
  // Asks for the page again on each call, so the counters reflect the store at that moment.
  auto cartes = [&] {
    std::vector<std::string> v;
    const json::value vue = appeler("logistique.page");
    for (const auto& c : vue.at("cartes").as_array()) v.emplace_back(c.at("valeur").as_string());
    return v;
  };
  // The cancelled delivery counts in the total only: 2 in all, 1 planned.
  EXPECT_EQ(cartes(), (std::vector<std::string>{"2", "1", "0", "0"}));
  const json::object r = appeler("logistique.enregistrer", {{"id", id}, {"fiche", livraison("Livrée")}}).as_object();
  EXPECT_EQ(r.at("notice").as_string(), "Livraison modifiée avec succès.");
  // The total stays at 2, which shows that the id changed the existing row and added none.
  EXPECT_EQ(cartes(), (std::vector<std::string>{"2", "0", "0", "1"}));
}

}  // namespace
}  // namespace kemora::test
