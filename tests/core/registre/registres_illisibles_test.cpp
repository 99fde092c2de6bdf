// A table whose text cannot be read: no deletion trusts its empty reading, no change of it is
// answered by a misleading notice, and every page reading it says so.
#include <gtest/gtest.h>

#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

class Illisible : public AvecFerme {
 protected:
  void SetUp() override {
    AvecFerme::SetUp();
    stocker("pisciculteurs",
            json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"prenom", "Aïssa"}, {"nom", "Maïga"}}});
    stocker("lots", json::array{json::object{{"id", "l1"}, {"code", "LOT-0001"}, {"nom", "Cycle"}, {"fermeId", "f1"},
                                             {"bassinId", "b1"}, {"statut", "En cours"},
                                             {"dateEmpoissonnement", "2025-05-01"}, {"nombreInitial", 100}}});
    stocker("geniteurs", json::array{json::object{{"id", "g1"}, {"code", "GEN-0001"}, {"identifiant", "CL-F-1"},
                                                  {"fermeId", "f1"}, {"statut", "Actif"}}});
    stocker("stocks", json::array{json::object{{"id", "a1"}, {"code", "STK-0001"}, {"produit", "Sel"},
                                               {"categorie", "Autre"}, {"quantite", 0}, {"unite", "sacs"}}});
  }
  void endommager(std::string_view table) {
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle(table)), "[{\"id\":\"x\", illisible"}}));
  }
};

struct CasSuppression {
  const char* registre;  // the page whose record is deleted
  const char* id;
  const char* endommagee;  // a table its deletion check reads
};

class SuppressionSurLienIllisible : public Illisible, public ::testing::WithParamInterface<CasSuppression> {};

TEST_P(SuppressionSurLienIllisible, RefuseeEtRienNEstRetire) {
  const auto& cas = GetParam();
  endommager(cas.endommagee);
  const std::string avant = texteStocke(cas.registre);
  const std::string notice = noticeRegistreIllisible(cle(cas.endommagee));
  EXPECT_EQ(refus(std::string(cas.registre) + ".supprimer", {{"id", cas.id}}), notice);
  EXPECT_EQ(appeler(std::string(cas.registre) + ".controlerSuppression", {{"id", cas.id}}).at("refus").as_string(),
            notice);
  EXPECT_EQ(texteStocke(cas.registre), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Liens, SuppressionSurLienIllisible,
    ::testing::Values(CasSuppression{"pisciculteurs", "p1", "fermes"}, CasSuppression{"pisciculteurs", "p1", "production"},
                      CasSuppression{"fermes", "f1", "bassins"}, CasSuppression{"fermes", "f1", "lots"},
                      CasSuppression{"fermes", "f1", "geniteurs"}, CasSuppression{"fermes", "f1", "production"},
                      CasSuppression{"bassins", "b2", "lots"}, CasSuppression{"bassins", "b2", "eau"},
                      CasSuppression{"bassins", "b2", "geniteurs"}, CasSuppression{"geniteurs", "g1", "sante"},
                      CasSuppression{"geniteurs", "g1", "reproduction"},
                      CasSuppression{"lots", "l1", "sante"}, CasSuppression{"lots", "l1", "echantillonnages"},
                      CasSuppression{"lots", "l1", "distributions"}, CasSuppression{"lots", "l1", "production"},
                      CasSuppression{"lots", "l1", "ventes"}, CasSuppression{"lots", "l1", "reproduction"},
                      CasSuppression{"lots", "l1", "achats"}, CasSuppression{"stocks", "a1", "mouvements"}),
    [](const auto& info) { return std::string(info.param.registre) + "_" + info.param.endommagee; });

struct CasChangement {
  const char* nom;
  const char* table;  // damaged: the register's own table
  const char* commande;
  json::object args;
};

class ChangementSurTableIllisible : public Illisible, public ::testing::WithParamInterface<CasChangement> {};

TEST_P(ChangementSurTableIllisible, RepondLAvisDuRegistreIllisible) {
  const auto& cas = GetParam();
  endommager(cas.table);
  const std::string avant = texteStocke(cas.table);
  EXPECT_EQ(refus(cas.commande, cas.args), noticeRegistreIllisible(cle(cas.table)));
  EXPECT_EQ(texteStocke(cas.table), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Commandes, ChangementSurTableIllisible,
    ::testing::Values(
        CasChangement{"modifierPisciculteur", "pisciculteurs", "pisciculteurs.enregistrer",
                      {{"id", "p1"}, {"fiche", json::object{{"prenom", ""}}}}},
        CasChangement{"creerPisciculteur", "pisciculteurs", "pisciculteurs.enregistrer",
                      {{"fiche", json::object{{"prenom", "Zara"}, {"nom", "Ali"}}}}},
        CasChangement{"supprimerPisciculteur", "pisciculteurs", "pisciculteurs.supprimer", {{"id", "p1"}}},
        CasChangement{"supprimerFerme", "fermes", "fermes.supprimer", {{"id", "f1"}}},
        CasChangement{"transfererLot", "lots", "lots.transferer",
                      {{"id", "l1"}, {"versBassinId", "b2"}, {"date", "2025-06-01"}}},
        CasChangement{"cloturerLot", "lots", "lots.cloturer", {{"id", "l1"}, {"issue", "Perdu"}, {"date", "2025-06-01"}}},
        CasChangement{"supprimerReleve", "eau", "eau.supprimer", {{"id", "r1"}}},
        CasChangement{"creerEquipement", "equipements", "equipements.enregistrer",
                      {{"fiche", json::object{{"nom", "Filet"}, {"categorie", "Pêche"}}}}},
        // The maintenance form looks its equipment up, and the attendance form its employee.
        CasChangement{"maintenanceSurEquipementsIllisibles", "equipements", "maintenances.enregistrer",
                      {{"fiche", json::object{{"equipementCode", "EQP-0001"}, {"date", "2025-06-01"}, {"description", "x"}}}}},
        CasChangement{"presenceSurPersonnelIllisible", "personnel", "presences.enregistrer",
                      {{"fiche", json::object{{"matricule", "MAT-001"}, {"date", "2025-06-01"}}}}},
        CasChangement{"supprimerPresence", "presences", "presences.supprimer", {{"id", "c1"}}},
        CasChangement{"supprimerFormation", "formations", "formations.supprimer", {{"id", "x"}}},
        CasChangement{"creerControle", "qualite", "qualite.enregistrer", {{"fiche", json::object{{"produitLot", "Tilapia"}}}}},
        CasChangement{"supprimerLivraison", "logistique", "logistique.supprimer", {{"id", "x"}}},
        CasChangement{"supprimerLotTransforme", "transformation", "transformation.supprimer", {{"id", "x"}}},
        CasChangement{"suspendreUtilisateur", "utilisateurs", "utilisateurs.suspendre", {{"id", "x"}}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Illisible, LaPageDitQuelRegistreEstIllisible) {
  endommager("fermes");
  json::object fermes = appeler("fermes.page").as_object();
  ASSERT_EQ(fermes.at("registresIllisibles").as_array().size(), 1u);
  EXPECT_EQ(fermes.at("registresIllisibles").at(0).as_string(), avertissementRegistreIllisible(cle("fermes")));
  EXPECT_NE(fermes.at("registresIllisibles").at(0).as_string().find("« fermes »"), std::string::npos);
  EXPECT_FALSE(fermes.at("creationPossible").as_bool());
  // A table the page only reads: the warning, and the page's own records can still be created.
  json::object lots = appeler("lots.page").as_object();
  ASSERT_EQ(lots.at("registresIllisibles").as_array().size(), 1u);
  EXPECT_TRUE(lots.at("creationPossible").as_bool());
  json::object pisciculteurs = appeler("pisciculteurs.page").as_object();
  EXPECT_TRUE(pisciculteurs.at("registresIllisibles").as_array().empty());
}

}  // namespace
}  // namespace kemora::test
