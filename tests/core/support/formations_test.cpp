// Training sessions: required names, a one-day session, dates in order, an unknown status kept.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Checks the training session commands by sending forms built here and comparing the notices, the
// page and the stored text. The parameterised suite covers the checks of the form, and ties
// acceptance to storage: a refused form leaves the table unwritten. The other tests seed older
// rows, add a session, and look at what creation adds to the new row and what it leaves alone in
// the others.
json::object session(std::string_view theme, std::string_view debut, std::string_view fin) {
  return json::object{{"theme", theme}, {"formateur", "Dr Issa"}, {"lieu", "Kollo"}, {"dateDebut", debut}, {"dateFin", fin}};
}

class Formations : public AvecCommandes {};

struct Cas {
  const char* nom;
  json::object fiche;
  // Covers success as well as refusal, since both kinds of answer carry a notice.
  const char* notice;
};
class FormulaireFormation : public Formations, public ::testing::WithParamInterface<Cas> {};

TEST_P(FormulaireFormation, ControlesDansLOrdre) {
  const json::object r = appeler("formations.enregistrer", {{"fiche", GetParam().fiche}}).as_object();
  EXPECT_EQ(r.at("notice").as_string(), GetParam().notice);
  // Compares two conditions at once: the table must be empty exactly when ok is false. An accepted
  // form that stored nothing fails just like a refused one that wrote.
  EXPECT_EQ(texteStocke("formations").empty(), !r.at("ok").as_bool());
}

// Start and end on the same day are accepted; an end one day earlier, or a missing start, gives
// the message about dates. The theme of 161 letters is one above the limit of 160, and a theme of
// spaces counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Controles, FormulaireFormation,
    ::testing::Values(Cas{"unJour", session("Alimentation", "2025-06-20", "2025-06-20"), "Session enregistrée avec succès."},
                      Cas{"finAvantDebut", session("Alimentation", "2025-06-20", "2025-06-19"), "Les dates de formation sont invalides."},
                      Cas{"sansDate", session("Alimentation", "", "2025-06-19"), "Les dates de formation sont invalides."},
                      Cas{"themeEspaces", session("   ", "2025-06-20", "2025-06-21"), "Veuillez renseigner tous les champs obligatoires."},
                      Cas{"themeTropLong", session(std::string(161, 'a'), "2025-06-20", "2025-06-21"),
                          "Texte trop long : 160 caractères au plus."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Formations, EnFinDeTableAvecUnIdSeulement) {
  stocker("formations", json::array{json::object{{"id", "s1"}, {"theme", "Eau"}}});
  const std::string id = creer("formations", session(" Écloserie ", "2025-06-20", "2025-06-21"));
  boost::system::error_code ec;
  const json::array t = analyserJson(texteStocke("formations"), ec).as_array();
  ASSERT_EQ(t.size(), 2u);
  // The row gains only the id that creer returned and the starting status "Planifiée", which the
  // form did not send. The theme is stored without its outer spaces.
  EXPECT_EQ(t[1], (json::object{{"id", id}, {"theme", "Écloserie"}, {"formateur", "Dr Issa"}, {"lieu", "Kollo"},
                                {"dateDebut", "2025-06-20"}, {"dateFin", "2025-06-21"}, {"statut", "Planifiée"}}));
}

TEST_F(Formations, StatutInconnuListeCompteSelonLaRegleEtGardeApresEnregistrement) {
  // One status is outside the list, the other is a known one with a leading space and in lower
  // case.
  stocker("formations", json::array{json::object{{"id", "s1"}, {"theme", "Eau"}, {"statut", "Reportée"}},
                                    json::object{{"id", "s2"}, {"theme", "Santé"}, {"statut", " terminée"}}});
  // Adding a session writes the table again, which is when an unknown status could be lost.
  creer("formations", session("Récolte", "2025-06-20", "2025-06-21"));
  const json::value vue = appeler("formations.page");
  ASSERT_EQ(vue.at("lignes").as_array().size(), 3u);
  EXPECT_EQ(vue.at("lignes").at(0).at("statut").as_string(), "Reportée");
  EXPECT_EQ(vue.at("lignes").at(0).at("teinte").as_string(), "neutre");
  // The known status is shown in its listed spelling, whereas the unknown one above is shown as
  // stored.
  EXPECT_EQ(vue.at("lignes").at(1).at("statut").as_string(), "Terminée");
  EXPECT_EQ(vue.at("cartes").at(3).at("valeur").as_string(), "1");
  // The quotes are part of the search, so the status must be stored as exactly this JSON string.
  EXPECT_NE(texteStocke("formations").find("\"Reportée\""), std::string::npos);
  // Deleting another session keeps it too.
  appeler("formations.supprimer", {{"id", "s2"}});
  EXPECT_NE(texteStocke("formations").find("\"Reportée\""), std::string::npos);
}

}  // namespace
}  // namespace kemora::test
