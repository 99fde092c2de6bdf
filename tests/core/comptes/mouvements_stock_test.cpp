// The one function that changes a stock quantity: its checks in their order, the article and
// its movement written in the caller's commit, nothing written when it refuses or when the
// store refuses one of the writes, a damaged table never written over.
#include "core/comptes/stocks/mouvements.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "core/registre/formulaire.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {
namespace {

namespace json = boost::json;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double infini = std::numeric_limits<double>::infinity();

json::object article(json::value quantite) {
  json::object a{{"id", "a1"}, {"code", "STK-0001"}, {"produit", "Granulé 3 mm"}, {"categorie", "Aliment"}};
  a["quantite"] = quantite;
  a["unite"] = "kg";
  a["emplacement"] = "Magasin à aliments";
  a["seuilAlerte"] = 0;
  a["observations"] = "";
  a["createdAt"] = "2025-06-01T08:00:00.000Z";
  return a;
}

class MouvementsStock : public AvecMagasin {
 protected:
  void ecrire(std::string_view table, const json::value& v) {
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle(table)), texteJson(v)}}));
  }
  std::string texte(std::string_view table) { return store->lireTexte(cle(table)).value_or(""); }
  json::array table(std::string_view t) {
    boost::system::error_code ec;
    json::value v = analyserJson(texte(t).empty() ? "[]" : texte(t), ec);
    return v.is_array() ? v.get_array() : json::array{};
  }
};

// ---- checks, in their order, and the balance ----
struct CasMouvement {
  const char* nom;
  json::value stocke;  // the article's stored quantity
  const char* type;
  double quantite;
  const char* motif;
  const char* notice;  // "" when accepted
  double apres;
};

class ControleMouvement : public MouvementsStock, public ::testing::WithParamInterface<CasMouvement> {};

TEST_P(ControleMouvement, RefusOuNouveauSolde) {
  const auto& c = GetParam();
  ecrire("stocks", json::array{article(c.stocke)});
  const std::string stocksAvant = texte("stocks");
  std::vector<Ecriture> commit;
  try {
    const json::object m = stocks::mouvementStock(*store, commit, article(c.stocke),
                                                  {.type = c.type, .quantite = c.quantite, .motif = c.motif});
    ASSERT_STREQ(c.notice, "") << "accepté à tort";
    store->enregistrer(std::move(commit), "refus");
    const json::array mouvements = table("mouvements");
    ASSERT_EQ(mouvements.size(), 1u);
    EXPECT_EQ(texteJson(mouvements[0]), texteJson(m));
    EXPECT_EQ(m.at("apres").to_number<double>(), c.apres);
    EXPECT_EQ(m.at("avant").to_number<double>(), c.stocke.to_number<double>());
    EXPECT_EQ(m.at("quantite").to_number<double>(), c.quantite);
    EXPECT_EQ(table("stocks")[0].at("quantite").to_number<double>(), c.apres);
  } catch (const Refus& r) {
    EXPECT_EQ(std::string(r.what()), c.notice);
    EXPECT_TRUE(commit.empty()) << "le commit a reçu une écriture malgré le refus";
    EXPECT_EQ(texte("stocks"), stocksAvant);
    EXPECT_EQ(texte("mouvements"), "");
  }
}

constexpr const char* invalide = "Quantité invalide";
constexpr const char* refuse = "Mouvement refusé : stock insuffisant ou invalide";
constexpr const char* sansMotif = "Indiquez le motif du mouvement";

INSTANTIATE_TEST_SUITE_P(
    Cas, ControleMouvement,
    ::testing::Values(
        CasMouvement{"entree", 50, "Entrée", 10, "Réception", "", 60},
        CasMouvement{"entreeDecimale", 0.5, "Entrée", 0.25, "Réception", "", 0.75},
        CasMouvement{"sortieDuStockEntierLaisseZero", 50, "Sortie", 50, "Consommation", "", 0},
        CasMouvement{"sortieAuDelaDuStock", 50, "Sortie", 60, "Consommation", refuse, 0},
        CasMouvement{"ajustementAZero", 50, "Ajustement", 0, "Inventaire", "", 0},
        CasMouvement{"ajustementVersLeHaut", 5, "Ajustement", 12.5, "Inventaire", "", 12.5},
        CasMouvement{"entreeDeZero", 50, "Entrée", 0, "Réception", invalide, 0},
        CasMouvement{"sortieDeZero", 50, "Sortie", 0, "Perte", invalide, 0},
        CasMouvement{"negative", 50, "Entrée", -1, "Réception", invalide, 0},
        CasMouvement{"pasUnNombre", 50, "Entrée", nan, "Réception", invalide, 0},
        CasMouvement{"infinie", 50, "Ajustement", infini, "Inventaire", invalide, 0},
        CasMouvement{"resultatInfini", 1e308, "Entrée", 1e308, "Réception", refuse, 0},
        // A stock that is not a number is refused like any invalid movement, never computed on.
        CasMouvement{"stockTexte", "abc", "Entrée", 5, "Réception", refuse, 0},
        CasMouvement{"stockTexteNumerique", "50", "Sortie", 5, "Consommation", refuse, 0},
        CasMouvement{"stockNul", nullptr, "Ajustement", 5, "Inventaire", refuse, 0},
        CasMouvement{"stockBooleen", true, "Entrée", 1, "Réception", refuse, 0},
        CasMouvement{"motifVide", 50, "Entrée", 5, "   ", sansMotif, 0},
        CasMouvement{"typeInconnu", 50, "Vol", 5, "Réception", "Choisissez une valeur de la liste.", 0},
        // The order of the checks: the quantity before the stock, the stock before the motif.
        CasMouvement{"quantiteAvantMotif", 50, "Entrée", 0, "", invalide, 0},
        CasMouvement{"stockAvantMotif", "abc", "Entrée", 5, "", refuse, 0},
        CasMouvement{"insuffisantAvantMotif", 1, "Sortie", 5, "", refuse, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(MouvementsStock, UnArticleSansQuantiteStockeeEstRefuse) {
  json::object a = article(0);
  a.erase("quantite");
  std::vector<Ecriture> commit;
  try {
    stocks::mouvementStock(*store, commit, a, {.type = "Entrée", .quantite = 5, .motif = "Réception"});
    FAIL() << "accepté";
  } catch (const Refus& r) {
    EXPECT_STREQ(r.what(), refuse);
  }
  EXPECT_TRUE(commit.empty());
}

TEST_F(MouvementsStock, LeMouvementPorteLArticleEtLeMotifNettoye) {
  ecrire("stocks", json::array{article(50)});
  ecrire("mouvements", json::array{json::object{{"id", "m0"}, {"stockId", "a1"}, {"type", "Entrée"}}});
  std::vector<Ecriture> commit;
  const json::object m = stocks::mouvementStock(
      *store, commit, article(50),
      {.type = "Sortie", .quantite = 20, .motif = "  Ration LOT-0001 · Étang A ", .id = "m-fixe",
       .horodatage = "2025-06-14T10:00:00.000Z"});
  store->enregistrer(std::move(commit), "refus");
  EXPECT_EQ(texteJson(m),
            R"({"id":"m-fixe","stockId":"a1","stockCode":"STK-0001","produit":"Granulé 3 mm","type":"Sortie",)"
            R"("quantite":20,"avant":50,"apres":30,"motif":"Ration LOT-0001 · Étang A",)"
            R"("createdAt":"2025-06-14T10:00:00.000Z"})");
  const json::array mouvements = table("mouvements");
  ASSERT_EQ(mouvements.size(), 2u);
  EXPECT_EQ(mouvements[0].at("id"), "m-fixe");  // newest first
  // The article keeps every other field as stored.
  EXPECT_EQ(texteJson(table("stocks")[0]), texteJson(article(30)));
}

TEST_F(MouvementsStock, UneRationEgaleAuStockLaisseZeroEtLaSuivanteEstRefusee) {
  ecrire("stocks", json::array{article(25)});
  for (int i = 0; i < 2; ++i) {
    const json::object a = table("stocks")[0].as_object();
    std::vector<Ecriture> commit;
    if (i == 0) {
      stocks::mouvementStock(*store, commit, a, {.type = "Sortie", .quantite = 25, .motif = "Ration"});
      store->enregistrer(std::move(commit), "refus");
      EXPECT_EQ(table("stocks")[0].at("quantite").to_number<double>(), 0);
    } else {
      EXPECT_THROW(
          stocks::mouvementStock(*store, commit, a, {.type = "Sortie", .quantite = 0.01, .motif = "Ration"}),
          RefusFormulaire);
    }
  }
  EXPECT_EQ(table("mouvements").size(), 1u);
}

// ---- creating an article in the commit ----
TEST_F(MouvementsStock, UnArticleCreeAvecUneQuantitePorteSonMouvementInitial) {
  ecrire("stocks", json::array{article(1), json::object{{"id", "a9"}, {"code", "STK-0007"}}});
  std::vector<Ecriture> commit;
  const json::object champs{{"produit", "  Tilapia frais "}, {"categorie", "Production"}, {"quantite", 50},
                            {"unite", "kg"},        {"emplacement", "Chambre froide"}, {"seuilAlerte", 0},
                            {"observations", "Récolte REC-0003"}};
  const json::object a = stocks::creerArticle(*store, commit, champs, "Récolte REC-0003 — entrée initiale",
                                              "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(a.at("code"), "STK-0008");
  EXPECT_EQ(a.at("produit"), "Tilapia frais");
  // A second article of the same commit takes the next code.
  const json::object b = stocks::creerArticle(*store, commit, {{"produit", "Sel"}, {"categorie", "Autre"},
                                                               {"quantite", 0}, {"unite", "sacs"}}, "");
  EXPECT_EQ(b.at("code"), "STK-0009");
  store->enregistrer(std::move(commit), "refus");
  const json::array articles = table("stocks");
  ASSERT_EQ(articles.size(), 4u);
  EXPECT_EQ(articles[0].at("id"), b.at("id"));
  EXPECT_EQ(texteJson(articles[1]), texteJson(a));
  const json::array mouvements = table("mouvements");
  ASSERT_EQ(mouvements.size(), 1u);  // the empty article has no movement
  const json::object& m = mouvements[0].as_object();
  EXPECT_EQ(m.at("stockId"), a.at("id"));
  EXPECT_EQ(m.at("type"), "Entrée");
  EXPECT_EQ(m.at("quantite").to_number<double>(), 50);
  EXPECT_EQ(m.at("avant").to_number<double>(), 0);
  EXPECT_EQ(m.at("apres").to_number<double>(), 50);
  EXPECT_EQ(m.at("motif"), "Récolte REC-0003 — entrée initiale");
  EXPECT_EQ(m.at("createdAt"), "2025-06-14T10:00:00.000Z");
}

TEST_F(MouvementsStock, CreeEtMouvementeDansLeMemeCommitLArticleEstEcritUneFois) {
  std::vector<Ecriture> commit;
  const json::object a = stocks::creerArticle(
      *store, commit, {{"produit", "Son de riz"}, {"categorie", "Aliment"}, {"quantite", 0}, {"unite", "kg"}}, "");
  stocks::mouvementStock(*store, commit, a, {.type = "Entrée", .quantite = 40, .motif = "Réception"});
  ASSERT_EQ(commit.size(), 2u);  // one write per table
  store->enregistrer(std::move(commit), "refus");
  ASSERT_EQ(table("stocks").size(), 1u);
  EXPECT_EQ(table("stocks")[0].at("quantite").to_number<double>(), 40);
  EXPECT_EQ(table("mouvements")[0].at("stockCode"), "STK-0001");
}

struct CasArticle {
  const char* nom;
  json::object champs;
  const char* notice;
};

class ControleArticle : public MouvementsStock, public ::testing::WithParamInterface<CasArticle> {};

TEST_P(ControleArticle, RefuseSansRienEcrire) {
  std::vector<Ecriture> commit;
  try {
    stocks::creerArticle(*store, commit, GetParam().champs, "Stock initial");
    FAIL() << "accepté";
  } catch (const Refus& r) {
    EXPECT_STREQ(r.what(), GetParam().notice);
  }
  EXPECT_TRUE(commit.empty());
}

constexpr const char* verifiez = "Vérifiez le produit et les quantités.";
json::object champs(json::value produit, json::value quantite, json::value seuil, const char* unite = "kg") {
  return {{"produit", produit}, {"categorie", "Aliment"}, {"quantite", quantite}, {"unite", unite},
          {"seuilAlerte", seuil}};
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ControleArticle,
    ::testing::Values(CasArticle{"produitVide", champs("  ", 5, 0), verifiez},
                      CasArticle{"quantiteNegative", champs("Sel", -1, 0), verifiez},
                      CasArticle{"quantiteTexte", champs("Sel", "abc", 0), verifiez},
                      CasArticle{"quantiteInfinie", champs("Sel", infini, 0), verifiez},
                      CasArticle{"seuilNegatif", champs("Sel", 5, -0.5), verifiez},
                      CasArticle{"uniteHorsListe", champs("Sel", 5, 0, "poissons"),
                                 "Choisissez une valeur de la liste."}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- the commit when the store refuses, and damaged tables ----
class CommitRefuse : public MouvementsStock, public ::testing::WithParamInterface<int> {};

TEST_P(CommitRefuse, ChaqueTableRefuseeLaisseToutCommeAvant) {
  ecrire("stocks", json::array{article(50)});
  ecrire("mouvements", json::array{json::object{{"id", "m0"}, {"stockId", "a1"}, {"type", "Entrée"}}});
  const std::string stocksAvant = texte("stocks"), mouvementsAvant = texte("mouvements");
  std::vector<Ecriture> commit;
  stocks::mouvementStock(*store, commit, article(50), {.type = "Sortie", .quantite = 5, .motif = "Perte"});
  support->refuserEcriture(GetParam());
  EXPECT_FALSE(store->validerEcritures(std::move(commit)).ok);
  support->accepterTout();
  EXPECT_EQ(texte("stocks"), stocksAvant);
  EXPECT_EQ(texte("mouvements"), mouvementsAvant);
  EXPECT_EQ(table("stocks")[0].at("quantite").to_number<double>(), 50);
}

// Write 1 is the article, write 2 the movement.
INSTANTIATE_TEST_SUITE_P(Ecritures, CommitRefuse, ::testing::Values(1, 2));

class TableEndommagee : public MouvementsStock, public ::testing::WithParamInterface<const char*> {};

TEST_P(TableEndommagee, JamaisEcriteParDessus) {
  const std::string endommagee = GetParam();
  ecrire("stocks", json::array{article(50)});
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle(endommagee)), "{pas du json"}}));
  const std::string stocksAvant = texte("stocks"), mouvementsAvant = texte("mouvements");
  for (int essai = 0; essai < 2; ++essai) {
    std::vector<Ecriture> commit;
    try {
      if (essai == 0)
        stocks::mouvementStock(*store, commit, article(50), {.type = "Entrée", .quantite = 5, .motif = "Réception"});
      else
        stocks::creerArticle(*store, commit, champs("Sel", 5, 0), "Stock initial");
      FAIL() << "accepté";
    } catch (const Refus& r) {
      EXPECT_EQ(std::string(r.what()), noticeRegistreIllisible(cle(endommagee)));
    }
    EXPECT_TRUE(commit.empty());
  }
  EXPECT_EQ(texte("stocks"), stocksAvant);
  EXPECT_EQ(texte("mouvements"), mouvementsAvant);
}

INSTANTIATE_TEST_SUITE_P(Tables, TableEndommagee, ::testing::Values("stocks", "mouvements"));

}  // namespace
}  // namespace kemora::test
