// A restored backup can hold anything: every support page reads a table with nulls, numbers in
// text fields and elements that are not records without failing, and a save of one record
// writes every other element back exactly as it was — the restored record too, when saved
// without a change.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

struct CasRestaure {
  const char* page;
  const char* table;
  const char* identite;
  json::object restauree;  // numbers and nulls where texts are expected
  json::object nouvelle;   // a valid form for a new record
};

class TableRestauree : public AvecCommandes, public ::testing::WithParamInterface<CasRestaure> {
 protected:
  void SetUp() override {
    stocker("equipements", json::array{json::object{{"code", "EQP-0001"}, {"nom", "Motopompe"}}});
    stocker("personnel", json::array{json::object{{"matricule", "MAT-001"}, {"nom", "Aïssa"}, {"fonction", "Gardien"}}});
  }
  json::array stockee() {
    boost::system::error_code ec;
    return analyserJson(texteStocke(GetParam().table), ec).as_array();
  }
};

TEST_P(TableRestauree, LueSansEchecEtRecriteTelleQuelle) {
  const auto& cas = GetParam();
  const json::array restauree{nullptr, 5, "texte", cas.restauree};
  // Equipment and staff are this fixture's own tables: keep their record beside the restored ones.
  json::array depart = restauree;
  if (std::string_view(cas.table) == "equipements" || std::string_view(cas.table) == "personnel") {
    boost::system::error_code ec;
    depart.push_back(analyserJson(texteStocke(cas.table), ec).as_array()[0]);
  }
  stocker(cas.table, depart);

  const json::value vue = appeler(std::string(cas.page) + ".page");
  const json::array& lignes = vue.at("lignes").as_array();
  ASSERT_EQ(lignes.size(), depart.size() - 3);
  const json::object& ligne = lignes[0].as_object();
  EXPECT_EQ(ligne.at("id").as_string(), cas.restauree.at(cas.identite).as_string());
  EXPECT_NE(ligne.at("recherche").as_string().find("12"), std::string::npos) << "un nombre se lit comme son texte";

  // The restored record saved back as the page holds it: nothing of it changes.
  const json::object r =
      appeler(std::string(cas.page) + ".enregistrer", {{"id", ligne.at("id")}, {"fiche", ligne.at("fiche")}}).as_object();
  EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(stockee(), depart);

  // A new record: every other element stays as stored.
  creer(cas.page, cas.nouvelle);
  json::array apres = stockee();
  ASSERT_EQ(apres.size(), depart.size() + 1);
  for (const auto& e : depart) EXPECT_NE(std::find(apres.begin(), apres.end(), e), apres.end()) << texteJson(e);
}

INSTANTIATE_TEST_SUITE_P(
    Registres, TableRestauree,
    ::testing::Values(
        CasRestaure{"equipements", "equipements", "code",
                    {{"code", "EQP-0002"}, {"nom", 12}, {"categorie", 3.5}, {"etat", nullptr}, {"affectation", nullptr}},
                    {{"nom", "Filet"}, {"categorie", "Pêche"}}},
        CasRestaure{"personnel", "personnel", "matricule",
                    {{"matricule", "MAT-9"}, {"nom", 12}, {"fonction", 4}, {"affectation", nullptr}, {"telephone", 90000000}, {"statut", nullptr},
                     {"typeContrat", 1}, {"dateDebut", ""}, {"dateFin", ""}},
                    {{"matricule", "MAT-10"}, {"nom", "Moussa"}, {"fonction", "Pêcheur"}}},
        CasRestaure{"formations", "formations", "id",
                    {{"id", "f1"}, {"theme", 12}, {"formateur", 7}, {"lieu", 9}, {"dateDebut", "2025-01-02"},
                     {"dateFin", "2025-01-03"}, {"statut", 2}},
                    {{"theme", "Eau"}, {"formateur", "Issa"}, {"lieu", "Say"}, {"dateDebut", "2025-06-20"}, {"dateFin", "2025-06-20"}}},
        CasRestaure{"qualite", "qualite", "id",
                    {{"id", "q1"}, {"date", "2025-01-02"}, {"produitLot", 12}, {"resultat", nullptr}, {"observations", 3}},
                    {{"produitLot", "Tilapia"}}},
        CasRestaure{"logistique", "logistique", "id",
                    {{"id", "l1"}, {"date", "2025-01-02"}, {"reference", 12}, {"produit", 4}, {"destination", 5},
                     {"quantite", nullptr}, {"origine", nullptr}, {"transporteur", 3}, {"statut", nullptr}, {"observations", nullptr}},
                    {{"reference", "BL-1"}, {"produit", "Alevins"}, {"destination", "Niamey"}}},
        CasRestaure{"transformation", "transformation", "id",
                    {{"id", "t1"}, {"date", "2025-01-02"}, {"reference", 12}, {"matiere", 4}, {"produitFini", 5},
                     {"quantiteEntree", 100}, {"quantiteSortie", nullptr}, {"unite", nullptr}, {"atelier", nullptr},
                     {"responsable", 8}, {"statut", 3}, {"observations", nullptr}},
                    {{"reference", "TR-1"}, {"matiere", "Clarias"}, {"produitFini", "Fumé"}}},
        CasRestaure{"utilisateurs", "utilisateurs", "id",
                    {{"id", "u1"}, {"nom", 12}, {"prenom", 4}, {"identifiant", 77}, {"fonction", nullptr}, {"structure", 5},
                     {"role", nullptr}, {"statut", nullptr}, {"createdAt", nullptr}},
                    {{"nom", "Issa"}, {"prenom", "Moussa"}, {"identifiant", "m.issa"}}}),
    [](const auto& info) { return std::string(info.param.page); });

// The two logs: read whole, their records found by code, what they do not know kept.
TEST_F(AvecCommandes, JournauxRestauresLusEnEntier) {
  stocker("equipements", json::array{json::object{{"code", "EQP-0001"}, {"nom", "Motopompe"}}});
  stocker("personnel", json::array{json::object{{"matricule", "MAT-001"}, {"nom", "Aïssa"}, {"fonction", "Gardien"}}});
  const json::array maintenances{nullptr, json::object{{"code", "MNT-0001"}, {"equipementCode", 12}, {"description", 4},
                                                       {"statut", "Prévue"}, {"date", nullptr}}};
  const json::array presences{7, json::object{{"code", "c1"}, {"matricule", nullptr}, {"date", 20250101}, {"statut", 1}}};
  stocker("maintenances", maintenances);
  stocker("presences", presences);
  EXPECT_EQ(appeler("maintenances.page").at("lignes").at(0).at("equipement").as_string(), "12");
  EXPECT_EQ(appeler("presences.page").at("lignes").at(0).at("employe").as_string(), "Employé non retrouvé");
  appeler("maintenances.avancer", {{"id", "MNT-0001"}, {"statut", "Terminée"}});
  boost::system::error_code ec;
  const json::array m = analyserJson(texteStocke("maintenances"), ec).as_array();
  EXPECT_EQ(m[0], nullptr);
  EXPECT_EQ(m[1].at("equipementCode"), 12);
  EXPECT_EQ(m[1].at("statut").as_string(), "Terminée");
  appeler("presences.supprimer", {{"id", "c1"}});
  EXPECT_EQ(texteStocke("presences"), "[7]");
}

}  // namespace
}  // namespace kemora::test
