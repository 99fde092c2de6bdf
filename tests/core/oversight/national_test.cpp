// The national dashboard through its command, on the real store: places matched loosely,
// value chains and species, harvest groups per unit label, stocks not broken down by place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Seeds five registers with deliberately uneven rows, asks the dashboard command for its page and
// compares the display texts that come back. SetUp writes the same rows before each test, so an
// expected total can be traced back to them, and changing one row shifts expectations in several
// tests. The harvest test adds a register of its own, and the unreadable-register test overwrites
// a seeded one. The parameterised suite derives from this fixture and repeats one card comparison
// under different filters.
class National : public AvecCommandes {
 protected:
  void SetUp() override {
    stocker("pisciculteurs",
            json::array{json::object{{"id", "p1"}, {"region", "Tillabéri"}, {"commune", "Kollo"}},
                        json::object{{"id", "p2"}, {"region", "dosso"}, {"commune", "Dosso"}},
                        json::object{{"id", "p3"}, {"region", " TILLABERI "}, {"commune", "Karma"}}});
    // Areas mix comma text, numbers, a negative and unreadable text: 1.5 + 2 + 0 + 0 + 1 gives the
    // 4,5 expected nationwide. f3 and f4 add no area yet still count as farms.
    stocker("fermes", json::array{ferme("f1", "Tillabéri", "Kollo", "Kollo", "1,5"),
                                  ferme("f2", "tillaberi", "kollo", "Karma", 2),
                                  ferme("f3", "Tillabéri", "Kolló", "N’Dounga", -3),
                                  ferme("f4", "Dosso", "Dosso", "Dosso", "abc"),
                                  ferme("f5", "Tillabéri", "Say", "Say", 1)});
    // l3 has no farm and is placed through farmer p1; l4 has neither, so it drops out once a known
    // region is chosen. l5 is finished and stays out of the totals: 1000 + 500 + 200 + 100 + 30 =
    // 1830 fish in 5 batches.
    stocker("lots", json::array{lot("l1", "Tilapia", "f1", "", 1000), lot("l2", "Clarias", "f4", "", 500),
                                lot("l3", "Heterobranchus", "", "p1", 200), lot("l4", "Carpe", "", "", 100),
                                lot("l5", "Clarias", "f2", "", 50, "Terminé"), lot("l6", "tilapia ", "f5", "", 30)});
    // The only row in alert, 4 against a threshold of 5. Its quantity is text and its unit
    // singular, yet the page must compare it as a number and show "sacs".
    json::object s1{{"id", "s1"}, {"produit", "Aliment"}, {"quantite", "4"}, {"unite", "sac"}, {"seuilAlerte", 5}};
    json::object s2{{"id", "s2"}, {"produit", "Chaux"}, {"quantite", 9}, {"unite", "kg"}, {"seuilAlerte", 5}};
    stocker("stocks", json::array{s1, s2});
    stocker("transformation", json::array{json::object{{"id", "t1"}}, json::object{{"id", "t2"}}});
  }
  // Farms all name farmer p1, even f4 in Dosso, so the counts by region show that a farm is placed
  // by its own region, not its farmer's.
  static json::object ferme(std::string_view id, std::string_view region, std::string_view departement,
                            std::string_view commune, json::value superficie) {
    return json::object{{"id", id},           {"pisciculteurId", "p1"}, {"region", region},
                        {"departement", departement}, {"commune", commune}, {"superficie", superficie}};
  }
  static json::object lot(std::string_view id, std::string_view espece, std::string_view ferme,
                          std::string_view pisciculteur, double nombre, std::string_view statut = "En cours") {
    return json::object{{"id", id},         {"espece", espece},       {"statut", statut},
                        {"fermeId", ferme}, {"pisciculteurId", pisciculteur}, {"nombreInitial", nombre}};
  }
  static json::object recolte(std::string_view id, std::string_view lotId, std::string_view produit,
                              json::value quantite, std::string_view unite, std::string_view ferme = "") {
    return json::object{{"id", id},        {"lotId", lotId}, {"produit", produit}, {"quantite", quantite},
                        {"unite", unite}, {"fermeId", ferme}};
  }
  // An answer that is not an object becomes an empty one, so the test then fails on the first key
  // it looks up.
  json::object page(const json::object& choix = {}) {
    json::value v = appeler("national.page", choix);
    return v.is_object() ? v.as_object() : json::object{};
  }
  static std::string carte(const json::object& v, std::string_view nom) {
    return std::string(v.at("cartes").at(nom).as_string());
  }
  static std::vector<std::string> textes(const json::value& liste) {
    std::vector<std::string> r;
    for (const auto& t : liste.as_array()) r.emplace_back(t.as_string());
    return r;
  }
};

TEST_F(National, DepartementsEtCommunesRapprochesSansCasseNiAccents) {
  const json::object v = page({{"region", "Tillabéri"}});
  // Kollo, kollo and Kolló fold into a single choice.
  EXPECT_EQ(textes(v.at("choix").at("departements")), (std::vector<std::string>{"Kollo", "Say"}));
  EXPECT_EQ(textes(v.at("choix").at("communes")), (std::vector<std::string>{"Karma", "Kollo", "N’Dounga", "Say"}));
  // Farmers have no department: one stands in Kollo when a farm of its region and commune does.
  const json::object kollo = page({{"region", "Tillabéri"}, {"departement", "KOLLO"}});
  // Say drops out: f5, its only source, belongs to another department.
  EXPECT_EQ(textes(kollo.at("choix").at("communes")), (std::vector<std::string>{"Karma", "Kollo", "N’Dounga"}));
}

// nom ends the generated test name, so it must be unique and alphanumeric. The six texts are the
// expected cards.
struct CasChoix {
  const char* nom;
  json::object choix;
  const char *pisciculteurs, *fermes, *superficie, *poissons, *lots, *stocks;
};

class ChoixDuTerritoire : public National, public ::testing::WithParamInterface<CasChoix> {};

TEST_P(ChoixDuTerritoire, CartesFiltrees) {
  const CasChoix& c = GetParam();
  const json::object v = page(c.choix);
  EXPECT_EQ((std::vector<std::string>{carte(v, "pisciculteurs"), carte(v, "fermes"), carte(v, "superficie"),
                                      carte(v, "poissons"), carte(v, "lots"), carte(v, "stocksEnAlerte")}),
            (std::vector<std::string>{c.pisciculteurs, c.fermes, c.superficie, c.poissons, c.lots, c.stocks}));
}

// Tillabéri keeps l1, l3 and l6: 1000 + 200 + 30 = 1230 fish; adding the department leaves l1
// alone and an area of 1.5 + 2 = 3.5. A chain or species narrows fish and batches but not farmers,
// farms, area or stocks: silures gives 500 + 200 = 700. An unknown region acts as no filter, so
// the stock card shows its count instead of a dash.
INSTANTIATE_TEST_SUITE_P(
    Cartes, ChoixDuTerritoire,
    ::testing::Values(
        CasChoix{"toutNiger", {}, "3", "5", "4,5", "1\u202F830", "5", "1"},
        // Typed "tillaberi" or " TILLABERI ", still Tillabéri; a batch placed by its farmer counts.
        CasChoix{"tillaberi", {{"region", "Tillabéri"}}, "2", "4", "4,5", "1\u202F230", "3", "—"},
        // A chosen department hides every farmer, and the batches placed only through one.
        CasChoix{"departement", {{"region", "Tillabéri"}, {"departement", "kolló"}}, "0", "3", "3,5", "1\u202F000", "1", "—"},
        CasChoix{"dosso", {{"region", "Dosso"}}, "1", "1", "0", "500", "1", "—"},
        CasChoix{"silures", {{"filiere", "silures"}}, "3", "5", "4,5", "700", "2", "1"},
        CasChoix{"especeTilapia", {{"filiere", "toutes"}, {"espece", "TILAPIA"}}, "3", "5", "4,5", "1\u202F030", "2", "1"},
        CasChoix{"regionInconnue", {{"region", "Paris"}}, "3", "5", "4,5", "1\u202F830", "5", "1"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(National, FiliereSilures) {
  const json::object v = page({{"filiere", "silures"}});
  EXPECT_EQ(textes(v.at("choix").at("especes")), (std::vector<std::string>{"Clarias", "Heterobranchus"}));
  ASSERT_EQ(v.at("especes").as_array().size(), 2u);
  // 500 and not 550: the 50 fish of l5 are in a finished batch.
  EXPECT_EQ(v.at("especes").at(0), (json::object{{"espece", "Clarias"}, {"poissons", "500"}}));
  EXPECT_EQ(textes(page().at("choix").at("especes")),
            (std::vector<std::string>{"Carpe", "Clarias", "Heterobranchus", "Tilapia"}));
}

TEST_F(National, RecoltesGroupeesParProduitEtLibelleDUnite) {
  // t and tonnes share a label, so 2 and the text "500" add up to 502 tonnes, while the 300 kg
  // stay apart, unconverted. h4 gets the placeholder labels, and its negative quantity adds 0.
  stocker("production", json::array{recolte("h1", "l2", "Poisson fumé", 2, "t", "f4"),
                                    recolte("h2", "l2", "Poisson fumé", "500", "tonnes", "f4"),
                                    recolte("h3", "l1", "Poisson fumé", 300, "Kg", "f1"),
                                    recolte("h4", "", "", -5, "", "f1")});
  const json::object v = page();
  EXPECT_EQ(v.at("recoltes"),
            (json::array{json::object{{"cle", "Poisson fumé · tonnes"}, {"quantite", "502"}},
                         json::object{{"cle", "Poisson fumé · kg"}, {"quantite", "300"}},
                         json::object{{"cle", "Produit non renseigné · unité non renseignée"}, {"quantite", "0"}}}));
  // The card counts harvest rows, not groups, so h4 is included.
  EXPECT_EQ(carte(v, "recoltes"), "4");
  // A chain follows the harvests' batches: one without batch no longer counts.
  EXPECT_EQ(carte(page({{"filiere", "tilapia"}}), "recoltes"), "1");
  EXPECT_EQ(carte(page({{"region", "Dosso"}}), "recoltes"), "2");
}

TEST_F(National, StocksEtRegions) {
  const json::object v = page();
  EXPECT_EQ(v.at("stocks"), (json::object{{"lignes", "2"},
                                          {"alertes", "1"},
                                          {"details", json::array{json::object{{"produit", "Aliment"},
                                                                               {"quantite", "4"},
                                                                               {"seuil", "5"},
                                                                               {"unite", "sacs"}}}}}));
  EXPECT_TRUE(page({{"region", "Dosso"}}).at("stocks").is_null());
  const json::array& regions = v.at("regions").as_array();
  // Regions are listed even without data, which keeps the indexes below fixed.
  ASSERT_EQ(regions.size(), 8u);
  EXPECT_EQ(regions[2].at("nom"), "Dosso");
  EXPECT_EQ(regions[2].at("fermes"), "1");
  EXPECT_EQ(regions[6].at("nom"), "Tillabéri");
  EXPECT_EQ((std::vector<std::string>{std::string(regions[6].at("pisciculteurs").as_string()),
                                      std::string(regions[6].at("fermes").as_string()),
                                      std::string(regions[6].at("poissons").as_string())}),
            (std::vector<std::string>{"2", "4", "1\u202F230"}));
  // Bars scale to the region with the most fish: Tillabéri's 1230 is 100, so Dosso's 500 gives
  // about 40.65.
  EXPECT_DOUBLE_EQ(regions[6].at("barre").to_number<double>(), 100);
  EXPECT_NEAR(regions[2].at("barre").to_number<double>(), 500.0 / 1230 * 100, 1e-9);
  EXPECT_FALSE(regions[0].at("donnees").as_bool());
  EXPECT_EQ(v.at("transformations"), "2");
}

TEST_F(National, DitQuelRegistreNePeutEtreLu) {
  // Broken text goes straight into the store because a json::array could not carry it.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("pisciculteurs")), "[{\"id\":\"x\", illisible"}}));
  const json::object v = page();
  EXPECT_EQ(v.at("registresIllisibles"), (json::array{avertissementRegistreIllisible(cle("pisciculteurs"))}));
  // The unreadable register counts as empty, and the rest of the page is still built.
  EXPECT_EQ(carte(v, "pisciculteurs"), "0");
  EXPECT_EQ(v.at("regions").at(0).at("nom"), "Agadez");
}

}  // namespace
}  // namespace kemora::test
