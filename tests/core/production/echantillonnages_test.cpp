// Samplings: the average weight, the checks in order, one sampling per batch and date, the
// notice with the growth, deletion, and the growth page's rows, cards and warning line.
#include <gtest/gtest.h>

#include "core/production/echantillonnages/echantillonnages.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// The expected results hold only while today is 2025-06-14 for the code under test: a sampling of
// that date is accepted, one dated the 15th counts as future, and a batch stocked on 20 May has
// gone 25 days without a measure. Changing that day means recomputing these dates.
class Echantillonnages : public AvecFerme {
 protected:
  // Counts, weight and size are JSON values rather than numbers, so a test can send what a form
  // field may hold, such as "1050", an empty text or 2.5. The spaces around the observation are
  // deliberate: they let a test check that the stored text is trimmed.
  json::object echantillon(std::string_view lotId, std::string_view date, json::value nb, json::value total,
                           json::value taille = 0) {
    return json::object{{"lotId", lotId}, {"date", date}, {"nbPeses", nb}, {"poidsTotal", total},
                        {"tailleMoyenne", taille}, {"observations", "  appétit  "}};
  }
  // Hands back the reply whether the form was accepted or refused, so callers must check "ok"
  // before relying on a stored row.
  json::object enregistrer(const json::object& fiche) { return soumettre("echantillonnages.enregistrer", {{"fiche", fiche}}); }
};

// The division is rounded to the nearest hundredth: 1000 ÷ 30 = 33.333 gives 33.33, and 100 ÷ 7 =
// 14.2857 goes up to 14.29.
TEST(PoidsMoyenEchantillon, ArrondiADeuxDecimales) {
  EXPECT_DOUBLE_EQ(echantillonnages::poidsMoyenEchantillon(1000, 30), 33.33);
  EXPECT_DOUBLE_EQ(echantillonnages::poidsMoyenEchantillon(100, 7), 14.29);
  EXPECT_DOUBLE_EQ(echantillonnages::poidsMoyenEchantillon(1050, 30), 35);
}

// One wrong value put into an otherwise valid form. The field is named by its JSON key, and the
// value keeps its own type because text, whole numbers and decimals are checked differently.
struct CasEchantillon {
  const char* nom;
  const char* champ;
  json::value valeur;
  const char* notice;
};

class EchantillonRefuse : public Echantillonnages, public ::testing::WithParamInterface<CasEchantillon> {};

// Starts from a form that passes the checks and spoils a single field, so the notice can be tied
// to that field's check.
TEST_P(EchantillonRefuse, PremierControleEnEchec) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-15");
  // This earlier sampling on 2025-06-01 is what the duplicate date case collides with. The base
  // form uses 2025-06-10 to stay clear of it.
  stocker("echantillonnages", json::array{json::object{{"id", "e0"}, {"code", "ECH-0001"}, {"lotId", id},
                                                       {"date", "2025-06-01"}, {"poidsMoyen", 20}}});
  const auto& cas = GetParam();
  json::object fiche = echantillon(id, "2025-06-10", 30, 1000);
  fiche[cas.champ] = cas.valeur;
  json::object r = enregistrer(fiche);
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  // Still the one seeded row: a refusal must not add a sampling.
  EXPECT_EQ(tableStockee("echantillonnages").size(), 1u);
}

// The dates sit on the edges: 15 June is one day after the latest date accepted, 14 May one day
// before stocking. An empty date gets the same notice as a future one. "1e3" is refused although
// it could be read as 1000, and a size of -1 is refused while 0 or an empty size passes in other
// tests.
INSTANTIATE_TEST_SUITE_P(
    Controles, EchantillonRefuse,
    ::testing::Values(
        CasEchantillon{"lotInconnu", "lotId", "zz", "Choisissez un lot."},
        CasEchantillon{"sansLot", "lotId", "", "Choisissez un lot."},
        CasEchantillon{"dateFuture", "date", "2025-06-15", "La date ne peut pas être dans le futur."},
        CasEchantillon{"dateVide", "date", "", "La date ne peut pas être dans le futur."},
        CasEchantillon{"avantEmpoissonnement", "date", "2025-05-14",
                       "Échantillonnage antérieur à l’empoissonnement du lot."},
        CasEchantillon{"pesesDecimal", "nbPeses", 2.5, "Nombre de poissons pesés invalide."},
        CasEchantillon{"pesesNul", "nbPeses", 0, "Nombre de poissons pesés invalide."},
        CasEchantillon{"pesesVide", "nbPeses", "", "Nombre de poissons pesés invalide."},
        CasEchantillon{"poidsNul", "poidsTotal", 0, "Poids total de l’échantillon invalide (en grammes)."},
        CasEchantillon{"poidsExposant", "poidsTotal", "1e3", "Poids total de l’échantillon invalide (en grammes)."},
        CasEchantillon{"tailleNegative", "tailleMoyenne", -1, "Taille moyenne invalide."},
        CasEchantillon{"memeDate", "date", "2025-06-01", "Un échantillonnage existe déjà pour ce lot à cette date."}),
    [](const auto& info) { return std::string(info.param.nom); });

// Growth is measured from the stocking weight when there is no earlier sampling: 1050 ÷ 30 = 35 g,
// then (35 − 5) g over the 30 days from 15 May to 14 June gives 1 g/j. The total arrives as text
// and the size empty, yet both end up as numbers, the empty one as 0.
TEST_F(Echantillonnages, EnregistreEtAnnonceLaCroissance) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-15", 1000, 5);
  json::object r = enregistrer(echantillon(id, "2025-06-14", 30, "1050", ""));
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Échantillonnage ECH-0001 enregistré · poids moyen 35 g · croissance 1 g/j.");
  const json::object e = tableStockee("echantillonnages").at(0).as_object();
  EXPECT_EQ(e.at("poidsMoyen").to_number<double>(), 35);
  EXPECT_EQ(e.at("tailleMoyenne").to_number<double>(), 0);
  EXPECT_EQ(e.at("observations").as_string(), "appétit");
  EXPECT_EQ(e.at("lotId").as_string(), id);
}

// With zero days since stocking there is no period to divide by, so the notice drops the growth
// part. It also shows the weight to one decimal: 14.29 g reads 14,3 g.
TEST_F(Echantillonnages, LeJourDeLEmpoissonnementNaPasDeCroissance) {
  const std::string id = empoissonner("Cycle", "b1", "2025-06-14", 1000, 5);
  json::object r = enregistrer(echantillon(id, "2025-06-14", 7, 100));
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Échantillonnage ECH-0001 enregistré · poids moyen 14,3 g.");
}

// Once its only sampling is gone, the batch falls back to its 5 g stocking weight, and the recent
// growth and last sampling become null rather than zero. The reply carries the refreshed page, so
// no second call is needed.
TEST_F(Echantillonnages, SupprimerLeSeulRameneAuPoidsInitial) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-15", 1000, 5);
  const std::string e = creer("echantillonnages", echantillon(id, "2025-06-14", 30, 1050));
  json::object r = appeler("echantillonnages.supprimer", {{"id", e}}).as_object();
  EXPECT_EQ(r.at("notice").as_string(), "Échantillonnage supprimé.");
  const json::object& ligne = r.at("vue").at("lignes").at(0).as_object();
  EXPECT_EQ(ligne.at("poidsMoyen").as_string(), "5 g");
  EXPECT_TRUE(ligne.at("gmqRecent").is_null());
  EXPECT_TRUE(ligne.at("dernier").is_null());
}

TEST_F(Echantillonnages, PageTrieeEtCartesSuivantLaRecherche) {
  const std::string a = empoissonner("Alpha", "b1", "2025-05-01", 1000, 5);
  const std::string b = empoissonner("Bêta", "b2", "2025-05-15", 1000, 5);
  const std::string c = empoissonner("Gamma", "b3", "2025-05-20", 1000, 5);
  json::object lc = lot(c);
  lc["poidsCible"] = 0;  // never "Prêt" with no target
  json::array lots = tableStockee("lots");
  // Relies on the batch created last being first in the table. If that order changed, Gamma would
  // overwrite another batch and appear twice.
  lots[0] = lc;
  stocker("lots", lots);
  // Alpha loses weight: (20 − 25) ÷ 30 days = −0.17 g/j. Bêta gains (400 − 5) ÷ 28 days = 14.11
  // g/j from its stocking weight. The fourth row belongs to no known batch, yet it counts in the
  // first card's total of 4.
  stocker("echantillonnages",
          json::array{json::object{{"id", "1"}, {"lotId", a}, {"date", "2025-05-11"}, {"poidsMoyen", 25}},
                      json::object{{"id", "2"}, {"lotId", a}, {"date", "2025-06-10"}, {"poidsMoyen", 20}},
                      json::object{{"id", "3"}, {"lotId", b}, {"date", "2025-06-12"}, {"poidsMoyen", 400}},
                      json::object{{"id", "4"}, {"lotId", "ailleurs"}, {"date", "2025-06-12"}, {"poidsMoyen", 9}}});

  json::object v = appeler("echantillonnages.page").as_object();
  const auto& lignes = v.at("lignes").as_array();
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes.at(0).at("id").as_string(), b);  // sampled 12/06
  EXPECT_EQ(lignes.at(1).at("id").as_string(), a);  // sampled 10/06
  EXPECT_EQ(lignes.at(2).at("id").as_string(), c);  // never sampled
  EXPECT_TRUE(lignes.at(0).at("pret").as_bool());
  EXPECT_FALSE(lignes.at(2).at("pret").as_bool());
  EXPECT_EQ(lignes.at(1).at("croissanceRecente").as_string(), "-0,17 g/j");
  const auto& cartes = v.at("cartes").as_array();
  EXPECT_EQ(cartes.at(0).at("valeur").as_string(), "4");
  EXPECT_EQ(cartes.at(0).at("legende").as_string(), "3 lot(s) suivis");
  EXPECT_EQ(cartes.at(1).at("valeur").as_string(), "6,97 g/j");  // (−0.17 + 14.11) ÷ 2
  EXPECT_EQ(cartes.at(2).at("valeur").as_string(), "1");          // Bêta at 400 g for 350
  EXPECT_EQ(cartes.at(3).at("valeur").as_string(), "1");          // Gamma: 25 days without a measure
  EXPECT_EQ(v.at("avertissement").as_string(),
            std::string("⚠️ Croissance nulle ou négative : ") + std::string(lot(a).at("code").as_string()) +
                " · Alpha (-0,17 g/j). Vérifiez la ration, la qualité de l’eau et la densité.");

  // The search narrows the rows and every card but the first.
  json::object filtre = appeler("echantillonnages.page", {{"recherche", "BÊTA"}}).as_object();
  // Upper case with an accent still finds Bêta. Alpha and Gamma drop out, which clears the warning
  // and brings the overdue card to 0.
  ASSERT_EQ(filtre.at("lignes").as_array().size(), 1u);
  EXPECT_EQ(filtre.at("cartes").at(0).at("valeur").as_string(), "4");
  EXPECT_EQ(filtre.at("cartes").at(2).at("valeur").as_string(), "1");
  EXPECT_EQ(filtre.at("cartes").at(3).at("valeur").as_string(), "0");
  EXPECT_EQ(filtre.at("avertissement").as_string(), "");
  // No batch name holds this phrase, so the match has to come from another searchable text of the
  // row.
  EXPECT_EQ(appeler("echantillonnages.page", {{"recherche", "étang b"}}).at("lignes").as_array().size(), 1u);
}

// Two samplings give three points because the curve opens with the stocking date and weight. The
// points start from the oldest date while the table lists the newest first, so index 0 means a
// different day in each. A size of 0 counts as not measured and shows a dash, and "12,5" is read
// with its decimal comma.
TEST_F(Echantillonnages, CourbeDuLot) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-15", 1000, 5);
  creer("echantillonnages", echantillon(id, "2025-06-01", 30, 600));
  creer("echantillonnages", echantillon(id, "2025-06-14", 30, 1050, "12,5"));
  json::object c = appeler("echantillonnages.courbe", {{"lotId", id}}).as_object();
  ASSERT_EQ(c.at("points").as_array().size(), 3u);
  EXPECT_EQ(c.at("points").at(0).at("date").as_string(), "2025-05-15");
  EXPECT_EQ(c.at("points").at(0).at("valeur").to_number<double>(), 5);
  const auto& lignes = c.at("lignes").as_array();
  EXPECT_EQ(lignes.at(0).at("date").as_string(), "14/06/2025");
  EXPECT_EQ(lignes.at(0).at("taille").as_string(), "12,5 cm");
  EXPECT_EQ(lignes.at(1).at("taille").as_string(), "—");
  EXPECT_EQ(lignes.at(0).at("confirmation").as_string(), "Supprimer l’échantillonnage ECH-0002 du 14/06/2025 (35 g) ?");
}

}  // namespace
}  // namespace kemora::test
