// A ledger an older version damaged, mended at the next start: the expenses its purchases booked
// with a category read from freed memory get their purchase's category back, in one commit, and
// the start says so; nothing else of the register changes.
#include <gtest/gtest.h>

#include <functional>

#include "core/store/fiches.hpp"
#include "core/store/utf8.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

using namespace std::string_literals;

// What the faulty purchase left where its category should be: a NUL, then freed bytes.
const std::string libere = "kg\\u0000\xB2\x8F\xE0";

class ReparationFinances : public AvecFerme {
 protected:
  // A manual expense, then a feed and a health purchase on new articles: FIN-0001 to FIN-0003.
  void SetUp() override {
    AvecFerme::SetUp();
    creer("finances", json::object{{"type", "Dépense"}, {"dateOperation", "2025-06-10"}, {"libelle", "Carburant"},
                                   {"categorie", "Transport"}, {"montant", 2500}, {"modePaiement", "Espèces"}});
    for (auto [nature, article] : {std::pair{"Aliments", "Granulé flottant 3 mm"}, std::pair{"Produits de santé", "Sel"}})
      creer("achats", json::object{{"date", "2025-06-14"}, {"fournisseur", "Provenderie du Niger"}, {"nature", nature},
                                   {"montant", "90000"}, {"modePaiement", "Espèces"}, {"stockId", ""},
                                   {"quantite", "150"}, {"nouvelArticle", article}, {"uniteArticle", "kg"}});
    sain = texteStocke("finances");
  }
  // Rewrites each record text of the ledger through the medium, below the store's check, as the
  // faulty version's commit wrote them.
  void abimer(const std::function<std::string(std::string)>& changer) {
    const std::string k(cle("finances"));
    const std::string texte = *support->lire(k);  // the record views below point into it
    const auto fiches = decouperEnFiches(texte);
    ASSERT_TRUE(fiches);
    ASSERT_TRUE(support->viderEnFiches(k));
    for (std::size_t i = 0; i < fiches->size(); ++i)
      ASSERT_TRUE(support->ecrireFiche(k, static_cast<std::int64_t>(i) * ecartPositions, (*fiches)[i].id,
                                       changer(std::string((*fiches)[i].texte))));
  }
  static std::string remplacer(std::string texte, const std::string& avant, const std::string& apres) {
    if (const auto i = texte.find(avant); i != std::string::npos) texte.replace(i, avant.size(), apres);
    return texte;
  }
  // The next start: a fresh store on the file, the frame's start command.
  json::object demarrer(Support* medium = nullptr) {
    Store demarre(medium ? std::unique_ptr<Support>(medium) : std::make_unique<SupportSqlite>(fichier()), horloge);
    Noyau n{demarre};
    const Reponse r = registre.executer(n, "cadre.demarrage", "{}");
    EXPECT_TRUE(r.ok) << r.texte;
    boost::system::error_code ec;
    json::value v = analyserJson(r.texte, ec);
    return v.is_object() ? v.as_object() : json::object{};
  }
  std::string sain;
};

TEST_F(ReparationFinances, categoriesDesAchatsRetabliesEnUnCommitEtAnnonceesAuDemarrage) {
  abimer([](std::string t) {
    t = remplacer(t, R"("categorie":"Aliment")", "\"categorie\":\"" + libere + "\"");
    return remplacer(t, R"("categorie":"Santé et traitements")", "\"categorie\":\"" + libere + "\"");
  });
  ASSERT_FALSE(utf8Valide(*support->lire(cle("finances"))));

  const json::object reponse = demarrer();
  EXPECT_EQ(reponse.at("reparations"),
            json::value(json::array{"Registre « finances » réparé au démarrage : catégorie des dépenses d’achat rétablie "
                                    "pour FIN-0003 (« Santé et traitements », ACH-0002), FIN-0002 (« Aliment », ACH-0001)."}));
  EXPECT_EQ(texteStocke("finances"), sain) << "le registre est exactement celui d’avant la faute";
  store->rafraichir();
  EXPECT_FALSE(store->estEndommagee(cle("finances")));
  EXPECT_EQ(appeler("finances.page").at("lignes").as_array().size(), 3u);

  EXPECT_EQ(demarrer().at("reparations"), json::value(json::array{})) << "rien à refaire au démarrage suivant";
  EXPECT_EQ(texteStocke("finances"), sain);
}

TEST_F(ReparationFinances, autresOctetsIllisiblesRemplacesEtNommes) {
  abimer([](std::string t) {
    t = remplacer(t, R"("categorie":"Aliment")", "\"categorie\":\"" + libere + "\"");
    return remplacer(t, R"("libelle":"Carburant")", "\"libelle\":\"Carbu\xFFrant\"");
  });
  const json::object reponse = demarrer();
  EXPECT_EQ(reponse.at("reparations"),
            json::value(json::array{
                "Registre « finances » réparé au démarrage : catégorie des dépenses d’achat rétablie pour FIN-0002 "
                "(« Aliment », ACH-0001).",
                "Registre « finances » réparé au démarrage : caractères illisibles remplacés par « \uFFFD » dans FIN-0001."}));
  EXPECT_EQ(texteStocke("finances"), remplacer(sain, R"("libelle":"Carburant")", "\"libelle\":\"Carbu\uFFFDrant\""));
}

TEST_F(ReparationFinances, ecritureRefuseeRienNeChangeEtLeDemarrageLeDit) {
  abimer([](std::string t) { return remplacer(t, R"("categorie":"Aliment")", "\"categorie\":\"" + libere + "\""); });
  const std::string abime = texteStocke("finances");
  auto* refusant = new SupportRefusant(std::make_unique<SupportSqlite>(fichier()));
  refusant->refuserEcriture(2);  // after the register was emptied, its first record
  EXPECT_EQ(demarrer(refusant).at("reparations"),
            json::value(json::array{"Le registre « finances » contient des caractères illisibles et n’a pas pu être "
                                    "réparé au démarrage : restaurez une sauvegarde (Paramètres › Données et sauvegardes)."}));
  EXPECT_EQ(texteStocke("finances"), abime) << "une seule transaction : rien n’est écrit";
  EXPECT_EQ(demarrer().at("reparations").as_array().size(), 1u);
  EXPECT_EQ(texteStocke("finances"), sain);
}

}  // namespace
}  // namespace kemora::test
