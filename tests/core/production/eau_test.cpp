// Water quality: the six rules of controlerEau with their exact findings, the dominant
// species, the reading form's checks (null for a measure not taken), and the page's levels
// judged on the freshest value of each measure.
#include <gtest/gtest.h>

#include "core/production/eau/controle.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// One measure judged for one species. An empty niveau means that the value must raise no finding,
// and message is then not compared.
struct CasControle {
  const char* nom;
  const char* espece;
  const char* mesure;
  double valeur;
  const char* niveau;  // "" when no finding
  const char* message;
};

class ControleEau : public ::testing::TestWithParam<CasControle> {};

TEST_P(ControleEau, UneMesure) {
  const auto& cas = GetParam();
  // The measure under test must come first. Boost.JSON keeps the first of two equal keys in an
  // initializer list, so in the pH cases the trailing null is dropped and the value is judged. In
  // the other cases the null stays and shows that a measure not taken raises no finding.
  const auto constats = controlerEau(json::object{{cas.mesure, cas.valeur}, {"ph", nullptr}}, cas.espece);
  if (cas.niveau[0] == 0) {
    // The streamed part is evaluated only when the assertion fails, that is when the list is not
    // empty, so front() is valid there.
    EXPECT_TRUE(constats.empty()) << constats.front().message;
    return;
  }
  ASSERT_EQ(constats.size(), 1u);
  EXPECT_EQ(constats[0].niveau, cas.niveau);
  EXPECT_EQ(constats[0].message, cas.message);
}

// Values are taken on each side of a limit, because the limits themselves belong to the milder
// side. For tilapia, 21 and 35 °C are still "Attention" while 20.9 and 35.1 are "Urgent", and 32
// raises nothing. Limits depend on the species: 2 mg/L of oxygen is the advised minimum for
// clarias but already too low for tilapia. Water renewal is not judged, even at 0. Case names use
// an underscore for the decimal point, since gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Regles, ControleEau,
    ::testing::Values(
        CasControle{"t20_9", "Tilapia", "temperature", 20.9, "Urgent", "20,9 °C (optimum 25–32 °C)"},
        CasControle{"t21", "Tilapia", "temperature", 21, "Attention", "21 °C (optimum 25–32 °C)"},
        CasControle{"t32", "Tilapia", "temperature", 32, "", ""},
        CasControle{"t35", "Tilapia", "temperature", 35, "Attention", "35 °C (optimum 25–32 °C)"},
        CasControle{"t35_1", "Tilapia", "temperature", 35.1, "Urgent", "35,1 °C (optimum 25–32 °C)"},
        CasControle{"o1_9", "Tilapia", "oxygene", 1.9, "Urgent", "1,9 mg/L : aérer ou renouveler l'eau, réduire l'aliment"},
        CasControle{"o2", "Tilapia", "oxygene", 2, "Attention", "2 mg/L (minimum conseillé 3 mg/L)"},
        CasControle{"o3", "Tilapia", "oxygene", 3, "", ""},
        CasControle{"claria0_9", "Clarias", "oxygene", 0.9, "Urgent",
                    "0,9 mg/L : aérer ou renouveler l'eau, réduire l'aliment"},
        CasControle{"claria1", "Clarias", "oxygene", 1, "Attention", "1 mg/L (minimum conseillé 2 mg/L)"},
        CasControle{"autre23", "Autre", "temperature", 23, "Attention", "23 °C (optimum 24–30 °C)"},
        CasControle{"ph5_4", "Tilapia", "ph", 5.4, "Urgent", "pH 5,4 (plage conseillée 6,5–8,5)"},
        CasControle{"ph8_6", "Tilapia", "ph", 8.6, "Attention", "pH 8,6 (plage conseillée 6,5–8,5)"},
        CasControle{"ph8_5", "Tilapia", "ph", 8.5, "", ""},
        CasControle{"nh1", "Tilapia", "ammoniac", 1, "", ""},
        CasControle{"nh1_01", "Tilapia", "ammoniac", 1.01, "Attention", "1,01 mg/L (conseillé ≤ 1 mg/L)"},
        CasControle{"nh2_01", "Tilapia", "ammoniac", 2.01, "Urgent", "2,01 mg/L : renouveler l'eau, suspendre l'aliment"},
        CasControle{"no0_5", "Tilapia", "nitrites", 0.5, "", ""},
        CasControle{"no0_51", "Tilapia", "nitrites", 0.51, "Attention", "0,51 mg/L (conseillé ≤ 0,5 mg/L)"},
        CasControle{"no1_01", "Tilapia", "nitrites", 1.01, "Urgent", "1,01 mg/L (conseillé ≤ 0,5 mg/L)"},
        CasControle{"s19", "Tilapia", "transparence", 19, "Attention",
                    "19 cm : eau trop chargée (risque de manque d'oxygène la nuit)"},
        CasControle{"s20", "Tilapia", "transparence", 20, "", ""},
        CasControle{"renouvellementNonJuge", "Tilapia", "renouvellement", 0, "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// The measures are given in another order than the findings expected, so the order must come from
// the rules and not from the record.
TEST(ControleEauOrdre, UnConstatParMesureDansLOrdreDesRegles) {
  const auto c = controlerEau(json::object{{"transparence", 10}, {"oxygene", 0.5}, {"temperature", 40}}, "Tilapia");
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].parametre, "Température");
  EXPECT_EQ(c[1].parametre, "Oxygène");
  EXPECT_EQ(c[2].parametre, "Transparence");
  // The overall level is that of the worst finding, so one "Urgent" is enough whatever the others
  // say.
  EXPECT_EQ(niveauEau(c, true), "Urgent");
  // With no finding, the second argument decides: true means that there are readings and all is
  // well, false that nothing was ever measured. Without it an unmonitored pond would pass for a
  // good one.
  EXPECT_EQ(niveauEau({}, true), "Bon");
  EXPECT_EQ(niveauEau({}, false), "Aucun relevé");
}

// The species is that of the running lot with the highest nombreInitial in the pond. It matters
// because it selects the limits the water is judged by.
TEST(EspeceDominante, LePlusGrandLotEnCours) {
  const json::object clarias{{"statut", "En cours"}, {"bassinId", "b1"}, {"espece", "Clarias"}, {"nombreInitial", 5000}};
  const json::object tilapia{{"statut", "En cours"}, {"bassinId", "b1"}, {"espece", "Tilapia"}, {"nombreInitial", 2000}};
  // The largest lot of all, with 9000 fish, but no longer running. If status were ignored the
  // answer would be "Carpe".
  const json::object ferme{{"statut", "Perdu"}, {"bassinId", "b1"}, {"espece", "Carpe"}, {"nombreInitial", 9000}};
  const json::object inconnu{{"statut", "En cours"}, {"bassinId", "b2"}, {"espece", "Clarias (silure)"},
                             {"nombreInitial", 10}};
  // Ties with the clarias lot at 5000. It is passed after it below, and the first one met keeps
  // its place.
  const json::object egal{{"statut", "En cours"}, {"bassinId", "b1"}, {"espece", "Carpe"}, {"nombreInitial", 5000}};
  EXPECT_EQ(especeDominante("b1", {&tilapia, &ferme, &clarias, &egal}), "Clarias");
  // The species must match a known name exactly: "Clarias (silure)" is not taken for "Clarias" and
  // falls back to "Autre", as does a pond with no running lot.
  EXPECT_EQ(especeDominante("b2", {&inconnu}), "Autre");
  EXPECT_EQ(especeDominante("b3", {&tilapia}), "Autre");
}

class Eau : public AvecFerme {
 protected:
  // Builds a reading form with only the measures given, the others being absent and not empty. The
  // observations are padded with spaces so that a test can check the trimming.
  json::object releve(std::string_view bassinId, std::string_view date, std::string_view heure,
                      json::object mesures) {
    json::object f{{"bassinId", bassinId}, {"date", date}, {"heure", heure}, {"observations", " pluie "}};
    for (const auto& [k, v] : mesures) f[k] = v;
    return f;
  }
  // Returns the whole reply, accepted or refused, for tests that look at the notice. Tests that
  // only need a stored reading call creer instead.
  json::object enregistrer(const json::object& f) { return soumettre("eau.enregistrer", {{"fiche", f}}); }
  // Finds a row by pond id, so that tests do not depend on the page's sorting. FAIL() cannot be
  // used in a function returning a value, so a missing row is recorded with ADD_FAILURE. The empty
  // object returned then makes the caller's at() throw, which ends the test.
  json::object ligne(const json::object& vue, std::string_view bassinId) {
    for (const auto& l : vue.at("lignes").as_array())
      if (l.at("id").as_string() == bassinId) return l.as_object();
    ADD_FAILURE() << "pas de ligne " << bassinId;
    return {};
  }
};

// One field changed in a valid reading. The value is a JSON value and not a text, because a
// measure may also arrive as a number, as 1001 does below.
struct CasReleve {
  const char* nom;
  const char* champ;
  json::value valeur;
  const char* notice;  // "" when accepted
};

class ReleveSaisi : public Eau, public ::testing::WithParamInterface<CasReleve> {};

TEST_P(ReleveSaisi, ControlesDansLOrdre) {
  const auto& cas = GetParam();
  // Starts with a valid oxygen value, so cases about another field do not fail for lack of a
  // measure. The "aucuneMesure" case blanks this very value.
  json::object f = releve("b1", "2025-06-14", "06:30", {{"oxygene", "4"}});
  f[cas.champ] = cas.valeur;
  json::object r = enregistrer(f);
  if (cas.notice[0] == 0) {
    EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
    return;
  }
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_TRUE(tableStockee("eau").empty());
}

// An empty date gets the same notice as a date one day ahead. Hours need two digits and stop at
// 23:59. Measures accept a comma or a point as decimal mark, but not hexadecimal, exponents or
// "Infinity", which a general number parser might let through. A measure made of spaces counts as
// not taken, not as invalid, so the reading is refused only because it has no other. The upper
// limits are included: 14, 45 and 1000 pass.
INSTANTIATE_TEST_SUITE_P(
    Controles, ReleveSaisi,
    ::testing::Values(
        CasReleve{"bassinInconnu", "bassinId", "b9", "Choisissez un bassin."},
        CasReleve{"dateFuture", "date", "2025-06-15", "La date du relevé ne peut pas être dans le futur."},
        CasReleve{"dateVide", "date", "", "La date du relevé ne peut pas être dans le futur."},
        CasReleve{"heure24", "heure", "24:00", "Heure invalide."},
        CasReleve{"minute60", "heure", "12:60", "Heure invalide."},
        CasReleve{"heureCourte", "heure", "6:30", "Heure invalide."},
        CasReleve{"heureMinuit", "heure", "23:59", ""},
        CasReleve{"oxygeneNegatif", "oxygene", "-1", "Oxygène dissous (mg/L) : valeur invalide."},
        CasReleve{"oxygeneHexa", "oxygene", "0x1A", "Oxygène dissous (mg/L) : valeur invalide."},
        CasReleve{"oxygeneExposant", "oxygene", "1e2", "Oxygène dissous (mg/L) : valeur invalide."},
        CasReleve{"oxygeneTexte", "oxygene", "quatre", "Oxygène dissous (mg/L) : valeur invalide."},
        CasReleve{"oxygeneDeuxVirgules", "oxygene", "4,5,1", "Oxygène dissous (mg/L) : valeur invalide."},
        CasReleve{"oxygeneInfini", "oxygene", "Infinity", "Oxygène dissous (mg/L) : valeur invalide."},
        CasReleve{"aucuneMesure", "oxygene", "  ", "Saisissez au moins une mesure."},
        CasReleve{"ph14", "ph", "14", ""},
        CasReleve{"ph14_1", "ph", "14,1", "Le pH va de 0 à 14."},
        CasReleve{"t45", "temperature", "45", ""},
        CasReleve{"t45_1", "temperature", "45.1", "Température invalide."},
        CasReleve{"renouvellement1000", "renouvellement", "1000", ""},
        CasReleve{"renouvellement1001", "renouvellement", 1001, "Renouvellement invalide."}),
    [](const auto& info) { return std::string(info.param.nom); });

// A measure not taken must be stored as null and not left out or set to 0, since an oxygen level
// of 0 is a real and alarming value.
TEST_F(Eau, MesuresNonPrisesStockeesNull) {
  json::object r = enregistrer(releve("b1", "2025-06-14", "06:30", {{"oxygene", "1,5"}, {"ph", " 7,5 "}}));
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(),
            "Relevé EAU-0001 enregistré · Oxygène : 1,5 mg/L : aérer ou renouveler l'eau, réduire l'aliment");
  // Searches the raw text because it also fixes the order of the fields, which looking them up by
  // key would not reveal. It shows too that "1,5" and " 7,5 " became plain numbers.
  EXPECT_NE(texteStocke("eau").find("\"temperature\":null,\"oxygene\":1.5,\"ph\":7.5,\"ammoniac\":null,"
                                    "\"nitrites\":null,\"transparence\":null,\"renouvellement\":null"),
            std::string::npos);
  const json::object e = tableStockee("eau").at(0).as_object();
  EXPECT_TRUE(e.at("temperature").is_null());
  EXPECT_EQ(e.at("oxygene").to_number<double>(), 1.5);
  EXPECT_EQ(e.at("ph").to_number<double>(), 7.5);
  EXPECT_TRUE(e.at("renouvellement").is_null());
  EXPECT_EQ(e.at("observations").as_string(), "pluie");
  // The notice judges the new reading alone: the low oxygen recorded half an hour earlier is not
  // repeated here, although the page would still report it.
  EXPECT_EQ(enregistrer(releve("b1", "2025-06-14", "07:00", {{"temperature", "28"}})).at("notice").as_string(),
            "Relevé EAU-0002 enregistré · paramètres dans les normes.");
}

TEST_F(Eau, NoticeAvecLEspeceDominante) {
  empoissonner("Silures", "b1");
  // The lot is changed directly in the table, because the species is what this test is about and
  // empoissonner is not given one.
  json::object l = tableStockee("lots").at(0).as_object();
  l["espece"] = "Clarias";
  stocker("lots", json::array{l});
  // 2.5 mg/L is enough for clarias (2), not for the "Autre" limits (3).
  EXPECT_EQ(enregistrer(releve("b1", "2025-06-14", "06:30", {{"oxygene", "2,5"}})).at("notice").as_string(),
            "Relevé EAU-0001 enregistré · paramètres dans les normes.");
  // The same 2.5 mg/L in a pond with no lot is judged by the "Autre" limits, whose minimum is 3,
  // and gets a warning.
  EXPECT_EQ(enregistrer(releve("b2", "2025-06-14", "06:30", {{"oxygene", "2,5"}})).at("notice").as_string(),
            "Relevé EAU-0002 enregistré · Oxygène : 2,5 mg/L (minimum conseillé 3 mg/L)");
}

// The level is built from the latest value of each measure, not from the latest reading. The
// newest one holds only a temperature; judging it alone would show "Bon" and hide the oxygen alarm
// of the day before.
TEST_F(Eau, UneMesureRecenteNeCachePasUnDangerAncien) {
  empoissonner("Cycle", "b1");
  creer("eau", releve("b1", "2025-06-12", "06:00", {{"oxygene", "1,5"}}));
  creer("eau", releve("b1", "2025-06-13", "18:00", {{"temperature", "28"}}));
  json::object l = ligne(appeler("eau.page").as_object(), "b1");
  EXPECT_EQ(l.at("niveau").as_string(), "Urgent");
  EXPECT_EQ(l.at("constats").as_string(), "Oxygène : 1,5 mg/L : aérer ou renouveler l'eau, réduire l'aliment");
  // The row's date and age are those of the newest reading, even though the alarm comes from an
  // older one.
  EXPECT_EQ(l.at("dernier").as_string(), "13/06/2025 18:00");
  EXPECT_EQ(l.at("age").as_string(), "il y a 1 j");
  EXPECT_EQ(l.at("mesures").at(0).at("valeur").as_string(), "28 °C");
  // A null date means that the value belongs to the newest reading. Older values carry their own
  // date, as the oxygen does below, so the reader can see that they are not current.
  EXPECT_TRUE(l.at("mesures").at(0).at("date").is_null());
  EXPECT_EQ(l.at("mesures").at(1).at("valeur").as_string(), "1,5 mg/L");
  EXPECT_EQ(l.at("mesures").at(1).at("date").as_string(), "le 12/06/2025 à 06:00");
  // A later oxygen reading clears it.
  creer("eau", releve("b1", "2025-06-14", "06:00", {{"oxygene", "5"}}));
  // The temperature of the 13th still counts, but 28 °C is within the tilapia limits, so nothing
  // is left to report.
  EXPECT_EQ(ligne(appeler("eau.page").as_object(), "b1").at("niveau").as_string(), "Bon");
}

// Each pair holds one bad and one good oxygen value, so the level tells which reading was taken as
// the latest. In the first pair the later hour is entered first, which would give "Bon" if the
// order of entry decided.
TEST_F(Eau, LeDernierReleveSelonDateHeureEtEnregistrement) {
  // Same date: the later time wins, whatever the order of entry.
  creer("eau", releve("b1", "2025-06-13", "18:00", {{"oxygene", "1,5"}}));
  creer("eau", releve("b1", "2025-06-13", "06:00", {{"oxygene", "5"}}));
  EXPECT_EQ(ligne(appeler("eau.page").as_object(), "b1").at("niveau").as_string(), "Urgent");
  // Same date and time: the newer record is the latest.
  creer("eau", releve("b2", "2025-06-13", "06:00", {{"oxygene", "1,5"}}));
  creer("eau", releve("b2", "2025-06-13", "06:00", {{"oxygene", "5"}}));
  EXPECT_EQ(ligne(appeler("eau.page").as_object(), "b2").at("niveau").as_string(), "Bon");
}

// Rows go from the most pressing to the least, and a pond without readings ranks above a good one
// because its state is unknown. Each pond but the third is named after the level it should get,
// which makes the expected order readable.
TEST_F(Eau, PageClasseLesBassinsActifs) {
  stocker("bassins", json::array{bassin("b1", "Bon"), bassin("b2", "Sans relevé"), bassin("b3", "Attention"),
                                 bassin("b4", "Urgent"), bassin("b5", "Hors service", "Inactif")});
  empoissonner("Cycle", "b2");
  creer("eau", releve("b1", "2025-06-14", "06:00", {{"oxygene", "5"}}));
  creer("eau", releve("b3", "2025-06-14", "06:00", {{"ph", "9"}}));
  // A reading nearly two weeks old still makes the pond "Urgent": age does not soften a finding.
  creer("eau", releve("b4", "2025-06-01", "06:00", {{"ammoniac", "3"}}));
  // As bad as b4, but in an inactive pond, so it must appear neither in the rows nor in the
  // counts.
  creer("eau", releve("b5", "2025-06-14", "06:00", {{"ammoniac", "3"}}));
  json::object v = appeler("eau.page").as_object();
  std::vector<std::string> ordre;
  for (const auto& l : v.at("lignes").as_array()) ordre.emplace_back(l.at("nom").as_string());
  // Ponds are named with their farm: many farms have a pond of the same name.
  EXPECT_EQ(ordre, (std::vector<std::string>{"Urgent · Ferme de Say", "Attention · Ferme de Say", "Sans relevé · Ferme de Say",
                                             "Bon · Ferme de Say"}));
  const auto& cartes = v.at("cartes").as_array();
  EXPECT_EQ(cartes.at(0).at("valeur").as_string(), "4");
  EXPECT_EQ(cartes.at(0).at("legende").as_string(), "4 bassin(s) suivis");
  EXPECT_EQ(cartes.at(1).at("valeur").as_string(), "1");
  EXPECT_EQ(cartes.at(2).at("valeur").as_string(), "1");
  EXPECT_EQ(cartes.at(3).at("valeur").as_string(), "1");  // b2 in production, never read
  EXPECT_EQ(ligne(v, "b2").at("sousTitre").as_string(), "BAS-b2 · Tilapia");
  EXPECT_EQ(ligne(v, "b1").at("sousTitre").as_string(), "BAS-b1 · sans poisson");
  // The new reading form starts on b4, the pond at the head of the list.
  EXPECT_EQ(v.at("nouveau").at("bassinId").as_string(), "b4");
  // Four choices out of five ponds, as the inactive one is not offered for a new reading.
  EXPECT_EQ(v.at("options").at("bassins").as_array().size(), 4u);
}

TEST_F(Eau, HistoriqueEtSuppression) {
  // An oxygen level of 0 is a measure taken. It must stay in the series, which a test for a
  // non-zero value would break.
  creer("eau", releve("b1", "2025-06-10", "06:00", {{"oxygene", "0"}, {"temperature", "27"}}));
  const std::string dernier = creer("eau", releve("b1", "2025-06-12", "06:00", {{"oxygene", "4"}, {"renouvellement", "15"}}));
  creer("eau", releve("b2", "2025-06-12", "06:00", {{"oxygene", "4"}}));
  json::object h = appeler("eau.historique", {{"bassinId", "b1"}}).as_object();
  EXPECT_EQ(h.at("titre").as_string(), "Étang A");
  // Both b1 readings have oxygen but only the first has a temperature, hence two points and one.
  // The reading of b2 is left out.
  EXPECT_EQ(h.at("oxygene").as_array().size(), 2u);
  EXPECT_EQ(h.at("temperature").as_array().size(), 1u);
  const auto& lignes = h.at("lignes").as_array();
  ASSERT_EQ(lignes.size(), 2u);
  // The table lists the newest reading first, although it was entered after the other.
  EXPECT_EQ(lignes.at(0).at("date").as_string(), "12/06/2025 06:00");
  // Values keep fixed positions, with temperature at 0 and renewal at 6. A measure not taken
  // leaves a dash in its place, so that the columns stay aligned.
  EXPECT_EQ(lignes.at(0).at("valeurs").at(0).as_string(), "—");
  EXPECT_EQ(lignes.at(0).at("valeurs").at(6).as_string(), "15 %");
  EXPECT_EQ(lignes.at(0).at("confirmation").as_string(), "Supprimer le relevé EAU-0002 du 12/06/2025 ?");
  EXPECT_EQ(appeler("eau.supprimer", {{"id", dernier}}).at("notice").as_string(), "Relevé supprimé.");
  // Three readings were stored and one was deleted by its id, so the other b1 reading and the one
  // of b2 remain.
  EXPECT_EQ(tableStockee("eau").size(), 2u);
}

}  // namespace
}  // namespace kemora::test
