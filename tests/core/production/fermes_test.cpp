// The farms register: form checks in order, the surface stored as a number, deletion refused
// with the counts of ponds, batches, broodstock and harvests, the page's figures.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// The default farmer id matches the one record the fixture stores, so a case that leaves it out
// passes the farmer check. The surface is a JSON value because both typed text and real numbers
// are tested.
json::object ferme(std::string_view nom, json::value superficie, std::string_view pisciculteurId = "p1") {
  return json::object{{"nom", nom}, {"pisciculteurId", pisciculteurId}, {"superficie", superficie}};
}

// Every test starts with one fish farmer and no farm. Without that farmer, creating a farm is
// refused before the form's own faults matter, as one test below shows by emptying the register.
class Fermes : public AvecCommandes {
 protected:
  void SetUp() override {
    stocker("pisciculteurs", json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"prenom", "Aïssa"},
                                                      {"nom", "Maïga"}}});
  }
  // Reads the farm back from the stored text rather than from a reply, so it shows what was really
  // saved. The object is returned by value because the parsed document is a temporary. An index
  // past the end throws and fails the test.
  json::object stockee(std::size_t i = 0) {
    boost::system::error_code ec;
    return analyserJson(texteStocke("fermes"), ec).as_array().at(i).as_object();
  }
};

// The form is built in full for each case, so a case can hold two faults at once and show which
// one is reported first.
struct CasFormulaire {
  const char* nom;
  json::object fiche;
  const char* notice;  // empty: accepted
  const char* champ;
};

class FormulaireFerme : public Fermes, public ::testing::WithParamInterface<CasFormulaire> {};

// A refusal must name both the notice and the field to correct. For an accepted form the test
// stops at "ok", and the case's field is not looked at.
TEST_P(FormulaireFerme, ControlesDansLOrdre) {
  const auto& cas = GetParam();
  json::value r = appeler("fermes.enregistrer", {{"fiche", cas.fiche}});
  if (cas.notice[0] == 0) {
    EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
    return;
  }
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(r.at("champ").as_string(), cas.champ);
  // The fixture stores no farms, so an empty text means the table was not written at all. A table
  // emptied by deletion reads "[]" instead.
  EXPECT_EQ(texteStocke("fermes"), "");
}

// The form with neither name nor farmer gets the name notice, which fixes the order of those two
// checks. For the surface, zero and an empty field are accepted while −0.5 is refused, so the
// limit is zero included.
INSTANTIATE_TEST_SUITE_P(
    Controles, FormulaireFerme,
    ::testing::Values(
        CasFormulaire{"nomVide", ferme("", "2"), "Le nom de la ferme est obligatoire.", "nom"},
        CasFormulaire{"nomVideEtSansPisciculteur", ferme("", "2", ""), "Le nom de la ferme est obligatoire.", "nom"},
        CasFormulaire{"sansPisciculteur", ferme("Ferme de Say", "2", ""), "Choisissez le pisciculteur responsable.",
                      "pisciculteurId"},
        CasFormulaire{"surfaceNegative", ferme("Ferme de Say", "-0.5"),
                      "La surface totale du site doit être un nombre positif ou nul.", "superficie"},
        // "1,5" reads as 1.5 like every typed number; two decimal separators do not.
        CasFormulaire{"surfaceDeuxSeparateurs", ferme("Ferme de Say", "1.250,5"),
                      "La surface totale du site doit être un nombre positif ou nul.", "superficie"},
        CasFormulaire{"surfaceTexte", ferme("Ferme de Say", "grande"),
                      "La surface totale du site doit être un nombre positif ou nul.", "superficie"},
        CasFormulaire{"surfaceZero", ferme("Ferme de Say", 0), "", ""},
        CasFormulaire{"surfaceVide", ferme("Ferme de Say", ""), "", ""},
        CasFormulaire{"surfaceDecimale", ferme("Ferme de Say", "12.25"), "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// The form still names p1, but the register is now empty, so the notice asks for a farmer to be
// created instead of chosen. The page reports the same state, and its blank form proposes no
// farmer.
TEST_F(Fermes, SansAucunPisciculteurLaCreationEstRefusee) {
  stocker("pisciculteurs", json::array{});
  json::value r = appeler("fermes.enregistrer", {{"fiche", ferme("Ferme de Say", "2")}});
  EXPECT_EQ(r.at("notice").as_string(), "Créez au moins un pisciculteur avant d’enregistrer une ferme.");
  EXPECT_FALSE(appeler("fermes.page").at("pisciculteursExistent").as_bool());
  EXPECT_EQ(appeler("fermes.page").at("nouveau").at("pisciculteurId").as_string(), "");
}

// The text "12.25" must be stored as a JSON number, otherwise later sums would meet a string.
// Type, system, water source and orientation are not in the form and receive their defaults on
// creation.
TEST_F(Fermes, SurfaceStockeeCommeNombreEtDefautsDUneNouvelleFerme) {
  json::value r = appeler("fermes.enregistrer", {{"fiche", ferme("Ferme de Say", "12.25")}});
  EXPECT_EQ(r.at("notice").as_string(), "Ferme enregistrée");
  json::object f = stockee();
  EXPECT_EQ(f.at("code").as_string(), "FRM-0001");
  EXPECT_TRUE(f.at("superficie").is_double());
  EXPECT_DOUBLE_EQ(f.at("superficie").as_double(), 12.25);
  EXPECT_EQ(f.at("type").as_string(), "Individuelle");
  EXPECT_EQ(f.at("systeme").as_string(), "Semi-intensif");
  EXPECT_EQ(f.at("sourceEau").as_string(), "Forage / puits");
  EXPECT_EQ(f.at("orientation").as_string(), "Grossissement");
  EXPECT_EQ(appeler("fermes.page").at("nouveau").at("pisciculteurId").as_string(), "p1");

  const std::string id(f.at("id").as_string());
  // Sends the surface alone. The edit is merged into the stored farm, so the name survives, and
  // the emptied surface becomes 0.
  json::value m = appeler("fermes.enregistrer", {{"id", id}, {"fiche", json::object{{"superficie", ""}}}});
  EXPECT_EQ(m.at("notice").as_string(), "Ferme modifiée");
  // Compared as JSON text, so an empty string or a null would fail here.
  EXPECT_EQ(texteJson(stockee().at("superficie")), "0");
  EXPECT_EQ(stockee().at("nom").as_string(), "Ferme de Say");
}

// Holds the linked records to store before the deletion is tried. Tables left out of a case stay
// unwritten and must count as zero.
struct CasLiens {
  const char* nom;
  json::object tables;  // short table name → its records
  const char* notice;
};

class SuppressionFerme : public Fermes, public ::testing::WithParamInterface<CasLiens> {};

// The farm f1 is stored directly, then the linked tables, then the deletion is tried. The farm
// table is compared as text before and after, so even a partial change made by a refused deletion
// would show.
TEST_P(SuppressionFerme, RefuseeAvecLesQuatreComptes) {
  const auto& cas = GetParam();
  stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Say"}}});
  for (const auto& [table, lignes] : cas.tables) stocker(table, lignes);
  const std::string avant = texteStocke("fermes");
  EXPECT_EQ(refus("fermes.supprimer", {{"id", "f1"}}), cas.notice);
  EXPECT_EQ(texteStocke("fermes"), avant);
}

// Builds n linked records numbered from zero: two for f1 get the ids f1-0 and f1-1. The extra
// fields are copied first, so the id and farm id set afterwards win over any given there. Ids
// repeat from one table to another, which suits tests that count rows by farm.
json::array lignes(int n, std::string_view fermeId, json::object plus = {}) {
  json::array a;
  for (int i = 0; i < n; ++i) {
    json::object o = plus;
    o["id"] = std::string(fermeId) + "-" + std::to_string(i);
    o["fermeId"] = fermeId;
    a.push_back(o);
  }
  return a;
}

// A harvested batch still blocks deletion, so closed batches count too. The three ponds of f2 are
// ignored when f1 is deleted. Harvests have their own wording: that count joins the sentence when
// there are some and is left out otherwise.
INSTANTIATE_TEST_SUITE_P(
    Liens, SuppressionFerme,
    ::testing::Values(
        CasLiens{"unBassin", {{"bassins", lignes(1, "f1")}},
                 "Suppression refusée : 1 bassin(s), 0 lot(s) et 0 géniteur(s) rattachés"},
        CasLiens{"lotRecolteCompte", {{"lots", lignes(1, "f1", {{"statut", "Récolté"}})}},
                 "Suppression refusée : 0 bassin(s), 1 lot(s) et 0 géniteur(s) rattachés"},
        CasLiens{"geniteursEtAutresFermes",
                 {{"geniteurs", lignes(2, "f1")}, {"bassins", lignes(3, "f2")}},
                 "Suppression refusée : 0 bassin(s), 0 lot(s) et 2 géniteur(s) rattachés"},
        CasLiens{"recoltes", {{"production", lignes(2, "f1")}, {"bassins", lignes(1, "f1")}},
                 "Suppression refusée : 1 bassin(s), 0 lot(s), 0 géniteur(s) et 2 récolte(s) rattachés"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A pond of another farm does not block the deletion. The fish farmer must stay, since removing a
// farm does not cascade upward, and a second deletion of the same id is refused as not found.
TEST_F(Fermes, SuppressionSansLienGardeLePisciculteur) {
  stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Say"}}});
  stocker("bassins", lignes(1, "f2"));
  EXPECT_EQ(appeler("fermes.supprimer", {{"id", "f1"}}).at("notice").as_string(), "Ferme supprimée");
  EXPECT_EQ(texteStocke("fermes"), "[]");
  EXPECT_NE(texteStocke("pisciculteurs"), "[]");
  EXPECT_EQ(refus("fermes.supprimer", {{"id", "f1"}}), "Ferme introuvable : suppression refusée.");
}

TEST_F(Fermes, VueRattacheLePisciculteurEtCompteSurfacesEtBassins) {
  // The three farms cover a complete record, one with an unknown farmer and an unreadable surface,
  // and one with hardly any fields. The surface total is 1.5 + 0 + 1000.25 = 1001.75 ha: the text
  // "abc" adds nothing and does not break the sum.
  stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Ferme de Say"},
                                             {"pisciculteurId", "p1"}, {"superficie", 1.5}, {"statut", "Actif"},
                                             {"systeme", "Intensif"}, {"sourceEau", "Fleuve"}, {"commune", "Say"},
                                             {"region", "Tillabéri"}},
                                json::object{{"id", "f2"}, {"code", "FRM-0002"}, {"nom", "Kollo"},
                                             {"pisciculteurId", "inconnu"}, {"superficie", "abc"},
                                             {"statut", "Inactif"}, {"systeme", "Extensif"}, {"sourceEau", ""}},
                                json::object{{"id", "f3"}, {"code", "FRM-0003"}, {"nom", "Sans"},
                                             {"pisciculteurId", ""}, {"superficie", 1000.25}}});
  stocker("bassins", lignes(2, "f1"));
  // Fish on a farm come from its running batches. For f1 that is 1200 stocked less the 200 deaths
  // recorded below, so 1000; the harvested batch of 500 is left out. f2 keeps its 7, and f3 has no
  // batch and shows 0.
  stocker("lots", json::array{json::object{{"id", "l1"}, {"fermeId", "f1"}, {"statut", "En cours"}, {"nombreInitial", 1200}},
                              json::object{{"id", "l2"}, {"fermeId", "f1"}, {"statut", "Récolté"}, {"nombreInitial", 500}},
                              json::object{{"id", "l3"}, {"fermeId", "f2"}, {"statut", "En cours"}, {"nombreInitial", 7}}});
  stocker("sante", json::array{json::object{{"id", "s1"}, {"lotId", "l1"}, {"statut", "Réalisé"}, {"cible", "Lot"},
                                            {"nbMorts", 200}}});
  json::value vue = appeler("fermes.page");
  const json::array& cartes = vue.at("cartes").as_array();
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "3");
  EXPECT_EQ(cartes[1].at("valeur").as_string(), "1");
  // The thousands separator is a narrow no-break space, written as an escape because it looks like
  // an ordinary space in an editor.
  EXPECT_EQ(cartes[2].at("valeur").as_string(), "1\u202F001,75 ha");
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "2");
  const json::value& a = vue.at("lignes").at(0);
  EXPECT_EQ(a.at("pisciculteur").as_string(), "Aïssa Maïga");
  EXPECT_EQ(a.at("lieu").as_string(), "Say");
  EXPECT_EQ(a.at("systeme").as_string(), "Intensif · Fleuve");
  EXPECT_EQ(a.at("localisation").as_string(), "Say, Tillabéri");
  EXPECT_EQ(a.at("surface").as_string(), "1,5 ha");
  EXPECT_EQ(a.at("bassins").as_string(), "2 bassin(s)");
  EXPECT_EQ(a.at("poissons").as_string(), "1\u202F000 poisson(s)");
  EXPECT_EQ(vue.at("lignes").at(1).at("poissons").as_string(), "7 poisson(s)");
  EXPECT_EQ(vue.at("lignes").at(2).at("poissons").as_string(), "0 poisson(s)");
  // The farmer's first name finds the farms attached to him.
  EXPECT_NE(std::string(a.at("recherche").as_string()).find("Aïssa"), std::string::npos);
  // Missing data gets a replacement text rather than a blank. With no water source the system
  // stands alone, without the middle dot that joins the two on the first row.
  const json::value& b = vue.at("lignes").at(1);
  EXPECT_EQ(b.at("pisciculteur").as_string(), "Non rattaché");
  EXPECT_EQ(b.at("lieu").as_string(), "Localisation à préciser");
  EXPECT_EQ(b.at("systeme").as_string(), "Extensif");
  EXPECT_EQ(b.at("surface").as_string(), "0 ha");
  EXPECT_EQ(b.at("localisation").as_string(), "—");
  // The first choice is the prompt, so real farmers start at index 1.
  const json::array& choix = vue.at("options").at("pisciculteurId").as_array();
  EXPECT_EQ(choix[0].at("libelle").as_string(), "Sélectionner un pisciculteur");
  EXPECT_EQ(choix[1].at("libelle").as_string(), "PIS-0001 · Aïssa Maïga");
}

}  // namespace
}  // namespace kemora::test
