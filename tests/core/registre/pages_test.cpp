// Register pages as the interface reads them: the window of rows matching the search, filters
// and sort, counted over every match; and the kept view always equal to a fresh one.
#include <gtest/gtest.h>

#include "core/comptes/finances/finances.hpp"
#include "core/production/lots/lots.hpp"
#include "core/production/pisciculteurs/pisciculteurs.hpp"
#include "core/production/sante/sante.hpp"
#include "core/registre/pagination.hpp"
#include "core/store/support.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// The search looks in each row's text the French way, the query trimmed; the status is equal.
struct CasFiltre {
  const char* recherche;
  const char* statut;  // "" for every status
  std::vector<std::string> attendus;
};

class Filtre : public ::testing::TestWithParam<CasFiltre> {};

TEST_P(Filtre, RechercheEtStatut) {
  const json::object vue{
      {"lignes", json::array{json::object{{"id", "1"}, {"recherche", "FRM-0001 Ferme de Say Tillabéri Aïssa"},
                                          {"statut", "Actif"}},
                             json::object{{"id", "2"}, {"recherche", "FRM-0002 Kollo ÉCLOSERIE"}, {"statut", "Inactif"}}}}};
  const auto& cas = GetParam();
  json::object args{{"recherche", cas.recherche}};
  if (*cas.statut) args["filtres"] = json::object{{"statut", cas.statut}};
  std::vector<std::string> ids;
  const json::object page = paginer(vue, args, Pagination{});
  for (const auto& l : page.at("lignes").as_array()) ids.emplace_back(l.at("id").as_string());
  EXPECT_EQ(ids, cas.attendus);
}

INSTANTIATE_TEST_SUITE_P(Cas, Filtre,
                         ::testing::Values(CasFiltre{"", "", {"1", "2"}}, CasFiltre{"  say ", "", {"1"}},
                                           CasFiltre{"aïssa", "", {"1"}}, CasFiltre{"écloserie", "", {"2"}},
                                           CasFiltre{"", "Inactif", {"2"}}, CasFiltre{"say", "Inactif", {}},
                                           CasFiltre{"frm-000", "Actif", {"1"}}));

class Pages : public AvecFerme {
 protected:
  // 450 farmers, one in two inactive, one in ten named "Moussa".
  void remplir() {
    json::array table;
    for (int i = 0; i < 450; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "PIS-%04d", i + 1);
      table.push_back(json::object{{"id", "p" + std::to_string(i)},
                                   {"code", code},
                                   {"prenom", i % 10 == 3 ? "Moussa" : "Aïcha"},
                                   {"nom", "Nom" + std::to_string(i)},
                                   {"statut", i % 2 ? "Inactif" : "Actif"}});
    }
    stocker("pisciculteurs", table);
  }
  json::object page(json::object args) { return appeler("pisciculteurs.page", args).as_object(); }
  static std::vector<std::string> codes(const json::object& vue) {
    std::vector<std::string> c;
    for (const auto& l : vue.at("lignes").as_array()) c.emplace_back(l.at("code").as_string());
    return c;
  }
};

TEST_F(Pages, UneFenetreDeDeuxCentsEtLeCompteDeTout) {
  remplir();
  json::object v = page({});
  EXPECT_EQ(v.at("lignes").as_array().size(), 200u);
  EXPECT_EQ(v.at("total").as_int64(), 450);
  EXPECT_EQ(v.at("totalRegistre").as_int64(), 450);
  // The cards count the whole register, not the window.
  EXPECT_EQ(v.at("cartes").at(0).at("valeur").as_string(), "450");
  json::object fin = page({{"debut", 400}});
  EXPECT_EQ(fin.at("lignes").as_array().size(), 50u);
  EXPECT_EQ(fin.at("debut").as_int64(), 400);
  EXPECT_TRUE(page({{"debut", 450}}).at("lignes").as_array().empty());
}

TEST_F(Pages, RechercheFiltreEtTriSurPlusieursFenetres) {
  remplir();
  // Inactive farmers, by code from the last: three windows of 100 reach all 225 in order.
  json::object args{{"filtres", json::object{{"statut", "Inactif"}}},
                    {"tri", json::object{{"champ", "code"}, {"descendant", true}}},
                    {"nombre", 100}};
  std::vector<std::string> vus;
  for (int debut : {0, 100, 200}) {
    args["debut"] = debut;
    json::object v = page(args);
    EXPECT_EQ(v.at("total").as_int64(), 225);
    for (const auto& l : v.at("lignes").as_array()) EXPECT_EQ(l.at("statut").as_string(), "Inactif");
    for (auto& c : codes(v)) vus.push_back(std::move(c));
  }
  ASSERT_EQ(vus.size(), 225u);
  EXPECT_EQ(vus.front(), "PIS-0450");
  EXPECT_EQ(vus.back(), "PIS-0002");
  EXPECT_TRUE(std::is_sorted(vus.rbegin(), vus.rend()));

  // "MOUSSA" found the French way, case aside: 45 of them, the first window holds them all.
  json::object m = page({{"recherche", "MOUSSA"}});
  EXPECT_EQ(m.at("total").as_int64(), 45);
  EXPECT_EQ(m.at("lignes").as_array().size(), 45u);
  EXPECT_EQ(m.at("totalRegistre").as_int64(), 450);
  // A field the register does not offer to sort on keeps the page's own order.
  EXPECT_EQ(codes(page({{"tri", json::object{{"champ", "telephone"}}}, {"nombre", 2}})),
            (std::vector<std::string>{"PIS-0001", "PIS-0002"}));
}

TEST_F(Pages, UneEnregistrementRepondLaFenetreDeLaPage) {
  remplir();
  json::value r = appeler("pisciculteurs.enregistrer",
                          {{"fiche", json::object{{"prenom", "Moussa"}, {"nom", "Neuf"}}},
                           {"page", json::object{{"recherche", "moussa"}, {"nombre", 10}}}});
  EXPECT_EQ(r.at("vue").at("total").as_int64(), 46);
  EXPECT_EQ(r.at("vue").at("lignes").as_array().size(), 10u);
}

// The rows and cards the page answers, with every row, against the view computed afresh.
void egalesAUneVueFraiche(const json::object& servie, const json::object& fraiche) {
  EXPECT_EQ(texteJson(servie.at("lignes")), texteJson(fraiche.at("lignes")));
  EXPECT_EQ(texteJson(servie.at("cartes")), texteJson(fraiche.at("cartes")));
}

TEST_F(Pages, LaVueGardeeEgaleUneVueFraicheApresChaqueChangement) {
  const json::object tout{{"nombre", 1000}};
  auto verifier = [&](const char* apres) {
    SCOPED_TRACE(apres);
    egalesAUneVueFraiche(appeler("pisciculteurs.page", tout).as_object(), pisciculteurs::vue(*store));
    egalesAUneVueFraiche(appeler("lots.page", tout).as_object(), vueEntiere(lots::vue(*store)));
    // Pages whose rows are built for the window only: their kept builder holds the tables it read.
    egalesAUneVueFraiche(appeler("sante.page", tout).as_object(), vueEntiere(sante::vue(*store)));
    egalesAUneVueFraiche(appeler("finances.page", tout).as_object(), vueEntiere(finances::vue(*store)));
  };
  verifier("ouverture");
  const std::string p = creer("pisciculteurs", {{"prenom", "Aïssa"}, {"nom", "Maïga"}});
  const std::string l = empoissonner("Cycle", "b1");
  verifier("création");
  // A treatment with a cost books an expense in the same commit: both pages follow.
  ASSERT_TRUE(appeler("sante.enregistrer",
                      {{"fiche", json::object{{"date", "2025-06-12"}, {"type", "Traitement"}, {"cible", "Lot"},
                                              {"lotId", l}, {"nbMorts", 0}, {"motif", "Cause inconnue"},
                                              {"produit", "Sel"}, {"voie", "Autre"}, {"cout", 2500},
                                              {"statut", "Réalisé"}, {"comptabiliser", true}}}})
                  .at("ok")
                  .as_bool());
  EXPECT_EQ(appeler("finances.page").at("total").as_int64(), 1);
  appeler("pisciculteurs.enregistrer", {{"id", p}, {"fiche", json::object{{"prenom", "Awa"}, {"nom", "Maïga"}}}});
  appeler("lots.transferer", {{"id", l}, {"versBassinId", "b2"}, {"date", "2025-06-01"}});
  verifier("modification");
  // A sampling changes the batch's figures: the batches page follows the table it reads.
  appeler("echantillonnages.enregistrer",
          {{"fiche", json::object{{"lotId", l}, {"date", "2025-06-10"}, {"nbPeses", 10}, {"poidsTotal", 500}}}});
  verifier("table lue");
  appeler("pisciculteurs.supprimer", {{"id", p}});
  verifier("suppression");
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("pisciculteurs")), R"([{"id":"r","code":"PIS-0009","prenom":"Restauré","nom":"X"}])"}}));
  verifier("restauration");
  {
    // Another process writing the file: the next command sees it.
    Store autre(std::make_unique<SupportSqlite>(fichier()), horloge);
    ASSERT_TRUE(autre.ecrireTextes({{std::string(cle("pisciculteurs")), "[]"}}));
  }
  store->rafraichir();
  verifier("autre processus");
}

}  // namespace
}  // namespace kemora::test
