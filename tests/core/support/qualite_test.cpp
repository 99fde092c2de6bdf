// Quality checks: date and product required, a lower-case result counted and kept.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Checks are sent through the commands, then read back from the page and the stored text. The page
// may tidy a result for display and counting, but the table must keep the text it was given.
class Qualite : public AvecCommandes {};

TEST_F(Qualite, ProduitOuDateManquantRefuse) {
  for (const json::object& f : {json::object{{"date", "2025-06-10"}, {"produitLot", "  "}},
                                json::object{{"date", ""}, {"produitLot", "Tilapia frais"}}}) {
    const json::object r = appeler("qualite.enregistrer", {{"fiche", f}}).as_object();
    EXPECT_FALSE(r.at("ok").as_bool());
    EXPECT_EQ(r.at("notice").as_string(), "Renseignez la date et le produit / lot avant d'enregistrer.");
  }
  EXPECT_EQ(texteStocke("qualite"), "");
}

TEST_F(Qualite, ResultatEnMinusculesCompteListeEtGarde) {
  stocker("qualite", json::array{json::object{{"id", "q1"}, {"date", "2025-06-01"}, {"produitLot", "Silures fumés"},
                                              {"resultat", "conforme"}, {"observations", ""}}});
  // No date is given, so the record receives a default one, seen on the page below as 14/06/2025.
  const std::string id = creer("qualite", json::object{{"produitLot", " Tilapia frais – LOT-0003 "}, {"resultat", "Non conforme"}});
  const json::value vue = appeler("qualite.page");
  ASSERT_EQ(vue.at("lignes").as_array().size(), 2u);
  EXPECT_EQ(vue.at("lignes").at(0).at("statut").as_string(), "Conforme");
  EXPECT_EQ(vue.at("lignes").at(1).at("date").as_string(), "14/06/2025");
  EXPECT_EQ(vue.at("cartes").at(1).at("valeur").as_string(), "1");
  EXPECT_EQ(vue.at("cartes").at(2).at("valeur").as_string(), "1");
  appeler("qualite.supprimer", {{"id", id}});
  // The quotation marks in the search make it match the whole lower-case value; "Non conforme"
  // could not satisfy it.
  EXPECT_NE(texteStocke("qualite").find("\"conforme\""), std::string::npos);
}

}  // namespace
}  // namespace kemora::test
