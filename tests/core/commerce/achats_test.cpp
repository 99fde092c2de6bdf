// Purchases: the expense, the stock entry or the new batch, all in one commit; the refusals in
// their order; a storage failure on any key leaving every table as it was.
#include <gtest/gtest.h>

#include "core/store/utf8.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Turns a stored table into an array to index. A table that was never written reads as an empty
// text, parsed here as [], and a value that is not an array gives an empty array too; the row a
// test then takes with [0] must therefore exist.
json::array lire(const std::string& texte) {
  boost::system::error_code ec;
  json::value v = analyserJson(texte.empty() ? "[]" : texte, ec);
  return v.is_array() ? v.get_array() : json::array{};
}

class Achats : public AvecFerme {
 public:
  // Two articles of different categories, so that a test can name one that fits the nature of the
  // purchase or one that does not.
  void SetUp() override {
    AvecFerme::SetUp();
    stocker("stocks", json::array{json::object{{"id", "al"}, {"code", "STK-0001"}, {"produit", "Granulé 3 mm"},
                                               {"categorie", "Aliment"}, {"quantite", 10}, {"unite", "kg"}},
                                  json::object{{"id", "sa"}, {"code", "STK-0002"}, {"produit", "Sel"},
                                               {"categorie", "Santé"}, {"quantite", 2}, {"unite", "kg"}}});
  }
  // A base form dated on the tests' today, 2025-06-14, with spaces around the supplier that must
  // be gone from the stored texts. Static because the parameter lists below call it without a
  // fixture.
  static json::object achat(std::string_view nature, json::object extra = {}) {
    json::object f{{"date", "2025-06-14"}, {"fournisseur", " Provenderie du Niger "}, {"nature", nature},
                   {"montant", "12500"},   {"modePaiement", "Espèces"},              {"libelle", ""}};
    // A key in extra replaces the form's own or is added to it: montant "0,4" takes the place of
    // 12500, stockId is new.
    for (auto& [k, v] : extra) f[k] = v;
    return f;
  }
  // Returns the whole answer, accepted or refused: the tests read its notice in both cases.
  json::object acheter(const json::object& fiche) { return soumettre("achats.enregistrer", {{"fiche", fiche}}); }
};

// The records must point at one another: the movement and the expense name ACH-0001, and the
// purchase keeps the ids of both.
TEST_F(Achats, AlimentSurUnArticleExistant) {
  const json::object r = acheter(achat("Aliments", {{"stockId", "al"}, {"quantite", "25"}}));
  EXPECT_EQ(r.at("notice").as_string(), "Achat ACH-0001 enregistré · dépense FIN-0001 · entrée en stock");
  // The quantity is sent as the text "25" and added as a number: 10 + 25 = 35.
  EXPECT_EQ(lire(texteStocke("stocks"))[0].at("quantite").to_number<double>(), 35);
  const json::object m = lire(texteStocke("mouvements"))[0].as_object();
  EXPECT_EQ(m.at("type").as_string(), "Entrée");
  EXPECT_EQ(m.at("avant").to_number<double>(), 10);
  EXPECT_EQ(m.at("apres").to_number<double>(), 35);
  EXPECT_EQ(m.at("motif").as_string(), "Achat ACH-0001 · Provenderie du Niger");
  const json::object d = lire(texteStocke("finances"))[0].as_object();
  EXPECT_EQ(d.at("categorie").as_string(), "Aliment");
  EXPECT_EQ(d.at("origine").as_string(), "Achat ACH-0001");
  // The label was sent empty, so it is built from the code, the article with its quantity and
  // unit, and the trimmed supplier.
  EXPECT_EQ(d.at("libelle").as_string(), "Achat ACH-0001 · Granulé 3 mm (25 kg) · Provenderie du Niger");
  const json::object a = lire(texteStocke("achats"))[0].as_object();
  EXPECT_EQ(a.at("stockId").as_string(), "al");
  EXPECT_EQ(a.at("movementId"), m.at("id"));
  EXPECT_EQ(a.at("financeId"), d.at("id"));
  EXPECT_EQ(a.at("unite").as_string(), "kg");
  EXPECT_FALSE(a.contains("saisie"));
}

// A refusal followed by an accepted purchase on the same store: the second answer still says
// ACH-0001 and FIN-0001, so the refused form used up no number.
TEST_F(Achats, SanteAvecUnNouvelArticle) {
  // The feed article does not match health products: a new article is needed.
  json::object r = acheter(achat("Produits de santé", {{"stockId", "al"}, {"quantite", 3}}));
  EXPECT_EQ(r.at("notice").as_string(), "Choisissez un article existant ou nommez le nouvel article");
  r = acheter(achat("Produits de santé", {{"stockId", ""}, {"quantite", 3}, {"nouvelArticle", "Chaux vive"}, {"uniteArticle", "sacs"}}));
  EXPECT_EQ(r.at("notice").as_string(), "Achat ACH-0001 enregistré · dépense FIN-0001 · entrée en stock");
  // New rows go to the front: the article just created is at [0], before the two of the set-up.
  const json::object a = lire(texteStocke("stocks"))[0].as_object();
  EXPECT_EQ(a.at("produit").as_string(), "Chaux vive");
  EXPECT_EQ(a.at("emplacement").as_string(), "Pharmacie piscicole");
  EXPECT_EQ(a.at("quantite").to_number<double>(), 3);
  EXPECT_EQ(a.at("observations").as_string(), "Créé par l'achat ACH-0001");
  // A new article starts from nothing, so its entry movement begins at 0.
  EXPECT_EQ(lire(texteStocke("mouvements"))[0].at("avant").to_number<double>(), 0);
  EXPECT_EQ(lire(texteStocke("finances"))[0].at("categorie").as_string(), "Santé et traitements");
}

// Walks through the checks on fry: the first form fails on the count alone, the second on the
// weight alone, and the third passes. The weight 0,5 is written with a decimal comma and is valid.
TEST_F(Achats, AlevinsDansUnBassinDisponible) {
  json::object r = acheter(achat("Alevins / juvéniles", {{"nombre", "10000001"}, {"poidsMoyen", "0,5"}, {"bassinId", "b1"}}));
  EXPECT_EQ(r.at("notice").as_string(), "Nombre de poissons invalide");
  r = acheter(achat("Alevins / juvéniles", {{"nombre", "2000"}, {"poidsMoyen", "0"}, {"bassinId", "b1"}}));
  EXPECT_EQ(r.at("notice").as_string(), "Poids moyen des alevins invalide (en grammes)");
  r = acheter(achat("Alevins / juvéniles", {{"nombre", "2000"}, {"poidsMoyen", "0,5"}, {"bassinId", "b1"},
                                            {"espece", "Tilapia"}, {"stade", "Alevinage"}}));
  EXPECT_EQ(r.at("notice").as_string(), "Achat ACH-0001 enregistré · dépense FIN-0001 · lot LOT-0001 empoissonné");
  const json::object l = lire(texteStocke("lots"))[0].as_object();
  EXPECT_EQ(l.at("statut").as_string(), "En cours");
  EXPECT_EQ(l.at("origine").as_string(), "Achat");
  EXPECT_EQ(l.at("nombreInitial").to_number<double>(), 2000);
  EXPECT_EQ(l.at("dateEmpoissonnement").as_string(), "2025-06-14");
  // The batch's name takes the species as it was sent, while the purchase label below uses a
  // longer name in lower case.
  EXPECT_EQ(l.at("nom").as_string(), "Tilapia acheté ACH-0001");
  EXPECT_EQ(lire(texteStocke("achats"))[0].at("libelle").as_string(), "2\u202f000 alevins de tilapia du nil");
  EXPECT_EQ(lire(texteStocke("finances"))[0].at("categorie").as_string(), "Achat d'alevins");
}

// The pond's last batch was harvested on 2025-06-10, four days before the purchase, and the pond
// is still resting: the fry are refused though no batch is under way there.
TEST_F(Achats, BassinEnAssecRefuse) {
  stocker("bassins", json::array{bassin("b1", "Étang A", "Actif", 15)});
  stocker("lots", json::array{json::object{{"id", "l0"}, {"code", "LOT-0001"}, {"bassinId", "b1"}, {"statut", "Récolté"},
                                           {"dateFin", "2025-06-10"}, {"dateEmpoissonnement", "2025-01-01"}}});
  const json::object r = acheter(achat("Alevins / juvéniles", {{"nombre", 2000}, {"poidsMoyen", 0.5}, {"bassinId", "b1"}}));
  // The first 17 characters are compared, up to the colon; the rest of the notice is left open.
  EXPECT_EQ(r.at("notice").as_string().subview().substr(0, 17), "Bassin en assec :");
  EXPECT_EQ(texteStocke("achats"), "");
}

// Feed and health products, on a new article and on an existing one: the expense in the
// nature's category, and every table the purchase wrote read back the same from the file.
struct CasCategorie {
  const char* nom;
  const char* nature;
  const char* article;  // "" for a new article
  const char* categorie;
};

// Adds the case to the Achats fixture, so each case starts from the same two articles.
class CategorieAchat : public Achats, public ::testing::WithParamInterface<CasCategorie> {};

TEST_P(CategorieAchat, DepenseDansSaCategorieEtTextesRelusALIdentique) {
  const CasCategorie& c = GetParam();
  json::object fiche = achat(c.nature, {{"stockId", c.article}, {"quantite", "150"}, {"montant", "90000"}});
  // A name and a unit are sent for a new article; for al or sa both fields stay out of the form.
  if (*c.article == '\0') {
    fiche["nouvelArticle"] = "Granulé flottant 3 mm";
    fiche["uniteArticle"] = "kg";
  }
  EXPECT_EQ(acheter(fiche).at("notice").as_string(), "Achat ACH-0001 enregistré · dépense FIN-0001 · entrée en stock");

  // A second store opened on the same file reads what was really written, not what the first one
  // may hold in memory.
  Store relu(std::make_unique<SupportSqlite>(fichier()), horloge);
  EXPECT_EQ(relu.lireTable(cle("finances"))->at(0).at("categorie").as_string(), c.categorie);
  for (const char* table : {"stocks", "mouvements", "lots", "finances", "achats"}) {
    const std::optional<std::string> texte = relu.lireTexte(cle(table));
    if (!texte) continue;  // a key the purchase did not need
    EXPECT_TRUE(utf8Valide(*texte)) << table << " : " << *texte;
    EXPECT_FALSE(relu.estEndommagee(cle(table))) << table;
    // Writing the table out again must give the stored text byte for byte, from the store that
    // wrote it and from the one that reopened it: a change in key order or number format would
    // show here.
    EXPECT_EQ(texteJson(*store->lireTableEntiere(cle(table))), *texte) << table;
    EXPECT_EQ(texteJson(*relu.lireTableEntiere(cle(table))), *texte) << table;
  }
}

// Two natures, each on a new and on an existing article. The first field becomes the test's name,
// where GoogleTest takes letters, digits and underscores, hence no accents or spaces.
INSTANTIATE_TEST_SUITE_P(
    Natures, CategorieAchat,
    ::testing::Values(CasCategorie{"alimentNouvelArticle", "Aliments", "", "Aliment"},
                      CasCategorie{"alimentArticleExistant", "Aliments", "al", "Aliment"},
                      CasCategorie{"santeNouvelArticle", "Produits de santé", "", "Santé et traitements"},
                      CasCategorie{"santeArticleExistant", "Produits de santé", "sa", "Santé et traitements"}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasRefus {
  const char* nom;
  json::object fiche;
  const char* notice;
};

class RefusAchat : public Achats, public ::testing::WithParamInterface<CasRefus> {};

// The stock table already holds the set-up's articles, so it is compared with its earlier text;
// the three others were never written and must still read as empty.
TEST_P(RefusAchat, RienNEstEcrit) {
  const std::string stocks = texteStocke("stocks");
  EXPECT_EQ(acheter(GetParam().fiche).at("notice").as_string(), GetParam().notice);
  for (const char* t : {"achats", "finances", "mouvements"}) EXPECT_EQ(texteStocke(t), "") << t;
  EXPECT_EQ(texteStocke("stocks"), stocks);
}

// Supplier, date and amount share one notice, so the first three cases below expect the same text.
const char* const base = "Achat refusé : fournisseur, date ou montant invalide";

// The last three forms pass that first check and fail further on: the fry, for example, have a
// valid count and weight but no pond. 2025-06-15 is one day after the tests' today, and 0,4 is
// refused although it is above zero.
INSTANTIATE_TEST_SUITE_P(
    Ordre, RefusAchat,
    ::testing::Values(CasRefus{"fournisseurVide", Achats::achat("Autre", {{"fournisseur", " "}}), base},
                      CasRefus{"demain", Achats::achat("Autre", {{"date", "2025-06-15"}, {"libelle", "x"}}), base},
                      CasRefus{"montantNul", Achats::achat("Autre", {{"montant", "0,4"}}), base},
                      CasRefus{"materielSansLibelle", Achats::achat("Matériel"), "Décrivez l'objet de l'achat"},
                      CasRefus{"quantiteNulle", Achats::achat("Aliments", {{"stockId", "al"}, {"quantite", 0}}),
                               "Indiquez la quantité achetée"},
                      CasRefus{"bassinAbsent", Achats::achat("Alevins / juvéniles", {{"nombre", 10}, {"poidsMoyen", 1}}),
                               "Choisissez le bassin d’empoissonnement"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A feed purchase writes four tables: stocks, mouvements, finances and achats. rang chooses which
// write is refused, from the first to the fourth, and whichever it is, nothing of the others may
// remain.
TEST_F(Achats, MaterielAujourdhuiEtEcritureRefuseeACHaqueTable) {
  const json::object fiche = achat("Aliments", {{"stockId", "al"}, {"quantite", 5}});
  for (int rang = 1; rang <= 4; ++rang) {
    const std::string stocks = texteStocke("stocks");
    support->refuserEcriture(rang);
    EXPECT_EQ(refus("achats.enregistrer", {{"fiche", fiche}}), "Enregistrement impossible : aucun achat validé") << rang;
    support->accepterTout();
    EXPECT_EQ(texteStocke("stocks"), stocks);
    for (const char* t : {"achats", "finances", "mouvements"}) EXPECT_EQ(texteStocke(t), "") << t;
  }
  // After four refused commits the numbers still start at 0001.
  const json::object r = acheter(achat("Matériel", {{"libelle", "Filet de pêche 20 m"}}));
  EXPECT_EQ(r.at("notice").as_string(), "Achat ACH-0001 enregistré · dépense FIN-0001");
  const json::object a = lire(texteStocke("achats"))[0].as_object();
  // Equipment has no quantity: the fields are stored as 0 and an empty text instead of being left
  // out.
  EXPECT_EQ(a.at("quantite").to_number<double>(), 0);
  EXPECT_EQ(a.at("unite").as_string(), "");
  EXPECT_EQ(lire(texteStocke("finances"))[0].at("categorie").as_string(), "Matériel");
  EXPECT_EQ(appeler("achats.page").at("lignes").at(0).at("liens").as_string(), "FIN-0001");
}

}  // namespace
}  // namespace kemora::test
