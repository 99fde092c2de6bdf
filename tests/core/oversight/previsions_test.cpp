// The forecasts page through its command, on the real store: groups by name and exact unit,
// the three scenario columns, thresholds, processing yield, the biomass of the batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Stores rows, asks the forecasts command for one tab and compares its lines, flattened to text,
// with the expected reference and scenarios. The sliders lower the pessimistic value and raise the
// optimistic one, while the central value stays put: at the default of 20 each, 150 gives 120, 150
// and 180. This builder makes the id from product and unit, so two rows alike in both share an id
// and must still count as two.
json::object ligne(std::string_view produit, json::value quantite, std::string_view unite) {
  return json::object{{"id", std::string("r-") + std::string(produit) + std::string(unite)},
                      {"produit", produit}, {"quantite", quantite}, {"unite", unite}};
}

class Previsions : public AvecCommandes {
 protected:
  json::object page(std::string_view onglet, int baisse = 20, int hausse = 20) {
    json::value v = appeler("previsions.page", {{"onglet", onglet}, {"baisse", baisse}, {"hausse", hausse}});
    return v.is_object() ? v.as_object() : json::object{};
  }
  // Each row as "nom|unité|référence|pessimiste|central|optimiste", a flagged value ending in "!".
  static std::vector<std::string> lignes(const json::object& vue) {
    std::vector<std::string> r;
    for (const auto& l : vue.at("lignes").as_array()) {
      std::string t = std::string(l.at("nom").as_string()) + "|" + std::string(l.at("unite").as_string()) + "|" +
                      std::string(l.at("reference").as_string());
      for (const auto& v : l.at("valeurs").as_array())
        t += "|" + std::string(v.at("texte").as_string()) + (v.at("alerte").as_bool() ? "!" : "");
      r.push_back(t);
    }
    return r;
  }
};

TEST_F(Previsions, RecoltesRegroupeesParNomEtUniteExacte) {
  // Names merge whatever their case or outer spaces, 100 + "50" = 150 kg, but units do not: the Kg
  // and g rows are neither added to kg nor listed. Clarias, with only a negative and an empty
  // quantity, yields no line.
  stocker("production", json::array{ligne("Tilapia frais", 100, "kg"), ligne(" tilapia frais", "50", "kg"),
                                    ligne("Tilapia frais", "0,2", "tonnes"), ligne("Tilapia frais", 7, "g"),
                                    ligne("Tilapia frais", 9, "Kg"), ligne("Clarias", -4, "kg"),
                                    ligne("Clarias", "", "kg"), ligne("", 3, "sacs")});
  const json::object v = page("production");
  EXPECT_EQ(lignes(v), (std::vector<std::string>{"Non renseigné|sacs|3|2,4|3|3,6",
                                                 "Tilapia frais|kg|150|120|150|180",
                                                 "Tilapia frais|tonnes|0,2|0,16|0,2|0,24"}));
  // The counter takes all eight stored rows, even those that gave no line.
  EXPECT_EQ(v.at("compteurs").at("production").as_int64(), 8);
}

struct CasCurseurs {
  int baisse, hausse;
  std::vector<std::string> attendu;
};

class CurseursDesStocks : public Previsions, public ::testing::WithParamInterface<CasCurseurs> {};

// 30 sacs against a summed threshold of 25: flagged where the scenario falls to the threshold.
TEST_P(CurseursDesStocks, SignaleLeScenarioAuSeuil) {
  // The two spellings form one group shown under the first, and their thresholds add up: 15 + "10"
  // = 25.
  json::object a = ligne("Aliment 3 mm", 20, "sacs"), b = ligne("aliment 3 mm", 10, "sacs");
  a["seuilAlerte"] = 15;
  b["seuilAlerte"] = "10";
  json::object sansSeuil = ligne("Chaux", 10, "sacs");
  // A zero threshold counts as none, so the note stays empty.
  sansSeuil["seuilAlerte"] = 0;
  stocker("stocks", json::array{a, b, sansSeuil});
  const json::object v = page("stocks", GetParam().baisse, GetParam().hausse);
  EXPECT_EQ(lignes(v), GetParam().attendu);
  EXPECT_EQ(v.at("lignes").at(0).at("note").as_string(), "Seuil : 25 sacs");
  EXPECT_EQ(v.at("lignes").at(1).at("note").as_string(), "");
}

// 30 × 0.8 = 24 is under 25 and flagged; 30 × 0.85 = 25.5 is not. Sliders settle on the nearest
// multiple of 5, so 17 becomes 15 and 3 becomes 5, and a rise of 150 is held at 100, giving 60.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, CurseursDesStocks,
    ::testing::Values(CasCurseurs{20, 20, {"Aliment 3 mm|sacs|30|24!|30|36", "Chaux|sacs|10|8|10|12"}},
                      CasCurseurs{0, 0, {"Aliment 3 mm|sacs|30|30|30|30", "Chaux|sacs|10|10|10|10"}},
                      // A value that is the threshold is at the threshold; the sliders keep to their steps.
                      CasCurseurs{15, 100, {"Aliment 3 mm|sacs|30|25,5|30|60", "Chaux|sacs|10|8,5|10|20"}},
                      CasCurseurs{80, 150, {"Aliment 3 mm|sacs|30|6!|30|60", "Chaux|sacs|10|2|10|20"}},
                      CasCurseurs{17, 3, {"Aliment 3 mm|sacs|30|25,5|30|31,5", "Chaux|sacs|10|8,5|10|10,5"}}));

TEST_F(Previsions, TransformationAuRendementDesSommes) {
  auto lot = [](std::string_view id, std::string_view produit, json::value entree, json::value sortie,
                std::string_view unite = "kg") {
    return json::object{{"id", id},         {"produitFini", produit}, {"matiere", "Tilapia frais"},
                        {"quantiteEntree", entree}, {"quantiteSortie", sortie}, {"unite", unite}};
  };
  // The yield divides summed output by summed input: (40 + 25) / (100 + 50) = 43.33 %, where
  // averaging 40 % and 50 % would give 45 %. t4, without input, and t5, in grams, stay out of both
  // sums. t6 has no finished product and is listed under its raw material.
  stocker("transformation",
          json::array{lot("t1", "Tilapia fumé", 100, 40), lot("t2", "tilapia fumé", "50", "25"),
                      lot("t3", "Tilapia fumé", 80, ""),   // not produced yet: left out of the yield
                      lot("t4", "Tilapia fumé", 0, 10), lot("t5", "Tilapia fumé", 10, 5, "g"),
                      lot("t6", "", 10, 6)});
  const json::object v = page("transformation");
  // The reference is a percentage here, but the scenarios apply to the output: 65 kg gives 52, 65
  // and 78.
  EXPECT_EQ(lignes(v), (std::vector<std::string>{"Tilapia frais|kg|60 %|4,8|6|7,2",
                                                 "Tilapia fumé|kg|43,33 %|52|65|78"}));
  EXPECT_EQ(v.at("lignes").at(1).at("note").as_string(), "Entrée : 150 kg");
  EXPECT_EQ(v.at("compteurs").at("transformation").as_int64(), 6);
}

// The batches are read once: the counter and the tab count the same lines (one without id
// included), and the biomass follows the deaths and samplings recorded.
TEST_F(Previsions, BiomasseDesLotsEnCoursSuitSanteEtEchantillonnages) {
  auto lot = [](std::string_view id, std::string_view espece, std::string_view statut, double nombre) {
    json::object l{{"espece", espece}, {"statut", statut}, {"nombreInitial", nombre}, {"poidsMoyenInitial", 100}};
    // Without an id the key is left out altogether, not stored empty.
    if (!id.empty()) l["id"] = id;
    return l;
  };
  // (1000 + 500) × 100 g = 150 kg of Tilapia, and 10 × 100 g = 1 kg for the batch without id. l3
  // is finished: it adds no biomass, yet the counter includes it.
  stocker("lots", json::array{lot("l1", "Tilapia", "En cours", 1000), lot("l2", "tilapia", "En cours", 500),
                              lot("", "Clarias", "En cours", 10), lot("l3", "Clarias", "Terminé", 800)});
  EXPECT_EQ(lignes(page("lots")),
            (std::vector<std::string>{"Clarias|kg|1|0,8|1|1,2", "Tilapia|kg|150|120|150|180"}));
  EXPECT_EQ(page("lots").at("compteurs").at("lots").as_int64(), 4);

  // Each record changes one factor: the deaths lower l1's count, the sampling replaces l2's mean
  // weight.
  stocker("sante", json::array{json::object{{"id", "s1"}, {"lotId", "l1"}, {"statut", "Réalisé"}, {"cible", "Lot"},
                                            {"nbMorts", 100}}});
  stocker("echantillonnages", json::array{json::object{{"id", "e1"}, {"lotId", "l2"}, {"date", "2025-06-01"},
                                                       {"poidsMoyen", 200}}});
  // 900 × 100 g + 500 × 200 g
  EXPECT_EQ(lignes(page("lots")),
            (std::vector<std::string>{"Clarias|kg|1|0,8|1|1,2", "Tilapia|kg|190|152|190|228"}));
}

TEST_F(Previsions, UneSourceIllisibleEstNommeeEtLesAutresMarchent) {
  stocker("production", json::array{ligne("Tilapia frais", 150, "kg")});
  // The two failures are reported apart: stocks has its own tab and is named as a source, while
  // sante, which adjusts the batches' biomass, appears as a register warning.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("stocks")), "[{\"id\":\"x\", illisible"},
                                   {std::string(cle("sante")), "{pas une liste"}}));
  const json::object v = page("production");
  EXPECT_EQ(v.at("sourcesIllisibles"), (json::array{"stocks"}));
  EXPECT_EQ(v.at("registresIllisibles"), (json::array{avertissementRegistreIllisible(cle("sante"))}));
  EXPECT_EQ(lignes(v), (std::vector<std::string>{"Tilapia frais|kg|150|120|150|180"}));
  // An unreadable source gives an empty tab and a zero counter, not a failed page.
  EXPECT_TRUE(page("stocks").at("lignes").as_array().empty());
  EXPECT_EQ(page("stocks").at("compteurs").at("stocks").as_int64(), 0);
}

}  // namespace
}  // namespace kemora::test
