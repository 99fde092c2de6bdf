// The stock register through its commands: the article form's checks in order, the initial
// movement, edits that never touch the quantity, movements, deletion refused once an article
// has a history, the cards and the history panel, refused and damaged writes.
#include <gtest/gtest.h>

#include "core/store/nombres.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

constexpr const char* verifiez = "Vérifiez le produit et les quantités.";
constexpr const char* echec = "Enregistrement impossible : le stock n’a pas été modifié.";

json::object article(std::string_view produit, json::value quantite, std::string_view unite = "kg",
                     json::value seuil = 0, std::string_view categorie = "Aliment") {
  return json::object{{"produit", produit}, {"categorie", categorie}, {"quantite", quantite}, {"unite", unite},
                      {"emplacement", "Magasin principal"}, {"seuilAlerte", seuil}, {"observations", ""}};
}

class Stocks : public AvecFerme {
 protected:
  std::string creerArticle(std::string_view produit, double quantite, std::string_view unite = "kg", double seuil = 0) {
    return creer("stocks", article(produit, quantite, unite, seuil));
  }
  json::object articleStocke(std::string_view id) {
    for (const auto& v : tableStockee("stocks"))
      if (v.at("id").as_string() == id) return v.as_object();
    ADD_FAILURE() << "article absent " << id;
    return {};
  }
  json::object mouvement(std::string_view id, std::string_view type, json::value quantite, std::string_view motif) {
    return soumettre("stocks.mouvement", {{"id", id}, {"type", type}, {"quantite", quantite}, {"motif", motif}});
  }
  std::string tout() { return texteStocke("stocks") + "\n" + texteStocke("mouvements"); }
};

TEST_F(Stocks, CreerAvecUneQuantiteEcritLeMouvementStockInitial) {
  const json::object r = soumettre("stocks.enregistrer", {{"fiche", article("  Granulé 3 mm ", 50)}});
  EXPECT_EQ(r.at("notice"), "Article créé");
  const json::object a = articleStocke(r.at("id").as_string());
  EXPECT_EQ(a.at("code"), "STK-0001");
  EXPECT_EQ(a.at("produit"), "Granulé 3 mm");
  EXPECT_FALSE(a.contains("updatedAt"));
  const json::array m = tableStockee("mouvements");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(texteJson(m[0].at("type")), "\"Entrée\"");
  EXPECT_EQ(m[0].at("quantite").to_number<double>(), 50);
  EXPECT_EQ(m[0].at("avant").to_number<double>(), 0);
  EXPECT_EQ(m[0].at("apres").to_number<double>(), 50);
  EXPECT_EQ(m[0].at("motif"), "Stock initial");
  EXPECT_EQ(m[0].at("createdAt"), a.at("createdAt"));
  // With a history, the article stays.
  EXPECT_EQ(refus("stocks.supprimer", {{"id", a.at("id")}}), "Suppression refusée : cet article possède un historique");
  EXPECT_EQ(appeler("stocks.controlerSuppression", {{"id", a.at("id")}}).at("refus"),
            "Suppression refusée : cet article possède un historique");
  EXPECT_EQ(tableStockee("stocks").size(), 1u);
}

TEST_F(Stocks, CreerAZeroNEcritAucunMouvementEtSeSupprime) {
  const std::string id = creerArticle("Sel", 0, "sacs");
  EXPECT_TRUE(tableStockee("mouvements").empty());
  EXPECT_EQ(appeler("stocks.supprimer", {{"id", id}}).at("notice"), "Article supprimé");
  EXPECT_TRUE(tableStockee("stocks").empty());
}

struct CasArticle {
  const char* nom;
  json::object fiche;
  bool edition;
  const char* notice;
  const char* champ;
};

class FormulaireArticle : public Stocks, public ::testing::WithParamInterface<CasArticle> {};

TEST_P(FormulaireArticle, RefuseSansRienChanger) {
  const auto& c = GetParam();
  stocker("stocks", json::array{json::object{{"id", "a1"}, {"code", "STK-0001"}, {"produit", "Sel"},
                                             {"categorie", "Autre"}, {"quantite", 4}, {"unite", "kg"}}});
  const std::string avant = tout();
  json::object args{{"fiche", c.fiche}};
  if (c.edition) args["id"] = "a1";
  const json::object r = soumettre("stocks.enregistrer", args);
  EXPECT_EQ(r.at("ok"), false);
  EXPECT_EQ(r.at("notice"), c.notice);
  EXPECT_EQ(r.at("champ"), c.champ);
  EXPECT_EQ(tout(), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FormulaireArticle,
    ::testing::Values(
        CasArticle{"produitVide", article("   ", 5), false, verifiez, "produit"},
        CasArticle{"quantiteNegative", article("Sel", -1), false, verifiez, "quantite"},
        CasArticle{"quantiteTexte", article("Sel", "beaucoup"), false, verifiez, "quantite"},
        CasArticle{"seuilNegatif", article("Sel", 5, "kg", -2), false, verifiez, "seuilAlerte"},
        // The product comes first: an empty product with a bad number names the product.
        CasArticle{"produitAvantQuantite", article("", -1), false, verifiez, "produit"},
        CasArticle{"uniteHorsListe", article("Sel", 5, "poissons"), false, "Choisissez une valeur de la liste.", "unite"},
        CasArticle{"changementDUnite", article("Sel", 4, "sacs"), true,
                   "Changement d’unité interdit : créez une nouvelle fiche pour éviter une incohérence d’historique.",
                   "unite"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Stocks, ModifierGardeLaQuantiteStockee) {
  const std::string id = creerArticle("Sel", 4);
  json::object fiche = article("Sel fin", 999, "kg", 2, "Autre");
  fiche["emplacement"] = "Réserve";
  const json::object r = soumettre("stocks.enregistrer", {{"id", id}, {"fiche", fiche}});
  EXPECT_EQ(r.at("notice"), "Fiche article modifiée");
  const json::object a = articleStocke(id);
  EXPECT_EQ(a.at("produit"), "Sel fin");
  EXPECT_EQ(a.at("categorie"), "Autre");
  EXPECT_EQ(a.at("emplacement"), "Réserve");
  EXPECT_EQ(a.at("seuilAlerte").to_number<double>(), 2);
  EXPECT_EQ(a.at("quantite").to_number<double>(), 4);
  EXPECT_EQ(tableStockee("mouvements").size(), 1u);
  EXPECT_EQ(refus("stocks.enregistrer", {{"id", "disparu"}, {"fiche", fiche}}), "Article introuvable");
}

struct CasMouvement {
  const char* nom;
  const char* type;
  json::value quantite;
  const char* motif;
  const char* notice;
  double apres;  // the article's quantity after (50 before)
};

class MouvementPage : public Stocks, public ::testing::WithParamInterface<CasMouvement> {};

TEST_P(MouvementPage, SoldeOuRefus) {
  const auto& c = GetParam();
  const std::string id = creerArticle("Granulé", 50);
  const std::string avant = tout();
  const json::object r = mouvement(id, c.type, c.quantite, c.motif);
  EXPECT_EQ(r.at("notice"), c.notice);
  EXPECT_EQ(articleStocke(id).at("quantite").to_number<double>(), c.apres);
  if (r.at("ok").as_bool()) {
    const json::array m = tableStockee("mouvements");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].at("avant").to_number<double>(), 50);
    EXPECT_EQ(m[0].at("apres").to_number<double>(), c.apres);
    EXPECT_EQ(m[0].at("stockId").as_string(), id);
    // The page's answer already shows the new quantity.
    EXPECT_EQ(r.at("vue").at("lignes").at(0).at("quantite").as_string(), afficherNombre(c.apres, 3) + " kg");
  } else {
    EXPECT_EQ(tout(), avant);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, MouvementPage,
    ::testing::Values(
        CasMouvement{"entree", "Entrée", "12,5", "Réception", "Mouvement enregistré", 62.5},
        CasMouvement{"sortieDuTout", "Sortie", 50, "Consommation", "Mouvement enregistré", 0},
        CasMouvement{"sortieTropGrande", "Sortie", 60, "Consommation", "Mouvement refusé : stock insuffisant ou invalide", 50},
        CasMouvement{"ajustementAZero", "Ajustement", 0, "Inventaire", "Mouvement enregistré", 0},
        CasMouvement{"entreeDeZero", "Entrée", 0, "Réception", "Quantité invalide", 50},
        CasMouvement{"quantiteIllisible", "Sortie", "dix", "Perte", "Quantité invalide", 50},
        CasMouvement{"sansMotif", "Entrée", 5, "  ", "Indiquez le motif du mouvement", 50},
        CasMouvement{"operationInconnue", "Don", 5, "Réception", "Choisissez une valeur de la liste.", 50}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Stocks, MouvementDUnArticleDisparuOuAuStockIllisible) {
  EXPECT_EQ(refus("stocks.mouvement", {{"id", "disparu"}, {"type", "Entrée"}, {"quantite", 1}, {"motif", "x"}}),
            "Article introuvable");
  stocker("stocks", json::array{json::object{{"id", "a1"}, {"code", "STK-0001"}, {"produit", "Sel"},
                                             {"categorie", "Autre"}, {"quantite", "beaucoup"}, {"unite", "kg"}}});
  const std::string avant = tout();
  EXPECT_EQ(mouvement("a1", "Entrée", 1, "Réception").at("notice"), "Mouvement refusé : stock insuffisant ou invalide");
  EXPECT_EQ(tout(), avant);
}

// Every write of each commit refused in turn: the notice says nothing was recorded, every text stays.
struct CasRefus {
  const char* nom;
  int ecriture;
  bool creation;  // the article with its initial movement; otherwise a movement
};

class CommitStockRefuse : public Stocks, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(CommitStockRefuse, RienNEstEnregistre) {
  const std::string id = creerArticle("Granulé", 50);
  const std::string avant = tout();
  support->refuserEcriture(GetParam().ecriture);
  const std::string texte = GetParam().creation ? refus("stocks.enregistrer", {{"fiche", article("Son", 8)}})
                                                : refus("stocks.mouvement", {{"id", id}, {"type", "Sortie"},
                                                                            {"quantite", 5}, {"motif", "Perte"}});
  support->accepterTout();
  EXPECT_EQ(texte, echec);
  EXPECT_EQ(tout(), avant);
}

INSTANTIATE_TEST_SUITE_P(Ecritures, CommitStockRefuse,
                         ::testing::Values(CasRefus{"creationArticle", 1, true}, CasRefus{"creationMouvement", 2, true},
                                           CasRefus{"mouvementArticle", 1, false},
                                           CasRefus{"mouvementMouvement", 2, false}),
                         [](const auto& info) { return std::string(info.param.nom); });

class StockIllisible : public Stocks, public ::testing::WithParamInterface<const char*> {};

TEST_P(StockIllisible, JamaisEcritParDessus) {
  const std::string id = creerArticle("Granulé", 50);
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle(GetParam())), "[{\"id\":\"x\", illisible"}}));
  const std::string avant = tout();
  const std::string notice = noticeRegistreIllisible(cle(GetParam()));
  EXPECT_EQ(refus("stocks.enregistrer", {{"fiche", article("Son", 8)}}), notice);
  EXPECT_EQ(refus("stocks.mouvement", {{"id", id}, {"type", "Entrée"}, {"quantite", 5}, {"motif", "Réception"}}),
            notice);
  EXPECT_EQ(tout(), avant);
}

INSTANTIATE_TEST_SUITE_P(Tables, StockIllisible, ::testing::Values("stocks", "mouvements"));

TEST_F(Stocks, CartesEtAlertes) {
  creerArticle("Poisson fumé", 2, "tonnes");
  creerArticle("Tilapia frais", 300, "kg");
  creerArticle("Son de riz", 5, "sacs");
  creerArticle("Désinfectant", 0, "litres");
  creerArticle("Granulé", 10, "kg", 10);
  creerArticle("Granulé", 11, "kg", 10);
  const json::object v = appeler("stocks.page").as_object();
  const json::array& cartes = v.at("cartes").as_array();
  EXPECT_EQ(cartes[0].at("valeur"), "6");
  EXPECT_EQ(cartes[1].at("valeur"), "2\u202F321 kg");
  EXPECT_EQ(cartes[1].at("legende"), "5 sacs");
  EXPECT_EQ(cartes[2].at("valeur"), "5");
  EXPECT_EQ(cartes[3].at("valeur"), "1");
  const json::array& lignes = v.at("lignes").as_array();
  EXPECT_EQ(lignes[0].at("statut"), "Disponible");          // 11 above its threshold of 10
  EXPECT_EQ(lignes[1].at("statut"), "À réapprovisionner");  // 10 at its threshold
  EXPECT_EQ(lignes[2].at("statut"), "Disponible");          // 0 litres, no threshold
  EXPECT_EQ(lignes[2].at("emplacement"), "Magasin principal");
  EXPECT_EQ(lignes[2].at("observations"), "Sans observation");
  // Only kg and tonnes: the other units say how they are counted.
  stocker("stocks", json::array{});
  EXPECT_EQ(appeler("stocks.page").at("cartes").at(1).at("legende"), "kg et tonnes convertis en kg");
}

TEST_F(Stocks, LaRechercheRegardeCodeProduitCategorieUniteEmplacement) {
  creerArticle("Granulé flottant", 3);
  creer("stocks", article("Sel", 1, "sacs", 0, "Autre"));
  EXPECT_EQ(appeler("stocks.page", {{"recherche", "GRANULÉ"}}).at("total"), 1);
  EXPECT_EQ(appeler("stocks.page", {{"recherche", "stk-0002"}}).at("total"), 1);
  EXPECT_EQ(appeler("stocks.page", {{"recherche", "sacs"}}).at("total"), 1);
  EXPECT_EQ(appeler("stocks.page", {{"recherche", "magasin principal"}}).at("total"), 2);
  EXPECT_EQ(appeler("stocks.page", {{"recherche", "introuvable"}}).at("total"), 0);
}

TEST_F(Stocks, HistoriqueDuPlusRecentAvecLUniteActuelle) {
  const std::string id = creerArticle("Granulé", 50);
  horloge.regler(horloge.maintenantMs() + 60'000);
  mouvement(id, "Sortie", 20, "Consommation");
  json::object h = appeler("stocks.historique").as_object();
  EXPECT_EQ(h.at("total"), 2);
  const json::array& l = h.at("lignes").as_array();
  EXPECT_EQ(l[0].at("motif"), "Consommation");
  EXPECT_EQ(l[0].at("article"), "STK-0001 · Granulé");
  EXPECT_EQ(l[0].at("quantite"), "20 kg");
  EXPECT_EQ(l[0].at("avant"), "50");
  EXPECT_EQ(l[0].at("apres"), "30");
  EXPECT_EQ(l[0].at("date"), "14/06/2025 11:01");  // local time, UTC+1
  EXPECT_EQ(l[1].at("motif"), "Stock initial");
  // A window, and an article gone leaves its movements without a unit.
  EXPECT_EQ(appeler("stocks.historique", {{"debut", 1}, {"nombre", 1}}).at("lignes").at(0).at("motif"), "Stock initial");
  stocker("stocks", json::array{});
  EXPECT_EQ(appeler("stocks.historique").at("lignes").at(0).at("quantite"), "20");
}

}  // namespace
}  // namespace kemora::test
