// The dashboard and the alerts page as the interface asks them: "dashboard.page" and "alertes.page"
// on a real store. Today is 2025-06-14 (fixed clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/oversight/tableau_de_bord/tableau_de_bord.hpp"
#include "core/store/dates.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Asks for the dashboard and the alerts list through their commands and compares the texts the
// interface would show. The tests fill the tables, call the page, and often flatten its JSON
// answer into strings or ids, so that one comparison covers content, order and absence. The fixed
// clock keeps years and deadlines the same on every run, and this helper counts its dates from
// that same day. The signed percentage is tested directly, without a store.
std::string jourPlus(int n) { return ajouterJours("2025-06-14", n); }

// "libelle = valeur · legende" of each card, to compare a section at once.
std::vector<std::string> cartes(const json::value& section) {
  std::vector<std::string> r;
  // Reading with at() throws on a missing key, so a renamed field fails the test instead of
  // comparing as an empty text.
  for (const auto& c : section.as_array())
    r.push_back(std::string(c.at("libelle").as_string()) + " = " + std::string(c.at("valeur").as_string()) + " · " +
                std::string(c.at("legende").as_string()));
  return r;
}

// The price is fixed at 1000 per recorded unit, so a harvest's value is its quantity times 1000
// whatever the unit. An empty lotId stands for a harvest tied to no batch.
json::object recolte(std::string_view id, std::string date, double quantite, std::string_view unite,
                     std::string_view produit = "Poisson frais", std::string_view lotId = "") {
  return {{"id", id},           {"dateProduction", date}, {"quantite", quantite}, {"unite", unite},
          {"produit", produit}, {"prixUnitaire", 1000},   {"lotId", lotId},       {"typePeche", "Pêche partielle"}};
}

class TableauDeBord : public AvecCommandes {};

TEST_F(TableauDeBord, MagasinVide) {
  const json::value v = appeler("dashboard.page");
  const std::vector<std::string> impact{
      "Pisciculteurs = 0 · 0 femme(s) · 0 jeune(s)", "Fermes piscicoles = 0 · 0 active(s) · 0 ha",
      "Bassins & cages = 0 · 0 en production · 0 m³", "Poissons en bassin = 0 · 0 lot(s) en cours",
      "Biomasse estimée = 0 kg · effectif × poids moyen", "Récoltes enregistrées = Aucune récolte · à saisir dans Récoltes"};
  EXPECT_EQ(cartes(v.at("impact")), impact);
  EXPECT_TRUE(v.at("especes").as_array().empty());
  // With no harvest in 2024 there is no base for a percentage, so the second card invites the user
  // to add data instead of showing a change.
  const std::vector<std::string> annuel{
      "Récoltes 2025 = 0 kg · poisson récolté (hors alevins)", "Récoltes 2024 = 0 kg · Ajoutez des données sur deux années",
      "Empoissonnés 2025 = 0 · poissons mis en bassin", "Mortalités 2025 = 0 · aucun empoissonnement cette année"};
  EXPECT_EQ(cartes(v.at("annuel")), annuel);
  // Even the missing backup, which the alerts panel test further down counts, raises nothing while
  // there are no records.
  EXPECT_EQ(v.at("alertes").at("aSuivre").as_int64(), 0);
  EXPECT_EQ(v.at("alertes").at("total").as_int64(), 0);
  EXPECT_TRUE(v.at("mouvements").as_array().empty());
  EXPECT_TRUE(v.at("activite").as_array().empty());
  EXPECT_TRUE(v.at("registresIllisibles").as_array().empty());
}

// At one decimal -0.04 would print as -0.0; the expected text is +0.0, and a plain zero carries
// the plus too.
TEST(VariationAnnuelle, UneDecimaleSigneeJamaisMoinsZero) {
  struct Cas {
    double pourcentage;
    const char* attendu;
  } cas[] = {{25, "+25.0"}, {-20, "-20.0"}, {-0.04, "+0.0"}, {0, "+0.0"}, {12.46, "+12.5"}, {-3, "-3.0"}};
  for (const auto& c : cas) EXPECT_EQ(tableau::variation(c.pourcentage), c.attendu) << c.pourcentage;
}

// First case: 1.5 tonnes count as 1500 kg, so the total is 2700 kg and the change (1500 - 1200) /
// 1200 = +25 %. The value keeps the recorded unit: 1200 × 1000 + 1.5 × 1000 = 1 201 500. Second
// case: the 9 sacks add no kilograms but do count as a harvest and as 9000 FCFA. The 300 kg of fry
// enter the overall total, 3000 kg, but not the year, so 1200 against 1500 gives -20 %.
TEST_F(TableauDeBord, RecoltesEnTonnesEtAlevinsHorsComparaison) {
  struct Cas {
    json::array recoltes;
    const char* enregistrees;
    const char* annee;
    const char* precedente;
  } cas[] = {
      {{recolte("a", "2024-03-01", 1200, "kg"), recolte("b", "2025-03-01", 1.5, "tonnes")},
       "Récoltes enregistrées = 2 700 kg · 2 récolte(s) · 1 201 500 FCFA", "Récoltes 2025 = 1 500 kg · poisson récolté (hors alevins)",
       "Récoltes 2024 = 1 200 kg · évolution +25.0 %"},
      {{recolte("a", "2024-03-01", 1500, "kg"), recolte("b", "2025-03-01", 1200, "kg"),
        recolte("c", "2025-04-01", 300, "kg", "Alevins"), recolte("d", "2025-04-02", 9, "sacs")},
       "Récoltes enregistrées = 3 000 kg · 4 récolte(s) · 3 009 000 FCFA", "Récoltes 2025 = 1 200 kg · poisson récolté (hors alevins)",
       "Récoltes 2024 = 1 500 kg · évolution -20.0 %"},
  };
  for (const auto& c : cas) {
    // Storing replaces the table: the second case reuses the ids "a" and "b", and its totals must
    // hold its own four harvests only.
    stocker("production", c.recoltes);
    const json::value v = appeler("dashboard.page");
    // Narrow no-break spaces group the digits: compare with plain spaces.
    auto simple = [](std::string t) {
      // The narrow space takes three bytes in UTF-8, hence the length 3. The search restarts from
      // the beginning each time and ends because the replacement is a plain one-byte space.
      for (std::string::size_type p; (p = t.find("\u202f")) != std::string::npos;) t.replace(p, 3, " ");
      return t;
    };
    EXPECT_EQ(simple(cartes(v.at("impact"))[5]), c.enregistrees);
    EXPECT_EQ(simple(cartes(v.at("annuel"))[0]), c.annee);
    EXPECT_EQ(simple(cartes(v.at("annuel"))[1]), c.precedente);
  }
}

// The records cover the broken links: LOT-0002 points to a pond that does not exist and shows the
// plain word "bassin", r3 names an unknown batch and is listed with an empty code, and r2 has no
// batch and yields no movement.
TEST_F(TableauDeBord, MouvementsDuPlusRecentEnOrdreStable) {
  stocker("bassins", json::array{json::object{{"id", "b1"}, {"nom", "Étang A"}, {"statut", "Actif"}}});
  stocker("lots", json::array{json::object{{"id", "l1"}, {"code", "LOT-0001"}, {"statut", "En cours"}, {"bassinId", "b1"},
                                           {"espece", "Tilapia"}, {"nombreInitial", 1000}, {"dateEmpoissonnement", "2025-06-01"},
                                           {"origine", "Écloserie interne"}},
                              json::object{{"id", "l2"}, {"code", "LOT-0002"}, {"statut", "En cours"}, {"bassinId", "gone"},
                                           {"espece", "Clarias"}, {"nombreInitial", 500}, {"dateEmpoissonnement", "2025-05-01"}}});
  // Harvest on the stocking date of LOT-0001: listed after the stocking.
  stocker("production", json::array{recolte("r1", "2025-06-01", 40, "kg", "Poisson frais", "l1"),
                                    recolte("r2", "2025-06-10", 10, "kg", "Poisson frais", ""),
                                    recolte("r3", "2025-04-01", 5, "kg", "Poisson fumé", "disparu")});
  // Only the act carried out gives a mortality line; the two deaths of the planned act s2 must not
  // appear.
  stocker("sante", json::array{json::object{{"id", "s1"}, {"statut", "Réalisé"}, {"date", "2025-06-01"}, {"lotId", "l1"},
                                            {"nbMorts", 3}, {"motif", "Stress"}},
                               json::object{{"id", "s2"}, {"statut", "Planifié"}, {"date", "2025-06-12"}, {"lotId", "l1"},
                                            {"nbMorts", 2}}});
  const json::value v = appeler("dashboard.page");
  std::vector<std::string> lignes;
  for (const auto& m : v.at("mouvements").as_array())
    lignes.push_back(std::string(m.at("icone").as_string()) + " " + std::string(m.at("texte").as_string()) + " | " +
                     std::string(m.at("detail").as_string()));
  // Three movements share 01/06/2025, so the date alone cannot order them: stocking comes first,
  // then the harvest, then the deaths.
  const std::vector<std::string> attendu{
      "🥚 Empoissonnement · LOT-0001 | 01/06/2025 · 1\u202f000 tilapia · Étang A",
      "🎣 Pêche partielle · LOT-0001 | 01/06/2025 · 40 kg de poisson frais",
      "✝ Mortalité · LOT-0001 | 01/06/2025 · 3 poisson(s) · Stress",
      "🐟 Empoissonnement · LOT-0002 | 01/05/2025 · 500 clarias · bassin",
      "🎣 Pêche partielle ·  | 01/04/2025 · 5 kg de poisson fumé",
  };
  EXPECT_EQ(lignes, attendu);
}

TEST_F(TableauDeBord, PanneauDesAlertesCinqSurHuitAsuivre) {
  // Each article holds 1 against a threshold of 5, so each of the seven raises one alert.
  json::array stocks, sante;
  for (int i = 0; i < 7; ++i)
    stocks.push_back(json::object{{"id", "s" + std::to_string(i)}, {"produit", "Filet " + std::to_string(i)},
                                  {"quantite", 1}, {"seuilAlerte", 5}, {"unite", "pièce"}});
  for (int i = 0; i < 3; ++i)
    sante.push_back(json::object{{"id", "p" + std::to_string(i)}, {"statut", "Planifié"}, {"type", "Vaccination"},
                                 {"cible", "Lot"}, {"date", jourPlus(1)}});
  stocker("stocks", stocks);
  stocker("sante", sante);
  // Seven stock thresholds and the missing backup are to follow; three planned acts are information.
  const json::value v = appeler("dashboard.page");
  const json::object& a = v.at("alertes").as_object();
  // 7 thresholds + 1 backup = 8 to follow; the 3 planned acts join only the total, 11.
  EXPECT_EQ(a.at("aSuivre").as_int64(), 8);
  EXPECT_EQ(a.at("total").as_int64(), 11);
  // The panel is cut to five alerts while both counters keep the full numbers.
  ASSERT_EQ(a.at("premieres").as_array().size(), 5u);
  EXPECT_EQ(a.at("premieres").as_array()[0].at("detail").as_string(), "Stocks · Filet 0 : 1 pièce (seuil 5)");
  EXPECT_EQ(a.at("premieres").as_array()[0].at("icone").as_string(), "🔔");
}

TEST_F(TableauDeBord, RegistreIllisibleSignale) {
  // Written as raw text because the content is not valid JSON and could not be passed as a table.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("fermes")), "{abîmé"}, {std::string(cle("stocks")), "{abîmé"}}));
  const json::value v = appeler("dashboard.page");
  std::vector<std::string> lignes;
  for (const auto& l : v.at("registresIllisibles").as_array()) lignes.emplace_back(l.as_string());
  // The warnings do not follow the order of the write above: stocks is expected before fermes, and
  // the vector comparison holds that order.
  const std::vector<std::string> attendu{avertissementRegistreIllisible(cle("stocks")),
                                         avertissementRegistreIllisible(cle("fermes"))};
  EXPECT_EQ(lignes, attendu);
}

class PageAlertes : public AvecCommandes {};

TEST_F(PageAlertes, CompteursSurToutFiltresSurLaFenetre) {
  // The category decides the domain: s1, an "Aliment", is filed under Alimentation, while s2,
  // without a category, falls under Stocks. That is why the Stocks filter below returns s2 alone.
  stocker("stocks", json::array{json::object{{"id", "s1"}, {"produit", "Granulé"}, {"categorie", "Aliment"}, {"quantite", 1},
                                             {"seuilAlerte", 5}},
                                json::object{{"id", "s2"}, {"produit", "Filet"}, {"quantite", 1}, {"seuilAlerte", 5}}});
  // Two days overdue, yet still expected as information and not as something to follow.
  stocker("maintenances", json::array{json::object{{"code", "MNT-0001"}, {"statut", "Prévue"}, {"date", jourPlus(-2)},
                                                   {"description", "Pompe"}}});
  struct Cas {
    json::object filtres;
    std::vector<std::string> ids;
  } cas[] = {
      {{}, {"stock-s1", "stock-s2", "sauvegarde", "maintenance"}},
      {{{"priorite", "Information"}}, {"maintenance"}},
      {{{"domaine", "Stocks"}}, {"stock-s2"}},
      {{{"priorite", "Attention"}, {"domaine", "Alimentation"}}, {"stock-s1"}},
      {{{"domaine", "Ventes"}}, {}},
  };
  for (const auto& c : cas) {
    const json::value v = appeler("alertes.page", {{"filtres", c.filtres}});
    std::vector<std::string> ids;
    for (const auto& l : v.at("lignes").as_array()) ids.emplace_back(l.at("id").as_string());
    // The ids are compared in order, so the unfiltered case also fixes the list's order: stocks,
    // backup, then maintenance. A domain without alerts gives an empty list, not a refusal.
    EXPECT_EQ(ids, c.ids) << texteJson(c.filtres);
    // The counters and the domain choices (French order: É as E) always count the whole list.
    EXPECT_EQ(texteJson(v.at("compteurs")), R"({"urgentes":0,"attention":3,"informations":1,"domaines":4})");
    EXPECT_EQ(texteJson(v.at("domaines")), R"(["Alimentation","Équipements","Sauvegarde","Stocks"])");
  }
}

}  // namespace
}  // namespace kemora::test
