// The register machinery itself: names registered once, append-only registers, writes linked
// to a record committed with it or not at all, and the command list the interface knows.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/registre/registre_metier.hpp"
#include "core/store/champs.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Checks the rules that registers share, using a small stock movement register defined here beside
// the application's own commands. A movement passes controler, which reduces the form to the
// stored fields; ecrituresLiees then derives the article's new quantity, and both writes succeed
// or fail as one. The fixture starts with one article at quantity 10, so the tests can follow
// exact amounts. The last test needs no store: it compares the registered names with the list read
// from the interface's source.
TEST(Registre, UnNomEnregistreDeuxFoisArreteLeDemarrage) {
  Registre registre;
  auto vide = [](Noyau&, const json::object&) -> json::value { return nullptr; };
  registre.ajouter("essai.page", vide);
  EXPECT_THROW(registre.ajouter("essai.page", vide), std::logic_error);
  // The application's own list registers each name once.
  Registre application;
  EXPECT_NO_THROW(enregistrerCommandes(application));
}

// A stock movement register for the test: append-only, each movement adds its quantity to the
// article it names in the same transaction.
ReglesRegistre mouvementsEssai() {
  ReglesRegistre r;
  r.page = "essaiMouvements";
  r.table = "mouvements";
  r.prefixe = "MVT";
  // With both flags off, the commands still exist but answer the nonModifiable and nonSupprimable
  // notices below.
  r.modifiable = false;
  r.supprimable = false;
  r.notices = {.cree = "Mouvement enregistré.",
               .introuvableModification = "Mouvement introuvable.",
               .introuvableSuppression = "Mouvement introuvable.",
               .nonModifiable = "Un mouvement ne se modifie pas.",
               .nonSupprimable = "Un mouvement ne se supprime pas."};
  // Names the table read besides the register's own: ecrituresLiees looks up articles in stocks,
  // while the view reads only mouvements.
  r.tablesLues = {"stocks"};
  // Only the two fields returned here are kept from the form; anything else sent is dropped. A
  // quantity that cannot be read as a decimal throws, which ends the command before any write is
  // prepared.
  r.controler = [](Store&, const json::object& f, const json::object*, bool) {
    const auto quantite = decimalDuChamp(f, "quantite");
    if (!quantite) throw RefusFormulaire("quantite", "Quantité invalide.");
    return json::object{{"articleId", texteDuChamp(f, "articleId")}, {"quantite", *quantite}};
  };
  // The record before the write is ignored, which suits an append-only register: if a movement of
  // 5 could be changed to 50, this would add 50 on top of the 5 already counted. The record after
  // it is dereferenced without a test, so it must exist. An articleId that matches no article
  // gives an empty list, hence no linked write.
  r.ecrituresLiees = [](Store& store, const json::object*, const json::object* apres) {
    std::vector<Ecriture> liees;
    for (const auto& v : *store.lireTable(cle("stocks"))) {
      // A copy, so the table held by the store is not touched; the new quantity reaches it only
      // through the write returned below.
      json::object article = v.get_object();
      if (texteChamp(article, "id") != texteChamp(*apres, "articleId")) continue;
      article["quantite"] = nombreChamp(article, "quantite") + nombreChamp(*apres, "quantite");
      liees.push_back(Ecriture::remplacer(std::string(cle("stocks")), std::string(texteChamp(article, "id")), article));
    }
    return liees;
  };
  // Returns rows only. The total that the tests read in the answer is added by the machinery when
  // it cuts the page.
  r.vue = [](Store& store) {
    json::array lignes;
    for (const auto& v : *store.lireTable(cle("mouvements")))
      lignes.push_back(json::object{{"id", v.at("id")}, {"fiche", v}});
    return json::object{{"lignes", std::move(lignes)}};
  };
  return r;
}

class Machinerie : public AvecCommandes {
 protected:
  void SetUp() override {
    ajouterRegistreMetier(registre, mouvementsEssai());
    stocker("stocks", json::array{json::object{{"id", "a1"}, {"nom", "Aliment 3 mm"}, {"quantite", 10}}});
  }
  // Sends no id, so each call creates a movement. The whole answer is returned, for the tests to
  // read its id, notice or view.
  json::value entrer(double quantite) {
    return appeler("essaiMouvements.enregistrer",
                   {{"fiche", json::object{{"articleId", "a1"}, {"quantite", quantite}}}});
  }
};

TEST_F(Machinerie, LeLienEcritLaFicheEtLArticleEnsemble) {
  json::value r = entrer(5);
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Mouvement enregistré.");
  // Compares the exact stored text, field order included: 10 in stock plus the 5 entered gives 15.
  EXPECT_EQ(texteStocke("stocks"), R"([{"id":"a1","nom":"Aliment 3 mm","quantite":15}])");
  EXPECT_EQ(r.at("vue").at("total").as_int64(), 1);
}

TEST_F(Machinerie, UnRegistreEnAjoutSeulRefuseModificationEtSuppression) {
  // The id is copied into a string because the answer it comes from is a temporary that ends with
  // this statement.
  const std::string id(entrer(5).at("id").as_string());
  const std::string mouvements = texteStocke("mouvements"), stocks = texteStocke("stocks");
  EXPECT_EQ(refus("essaiMouvements.enregistrer",
                  {{"id", id}, {"fiche", json::object{{"articleId", "a1"}, {"quantite", 50}}}}),
            "Un mouvement ne se modifie pas.");
  EXPECT_EQ(refus("essaiMouvements.supprimer", {{"id", id}}), "Un mouvement ne se supprime pas.");
  // controlerSuppression is a question, not an attempt: it answers normally and carries the reason
  // in its refus field, so it is called through appeler and not through refus.
  EXPECT_EQ(appeler("essaiMouvements.controlerSuppression", {{"id", id}}).at("refus").as_string(),
            "Un mouvement ne se supprime pas.");
  EXPECT_EQ(texteStocke("mouvements"), mouvements);
  EXPECT_EQ(texteStocke("stocks"), stocks);
}

// The parameter is the rank of the write that the store refuses.
class LienRefuse : public Machinerie, public ::testing::WithParamInterface<int> {};

// The movement is written first, the article second: refusing either leaves both as they were.
TEST_P(LienRefuse, RienNEstEcrit) {
  // A first accepted movement gives both tables something to lose: one movement, and a stock of
  // 15.
  entrer(5);
  const std::string mouvements = texteStocke("mouvements"), stocks = texteStocke("stocks");
  support->refuserEcriture(GetParam());
  EXPECT_EQ(refus("essaiMouvements.enregistrer", {{"fiche", json::object{{"articleId", "a1"}, {"quantite", 2}}}}),
            "Erreur : impossible de sauvegarder.");
  // Shows how far the command went: with 1 it stops at the movement and never tries the article;
  // with 2 the movement had been accepted and must be undone. The count starts when the refusal is
  // armed, so the writes of entrer(5) are not in it.
  EXPECT_EQ(support->ecrituresTentees(), GetParam());
  support->accepterTout();
  EXPECT_EQ(texteStocke("mouvements"), mouvements);
  EXPECT_EQ(texteStocke("stocks"), stocks);
  EXPECT_EQ(appeler("essaiMouvements.page").at("total").as_int64(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ecritures, LienRefuse, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "laFiche" : "lArticle"; });

// An id of the wrong type must not be taken for a missing one, which would turn a modification
// into a creation. The fixture stores no farmers, so any record found afterwards would come from
// these calls.
TEST_F(Machinerie, UnIdentifiantQuiNEstPasUnTexteNeCreeRien) {
  for (json::value id : {json::value(123), json::value(true), json::value(json::array{}), json::value(json::object{})})
    EXPECT_EQ(refus("pisciculteurs.enregistrer",
                    {{"id", id}, {"fiche", json::object{{"prenom", "Zara"}, {"nom", "Ali"}}}}),
              "Identifiant de fiche invalide : rien n’a été enregistré.")
        << texteJson(id);
  EXPECT_EQ(texteStocke("pisciculteurs"), "");
}

// Every name the core registers is typed in the interface's command module, and every name
// of that module is registered (the host's file commands excepted: the host registers them).
TEST(Registre, LesCommandesDeLInterfaceSontCellesDuNoyau) {
  // Read from the source tree when the test runs, so the tree must still be at the path compiled
  // in as KEMORA_SOURCES.
  std::ifstream fichier(std::string(KEMORA_SOURCES) + "/ui/src/commandes.ts");
  ASSERT_TRUE(fichier) << "ui/src/commandes.ts introuvable";
  std::stringstream texte;
  texte << fichier.rdbuf();
  const std::string source = texte.str();
  const auto debut = source.find("export const NOMS_COMMANDES = [");
  ASSERT_NE(debut, std::string::npos);
  // Searched from the start of the list, so an earlier "as const" in the module cannot end it.
  // Only this slice is scanned, which keeps other quoted text out.
  const auto fin = source.find("] as const", debut);
  ASSERT_NE(fin, std::string::npos);
  const std::string liste = source.substr(debut, fin - debut);
  std::set<std::string> interface;
  // Matches single-quoted names with at most one dot: 'lots.page' yields lots.page. A name in
  // double quotes or containing a digit would not be picked up, and would be reported as missing
  // from the module.
  const std::regex nom("'([A-Za-z_]+(\\.[A-Za-z]+)?)'");
  for (auto it = std::sregex_iterator(liste.begin(), liste.end(), nom); it != std::sregex_iterator(); ++it)
    interface.insert((*it)[1]);

  Registre registre;
  enregistrerCommandes(registre);
  std::set<std::string> noyau;
  for (const auto& n : registre.noms()) noyau.insert(n);
  for (const auto& n : noyau) EXPECT_TRUE(interface.contains(n)) << n << " manque dans ui/src/commandes.ts";
  // Names without a dot are skipped in this direction only; a registered name must be in the
  // module whether it has a dot or not.
  for (const auto& n : interface)
    if (n.find('.') != std::string::npos) EXPECT_TRUE(noyau.contains(n)) << n << " n’est pas une commande du noyau";
  // Keeps the two loops from agreeing over lists that are empty or nearly so.
  EXPECT_GT(noyau.size(), 30u);
}

}  // namespace
}  // namespace kemora::test
