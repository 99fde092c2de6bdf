// The farmers register: its form checks in order, codes, edits that keep what they do not
// show, deletion refused with the linked records, refused writes that change nothing.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Builds the smallest form that passes the required checks, a first and a last name. Leaving the
// other fields out lets the creation tests see which defaults are filled in.
json::object farmer(std::string_view prenom, std::string_view nom) {
  return json::object{{"prenom", prenom}, {"nom", nom}};
}

class Pisciculteurs : public AvecCommandes {};

// Unlike a case that alters one field, this one carries the whole form, so it can also describe a
// form where a key is absent.
struct CasFormulaire {
  const char* nom;
  json::object fiche;
  const char* notice;
  // The form field the answer points to, so that the page can lead the user to it; it must agree
  // with the notice.
  const char* champ;
};

class FormulairePisciculteur : public AvecCommandes, public ::testing::WithParamInterface<CasFormulaire> {};

// A refused form must name the field at fault as well as give a notice, and must leave the farmers
// table unwritten.
TEST_P(FormulairePisciculteur, RefuseLePremierChampManquantSansRienEcrire) {
  const auto& cas = GetParam();
  json::value r = appeler("pisciculteurs.enregistrer", {{"fiche", cas.fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(r.at("champ").as_string(), cas.champ);
  EXPECT_EQ(texteStocke("pisciculteurs"), "");
}

// The first name is checked before the last name, so lesDeuxVides expects the first name's notice
// and field. In prenomAbsent the key is missing altogether, which must lead to the same refusal
// instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Controles, FormulairePisciculteur,
    ::testing::Values(CasFormulaire{"prenomVide", farmer("", "Maïga"), "Le prénom est obligatoire.", "prenom"},
                      CasFormulaire{"nomVide", farmer("Aïssa", ""), "Le nom est obligatoire.", "nom"},
                      CasFormulaire{"lesDeuxVides", farmer("", ""), "Le prénom est obligatoire.", "prenom"},
                      CasFormulaire{"prenomAbsent", json::object{{"nom", "Maïga"}}, "Le prénom est obligatoire.",
                                    "prenom"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Fields the form leaves out are filled at creation: region and commune come from the stored
// structure, the others from fixed defaults such as "Homme" and "Tilapia". The second farmer is
// stored in front of the first, so PIS-0002 is at index 0 and PIS-0001 at index 1.
TEST_F(Pisciculteurs, CreationAvecEnveloppeDefautsDeLaStructureEnTeteDeTable) {
  stocker("structure", json::object{{"nom", "Coop"}, {"region", "Tillabéri"}, {"commune", "Say"}});
  json::value premier = appeler("pisciculteurs.enregistrer", {{"fiche", farmer("Aïssa", "Maïga")}});
  EXPECT_EQ(premier.at("notice").as_string(), "Pisciculteur enregistré");
  creer("pisciculteurs", farmer("Moussa", "Issa"));

  boost::system::error_code ec;
  json::array table = analyserJson(texteStocke("pisciculteurs"), ec).as_array();
  ASSERT_EQ(table.size(), 2u);
  const json::object& p = table[0].as_object();
  EXPECT_EQ(p.at("code").as_string(), "PIS-0002");
  EXPECT_EQ(p.at("prenom").as_string(), "Moussa");
  EXPECT_EQ(p.at("createdAt").as_string(), "2025-06-14T10:00:00.000Z");
  // 36 characters is the length of a UUID written with its hyphens; the value itself changes, so
  // the length is what can be checked.
  EXPECT_EQ(p.at("id").as_string().size(), 36u);
  EXPECT_EQ(p.at("sexe").as_string(), "Homme");
  EXPECT_EQ(p.at("categorieAge").as_string(), "");
  EXPECT_EQ(p.at("especePrincipale").as_string(), "Tilapia");
  EXPECT_EQ(p.at("statut").as_string(), "Actif");
  EXPECT_EQ(p.at("region").as_string(), "Tillabéri");
  EXPECT_EQ(p.at("commune").as_string(), "Say");
  // A new farmer has no updatedAt, unlike a new batch, which is stored with one equal to its
  // createdAt.
  EXPECT_FALSE(p.contains("updatedAt"));
  EXPECT_EQ(table[1].at("code").as_string(), "PIS-0001");
  // The answer carries the refreshed view, newest first.
  EXPECT_EQ(premier.at("vue").at("lignes").as_array().size(), 1u);
}

// The next number comes from the highest code still in the table, not from a separate counter. 7
// gives PIS-0008; once that farmer is deleted the highest is 7 again, so the next creation gets
// PIS-0008 a second time.
TEST_F(Pisciculteurs, CodeSuivantDepuisLePlusGrandEtReutiliseApresSuppression) {
  stocker("pisciculteurs", json::array{json::object{{"id", "a"}, {"code", "PIS-0001"}, {"prenom", "A"}, {"nom", "B"}},
                                       json::object{{"id", "b"}, {"code", "PIS-0007"}, {"prenom", "C"}, {"nom", "D"}}});
  const std::string id = creer("pisciculteurs", farmer("Aïssa", "Maïga"));
  json::value vue = appeler("pisciculteurs.page");
  EXPECT_EQ(vue.at("lignes").at(0).at("code").as_string(), "PIS-0008");
  appeler("pisciculteurs.supprimer", {{"id", id}});
  creer("pisciculteurs", farmer("Moussa", "Issa"));
  EXPECT_EQ(appeler("pisciculteurs.page").at("lignes").at(0).at("code").as_string(), "PIS-0008");
}

// An edit is merged into the stored record. Name and status follow the form, the telephone and
// groupement it does not mention are kept, and the code stays PIS-0003 even though the form sends
// PIS-9999.
TEST_F(Pisciculteurs, ModificationFusionneEtGardeLesChampsInconnus) {
  stocker("pisciculteurs", json::array{json::object{{"id", "a"},
                                                    {"code", "PIS-0003"},
                                                    {"createdAt", "2024-01-01T00:00:00.000Z"},
                                                    {"prenom", "Aïssa"},
                                                    {"nom", "Maïga"},
                                                    {"telephone", "90 00 00 00"},
                                                    {"groupement", "Say-Nord"}}});
  json::value r = appeler("pisciculteurs.enregistrer",
                          {{"id", "a"},
                           {"fiche", json::object{{"prenom", "Aïssa"}, {"nom", "Maïga Issa"}, {"code", "PIS-9999"},
                                                  {"statut", "Inactif"}}}});
  EXPECT_EQ(r.at("notice").as_string(), "Pisciculteur modifié");
  boost::system::error_code ec;
  // p is declared by value, so the row is copied out and stays usable after the parsed table is
  // gone.
  const json::object p = analyserJson(texteStocke("pisciculteurs"), ec).as_array()[0].as_object();
  EXPECT_EQ(p.at("nom").as_string(), "Maïga Issa");
  EXPECT_EQ(p.at("statut").as_string(), "Inactif");
  EXPECT_EQ(p.at("code").as_string(), "PIS-0003");
  EXPECT_EQ(p.at("createdAt").as_string(), "2024-01-01T00:00:00.000Z");
  EXPECT_EQ(p.at("telephone").as_string(), "90 00 00 00");
  EXPECT_EQ(p.at("groupement").as_string(), "Say-Nord");
  EXPECT_FALSE(p.contains("updatedAt"));

  // An unknown id is refused as an edit; it does not turn into a creation.
  EXPECT_EQ(refus("pisciculteurs.enregistrer", {{"id", "disparu"}, {"fiche", farmer("A", "B")}}),
            "Pisciculteur introuvable : modification refusée.");
}

// A write must carry along elements the register cannot show. The new farmer goes in front, the
// three old elements move down one place, and the table holds four. The row with just a code still
// counts for numbering, so 4 leads to PIS-0005, yet the page lists two farmers: the new one and
// PIS-0001.
TEST_F(Pisciculteurs, EcritureGardeLesElementsIllisiblesDeLaTable) {
  stocker("pisciculteurs", json::array{json::object{{"id", "a"}, {"code", "PIS-0001"}, {"prenom", "A"}, {"nom", "B"}},
                                       json::value("ligne abîmée"), json::object{{"code", "PIS-0004"}}});
  creer("pisciculteurs", farmer("Aïssa", "Maïga"));
  boost::system::error_code ec;
  json::array table = analyserJson(texteStocke("pisciculteurs"), ec).as_array();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0].at("code").as_string(), "PIS-0005");
  EXPECT_EQ(table[2].as_string(), "ligne abîmée");
  EXPECT_EQ(table[3].at("code").as_string(), "PIS-0004");
  EXPECT_EQ(appeler("pisciculteurs.page").at("lignes").as_array().size(), 2u);
}

// The two numbers say how many farms and harvests to link to the farmer. A notice without
// characters marks the case where deletion must succeed.
struct CasLiens {
  const char* nom;
  int fermes;
  int recoltes;
  const char* notice;
};

class SuppressionPisciculteur : public AvecCommandes, public ::testing::WithParamInterface<CasLiens> {};

TEST_P(SuppressionPisciculteur, RefuseeAvecLesComptesEtRienNeChange) {
  const auto& cas = GetParam();
  stocker("pisciculteurs", json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"prenom", "A"}, {"nom", "B"}}});
  json::array fermes, recoltes;
  for (int i = 0; i < cas.fermes; ++i) fermes.push_back(json::object{{"id", "f" + std::to_string(i)}, {"pisciculteurId", "p1"}});
  // This farm belongs to another farmer, p2. It is added in every case, so a count that ignored
  // pisciculteurId would come out one too high.
  fermes.push_back(json::object{{"id", "autre"}, {"pisciculteurId", "p2"}});
  for (int i = 0; i < cas.recoltes; ++i) recoltes.push_back(json::object{{"pisciculteurId", "p1"}});
  stocker("fermes", fermes);
  stocker("production", recoltes);
  const std::string avant = texteStocke("pisciculteurs");
  // The case without links takes its own path: the prior check answers null, the deletion succeeds
  // and the table is left as an empty array. The return keeps it from the refusal checks below.
  if (cas.notice[0] == 0) {
    EXPECT_TRUE(appeler("pisciculteurs.controlerSuppression", {{"id", "p1"}}).at("refus").is_null());
    EXPECT_EQ(appeler("pisciculteurs.supprimer", {{"id", "p1"}}).at("notice").as_string(), "Pisciculteur supprimé");
    EXPECT_EQ(texteStocke("pisciculteurs"), "[]");
    return;
  }
  EXPECT_EQ(appeler("pisciculteurs.controlerSuppression", {{"id", "p1"}}).at("refus").as_string(), cas.notice);
  EXPECT_EQ(refus("pisciculteurs.supprimer", {{"id", "p1"}}), cas.notice);
  EXPECT_EQ(texteStocke("pisciculteurs"), avant);
}

// Harvests appear in the notice when there is at least one: two farms alone give the short form.
// Farms are always named, even as "0 ferme(s)" when a harvest is the sole link.
INSTANTIATE_TEST_SUITE_P(
    Liens, SuppressionPisciculteur,
    ::testing::Values(
        CasLiens{"deuxFermes", 2, 0, "Suppression refusée : 2 ferme(s) rattachée(s) à ce pisciculteur"},
        CasLiens{"uneRecolteSeule", 0, 1, "Suppression refusée : 0 ferme(s) et 1 récolte(s) rattachée(s) à ce pisciculteur"},
        CasLiens{"fermeEtRecoltes", 1, 3, "Suppression refusée : 1 ferme(s) et 3 récolte(s) rattachée(s) à ce pisciculteur"},
        CasLiens{"aucunLien", 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// Three of the four farmers are active and two are women. The regions come to 2 because "
// Tillabéri" and "Tillabéri" are the same once trimmed, whereas "tillabéri" in lower case counts
// as another.
TEST_F(Pisciculteurs, VueCompteActifsFemmesEtRegionsDistinctes) {
  stocker("pisciculteurs",
          json::array{json::object{{"id", "a"}, {"code", "PIS-0001"}, {"prenom", "Aïssa"}, {"nom", "Maïga"},
                                   {"sexe", "Femme"}, {"statut", "Actif"}, {"region", " Tillabéri"},
                                   {"telephone", "90 11 22 33"}, {"village", "Koné"}},
                      json::object{{"id", "b"}, {"code", "PIS-0002"}, {"prenom", "Moussa"}, {"nom", "Issa"},
                                   {"sexe", "Homme"}, {"statut", "Inactif"}, {"region", "Tillabéri"}},
                      json::object{{"id", "c"}, {"code", "PIS-0003"}, {"prenom", "Éric"}, {"nom", "Ali"},
                                   {"sexe", "Homme"}, {"statut", "Actif"}, {"region", "tillabéri"}},
                      json::object{{"id", "d"}, {"code", "PIS-0004"}, {"prenom", "Zara"}, {"nom", "Oumarou"},
                                   {"sexe", "Femme"}, {"statut", "Actif"}, {"region", ""}}});
  json::value vue = appeler("pisciculteurs.page");
  const json::array& cartes = vue.at("cartes").as_array();
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "4");
  EXPECT_EQ(cartes[1].at("valeur").as_string(), "3");
  EXPECT_EQ(cartes[2].at("valeur").as_string(), "2");
  EXPECT_EQ(cartes[3].at("libelle").as_string(), "Régions");
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "2");
  const json::value& a = vue.at("lignes").at(0);
  EXPECT_EQ(a.at("initiales").as_string(), "AM");
  EXPECT_EQ(a.at("nomComplet").as_string(), "Aïssa Maïga");
  EXPECT_EQ(a.at("contact").as_string(), "90 11 22 33");
  // The two spaces are intended: trimming serves the region count, while the displayed place and
  // the search text keep the region as stored, with its leading space.
  EXPECT_EQ(a.at("localisation").as_string(), "Koné,  Tillabéri");
  EXPECT_EQ(a.at("recherche").as_string(), "PIS-0001 Maïga Aïssa 90 11 22 33  Tillabéri Koné");
  // É takes two bytes in UTF-8, so the initials must be cut by character; taking the first byte
  // would give broken text.
  EXPECT_EQ(vue.at("lignes").at(2).at("initiales").as_string(), "ÉA");
  // This farmer has no telephone and no village: the contact shows a dash, and the place is the
  // region alone, without a leading comma.
  EXPECT_EQ(vue.at("lignes").at(1).at("contact").as_string(), "—");
  EXPECT_EQ(vue.at("lignes").at(1).at("localisation").as_string(), "Tillabéri");
}

}  // namespace
}  // namespace kemora::test
