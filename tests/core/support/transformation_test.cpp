// Processing: the yield of the quantities, quantities checked, new batches first, texts as typed.
#include <gtest/gtest.h>

#include "core/support/transformation/transformation.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Yields are checked twice: by calling transformation::rendement directly with pairs of values,
// then through the commands and the page that show it. The batches built here carry quantities as
// JSON values, so a case can pass typed text, a stored number or null. Saving refuses negative or
// unreadable quantities, while the yield function answers such input with a dash.
json::object lot(json::value entree, json::value sortie) {
  return json::object{{"date", "2025-06-10"}, {"reference", " TR-2026-001 "}, {"matiere", "Clarias frais"},
                      {"produitFini", "Poisson fumé"}, {"quantiteEntree", entree}, {"quantiteSortie", sortie}};
}

struct CasRendement {
  const char* nom;
  json::value entree, sortie;
  const char* attendu;
};
class Rendement : public ::testing::TestWithParam<CasRendement> {};

TEST_P(Rendement, SelonLesQuantitesSaisies) {
  const json::value e = GetParam().entree, s = GetParam().sortie;
  EXPECT_EQ(transformation::rendement(&e, &s), GetParam().attendu);
}

// Yield is output over input in percent, to two decimals: 400 / 1250.5 = 0.31987, shown as "31,99
// %". Blank output counts as 0, but a blank, zero or null input gives a dash, as there is nothing
// to divide by.
INSTANTIATE_TEST_SUITE_P(
    Quantites, Rendement,
    ::testing::Values(CasRendement{"vingtCinq", "100", "25", "25 %"},
                      CasRendement{"millierEspaceVirgule", "1 250,5", "400", "31,99 %"},
                      CasRendement{"entreeNulle", "0", "10", "—"},
                      CasRendement{"entreeVide", "", "10", "—"},
                      CasRendement{"sortieVide", "100", "", "0 %"},
                      CasRendement{"espacesSeulement", "100", "   ", "0 %"},
                      CasRendement{"nombresStockes", 200, 50, "25 %"},
                      CasRendement{"sortieNegative", "100", "-3", "—"},
                      CasRendement{"illisible", "cent", "25", "—"},
                      CasRendement{"nul", nullptr, "25", "—"}),
    [](const auto& info) { return std::string(info.param.nom); });

class Transformation : public AvecCommandes {};

TEST_F(Transformation, QuantitesNegativesOuIllisiblesRefusees) {
  auto notice = [&](json::object f) { return std::string(appeler("transformation.enregistrer", {{"fiche", f}}).at("notice").as_string()); };
  EXPECT_EQ(notice(lot("100", "-3")), "La quantité sortante doit être un nombre positif ou nul.");
  EXPECT_EQ(notice(lot("abc", "3")), "La quantité entrante doit être un nombre positif ou nul.");
  json::object sansMatiere = lot("1", "1");
  sansMatiere["matiere"] = " ";
  EXPECT_EQ(notice(sansMatiere), "Renseignez la date, la référence, la matière première et le produit fini.");
  EXPECT_EQ(texteStocke("transformation"), "");
}

TEST_F(Transformation, NouveauEnTeteTexteTelQueSaisiModifieGardeSaPlace) {
  const std::string premier = creer("transformation", lot("100", "25"));
  // Blank quantities are accepted on saving and give a dash as yield; being newer, this batch
  // takes row 0 and pushes the first to row 1.
  creer("transformation", lot("   ", ""));
  json::value vue = appeler("transformation.page");
  EXPECT_EQ(vue.at("lignes").at(1).at("id").as_string(), premier);
  EXPECT_EQ(vue.at("lignes").at(1).at("rendement").as_string(), "25 %");
  EXPECT_EQ(vue.at("lignes").at(1).at("entreeSortie").as_string(), "100 / 25 kg");
  EXPECT_EQ(vue.at("lignes").at(0).at("rendement").as_string(), "—");
  EXPECT_EQ(vue.at("lignes").at(1).at("fiche").at("reference").as_string(), " TR-2026-001 ");
  // Same id with a new output: 30 / 100 gives 30 %, and the batch must still be in row 1.
  appeler("transformation.enregistrer", {{"id", premier}, {"fiche", lot("100", "30")}});
  vue = appeler("transformation.page");
  EXPECT_EQ(vue.at("lignes").at(1).at("rendement").as_string(), "30 %");
  // This command computes a yield from two typed texts, without a record id.
  EXPECT_EQ(appeler("transformation.rendement", {{"quantiteEntree", "1 250,5"}, {"quantiteSortie", "400"}}).at("rendement").as_string(),
            "31,99 %");
}

}  // namespace
}  // namespace kemora::test
