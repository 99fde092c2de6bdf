// A register whose rows are built only for the window a page shows answers exactly what the same
// view built whole answers, for every window, search, filter and sort; its kept view is let go
// when its table changes, so a one-record write never copies the table the view held.
#include <gtest/gtest.h>

#include "core/registre/registre_metier.hpp"
#include "core/store/champs.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Rows built so far: the machinery builds those of the window only.
std::shared_ptr<int> lignesConstruites = std::make_shared<int>(0);

// Farmers, one row each: the code, the name, a status to filter on and the record.
VueEnLignes vueEssai(Store& store) {
  const Lignes table = store.lireTable(cle("pisciculteurs"));
  VueEnLignes v;
  v.autres = json::object{{"cartes", json::array{json::object{{"valeur", table->size()}}}}, {"nouveau", json::object{}}};
  v.nombre = table->size();
  v.ligne = [table, compte = lignesConstruites](std::size_t i) {
    ++*compte;
    const json::object& f = (*table)[i].get_object();
    return json::object{{"id", texteChamp(f, "id")},
                        {"code", texteChamp(f, "code")},
                        {"nom", texteChamp(f, "nom")},
                        {"statut", texteChamp(f, "statut")},
                        {"recherche", std::string(texteChamp(f, "code")) + " " + std::string(texteChamp(f, "nom"))},
                        {"fiche", f}};
  };
  return v;
}

ReglesRegistre reglesEssai(std::string page, bool enLignes) {
  ReglesRegistre r;
  r.page = std::move(page);
  r.table = "pisciculteurs";
  r.prefixe = "PIS";
  r.pagination.tris = {"code", "nom", "prenom"};
  r.controler = [](Store&, const json::object& f, const json::object*, bool) {
    return json::object{{"nom", texteChamp(f, "nom")}, {"statut", texteChamp(f, "statut")}};
  };
  if (enLignes)
    r.vueEnLignes = vueEssai;
  else
    r.vue = [](Store& store) { return vueEntiere(vueEssai(store)); };
  return r;
}

class LignesALaDemande : public AvecCommandes {
 protected:
  void SetUp() override {
    ajouterRegistreMetier(registre, reglesEssai("essaiEnLignes", true));
    ajouterRegistreMetier(registre, reglesEssai("essaiEntier", false));
    json::array table;
    for (int i = 0; i < 250; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "PIS-%04d", 250 - i);
      table.push_back(json::object{{"id", "p" + std::to_string(i)},
                                   {"code", code},
                                   {"nom", i % 7 == 0 ? "Moussa " + std::to_string(i) : "Nom " + std::to_string(i % 13)},
                                   {"prenom", i % 3 ? "Awa" : "Ali"},
                                   {"statut", i % 2 ? "Inactif" : "Actif"}});
    }
    stocker("pisciculteurs", table);
  }
};

TEST_F(LignesALaDemande, MemesReponsesQueLaVueEntiere) {
  const std::vector<json::object> cas = {
      {},
      {{"debut", 200}},
      {{"debut", 240}, {"nombre", 30}},
      {{"debut", 10000}},
      {{"nombre", 0}},
      {{"nombre", 5000}},
      {{"debut", -3}, {"nombre", "dix"}},
      {{"recherche", "  moussa "}},
      {{"recherche", "zzz"}},
      {{"filtres", json::object{{"statut", "Inactif"}}}, {"nombre", 20}},
      {{"filtres", json::object{{"inconnu", "x"}}}},
      {{"tri", json::object{{"champ", "code"}}}, {"nombre", 10}},
      {{"tri", json::object{{"champ", "prenom"}, {"descendant", true}}}, {"debut", 100}},
      {{"tri", json::object{{"champ", "telephone"}}}},
      {{"recherche", "nom 1"}, {"filtres", json::object{{"statut", "Actif"}}}, {"tri", json::object{{"champ", "nom"}}}},
  };
  for (const json::object& args : cas) {
    SCOPED_TRACE(texteJson(args));
    const json::value enLignes = appeler("essaiEnLignes.page", args);
    const json::value entier = appeler("essaiEntier.page", args);
    EXPECT_EQ(texteJson(enLignes), texteJson(entier));
  }
}

TEST_F(LignesALaDemande, SeulesLesLignesDeLaFenetreSontConstruites) {
  *lignesConstruites = 0;
  const json::value r = appeler("essaiEnLignes.page", {{"debut", 20}, {"nombre", 30}});
  EXPECT_EQ(r.at("lignes").as_array().size(), 30u);
  EXPECT_EQ(r.at("lignes").at(0).at("id"), "p20");
  EXPECT_EQ(r.at("total").as_int64(), 250);
  EXPECT_EQ(*lignesConstruites, 30);
  // A sort needs every row: built once, then kept with the view.
  appeler("essaiEnLignes.page", {{"tri", json::object{{"champ", "code"}}}});
  appeler("essaiEnLignes.page", {{"tri", json::object{{"champ", "nom"}}}});
  EXPECT_EQ(*lignesConstruites, 30 + 250);
}

TEST_F(LignesALaDemande, UnEnregistrementRepondLaVueAJourSansCopierLaTable) {
  appeler("essaiEnLignes.page");
  // The kept view holds the table; a write lets it go, so the record goes into the table in place.
  const json::array* avant = store->lireTable(cle("pisciculteurs")).get();
  const json::value r = appeler("essaiEnLignes.enregistrer",
                                {{"id", "p3"}, {"fiche", json::object{{"nom", "Renommé"}, {"statut", "Actif"}}},
                                 {"page", json::object{{"nombre", 5}}}});
  ASSERT_TRUE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("vue").at("lignes").at(3).at("nom"), "Renommé");
  EXPECT_EQ(store->lireTable(cle("pisciculteurs")).get(), avant);
  EXPECT_EQ(texteJson(appeler("essaiEnLignes.page")), texteJson(appeler("essaiEntier.page")));
}

}  // namespace
}  // namespace kemora::test
