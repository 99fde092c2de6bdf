// Equipment and its maintenance log: stored without id and addressed by their codes, codes of
// their own, names followed in the history, a status that only moves forward.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Exercises the equipment and maintenance commands through the helpers of the base fixture, then
// compares both the answers and the stored text with exact values. A test usually seeds a table
// with stocker, runs a command through appeler, soumettre or creer, and reads the table back with
// table. The two registers meet in the code: a maintenance holds equipementCode, and the page
// finds the name from it when it is shown. Parameterised suites cover the numbering of codes, the
// refused forms and the status moves. Maintenances builds on Equipements and seeds one piece of
// equipment first, since a maintenance must name a known one.
json::object equipement(std::string_view code, std::string_view nom, std::string_view etat = "Disponible",
                        std::string_view affectation = "") {
  return json::object{{"code", code}, {"nom", nom}, {"categorie", "Pompage"}, {"etat", etat}, {"affectation", affectation}};
}

class Equipements : public AvecCommandes {
 protected:
  // Reads the stored text rather than a page, so the tests see what is kept and not what is shown.
  // A table that was never written gives an empty text and comes back as an empty array; a stored
  // value that is not an array makes as_array throw and fails the test.
  json::array table(std::string_view nom) {
    boost::system::error_code ec;
    const std::string t = texteStocke(nom);
    return t.empty() ? json::array{} : analyserJson(t, ec).as_array();
  }
  // A refused form is still an answer here, with ok, champ and notice to read. Commands that are
  // refused outright go through refus instead, which gives the message.
  json::object soumettre(std::string_view commande, const json::object& args) { return appeler(commande, args).as_object(); }
};

struct CasCode {
  // Becomes the last part of the test name, where GoogleTest accepts only unique ASCII letters and
  // digits, hence no accents or spaces.
  const char* nom;
  json::array stockes;
  const char* attendu;
};
class CodeEquipement : public Equipements, public ::testing::WithParamInterface<CasCode> {};

// Only the new record's code matters. It is read from the last row, so the test also relies on
// creation appending to the table.
TEST_P(CodeEquipement, LePlusGrandNombreApresLePrefixePlusUn) {
  stocker("equipements", GetParam().stockes);
  creer("equipements", json::object{{"nom", "Aérateur"}, {"categorie", "Aération"}});
  const json::array t = table("equipements");
  EXPECT_EQ(t.back().at("code").as_string(), GetParam().attendu);
}

// The next code comes from the greatest number, not from the row count or the last row: 2 and 10
// give 0011, and 9 followed by 3 gives 0010. A trailing letter, another prefix, a code that is a
// number and a null row all count for nothing, so that table starts again at 0001.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeEquipement,
    ::testing::Values(CasCode{"vide", json::array{}, "EQP-0001"},
                      CasCode{"deuxEtDix", json::array{equipement("EQP-0002", "A"), equipement("EQP-0010", "B")}, "EQP-0011"},
                      CasCode{"desordre", json::array{equipement("EQP-0009", "A"), equipement("EQP-0003", "B")}, "EQP-0010"},
                      CasCode{"illisiblesIgnores",
                              json::array{equipement("EQP-12A", "A"), equipement("X-0040", "B"),
                                          json::object{{"code", 7}, {"nom", "C"}}, nullptr},
                              "EQP-0001"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Equipements, CreationAuFormatStockeEnFinDeTableSansIdentifiant) {
  stocker("equipements", json::array{equipement("EQP-0001", "Motopompe")});
  // The spaces around the three texts must be gone once stored, and the missing etat must become
  // "Disponible".
  json::value r = appeler("equipements.enregistrer",
                          {{"fiche", json::object{{"nom", "  Senne de 50 m "}, {"categorie", " Pêche "}, {"affectation", " Étang 2 "}}}});
  EXPECT_EQ(r.at("notice").as_string(), "Équipement enregistré.");
  // The answer calls it id, but the value is the code, which is what later commands send back as
  // id.
  EXPECT_EQ(r.at("id").as_string(), "EQP-0002");
  const json::array t = table("equipements");
  ASSERT_EQ(t.size(), 2u);
  // Compares whole objects, so an extra member such as an id would fail too. Boost.JSON ignores
  // the order of members here.
  EXPECT_EQ(t[1], (json::object{{"code", "EQP-0002"}, {"nom", "Senne de 50 m"}, {"categorie", "Pêche"},
                                {"etat", "Disponible"}, {"affectation", "Étang 2"}}));
}

struct CasRefus {
  const char* nom;
  json::object fiche;
  // The form field the refusal points at, given beside the message.
  const char* champ;
  const char* notice;
};
class RefusEquipement : public Equipements, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(RefusEquipement, ChampObligatoireRefuseEnFrancais) {
  const json::object r = soumettre("equipements.enregistrer", {{"fiche", GetParam().fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("champ").as_string(), GetParam().champ);
  EXPECT_EQ(r.at("notice").as_string(), GetParam().notice);
  // Nothing was seeded, so an empty text shows that the refused form wrote nothing.
  EXPECT_EQ(texteStocke("equipements"), "");
}

// Each form has one bad field, so one answer is possible. A name of spaces counts as empty.
// "Cassé" is refused on a new record, although a record already stored with it keeps it, as
// EtatInconnuAfficheTelQuelEtGardeAuxEnregistrements checks.
INSTANTIATE_TEST_SUITE_P(
    Champs, RefusEquipement,
    ::testing::Values(CasRefus{"nomBlanc", json::object{{"nom", "   "}, {"categorie", "Pêche"}}, "nom",
                               "Le nom de l'équipement est obligatoire."},
                      CasRefus{"categorieBlanche", json::object{{"nom", "Filet"}, {"categorie", ""}}, "categorie",
                               "La catégorie est obligatoire."},
                      CasRefus{"etatHorsListe", json::object{{"nom", "Filet"}, {"categorie", "Pêche"}, {"etat", "Cassé"}},
                               "etat", "Choisissez une valeur de la liste."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Equipements, ModifieParSonCodeEtLHistoriqueSuitLeNouveauNom) {
  stocker("equipements", json::array{equipement("EQP-0003", "Pompe")});
  // The first row points at the equipment about to be renamed, the second at a code that the
  // equipment table does not hold.
  stocker("maintenances", json::array{json::object{{"code", "MNT-0001"}, {"equipementCode", "EQP-0003"},
                                                   {"date", "2025-06-01"}, {"description", "Vidange"}, {"statut", "Terminée"}},
                                      json::object{{"code", "MNT-0002"}, {"equipementCode", "EQP-0099"},
                                                   {"date", "2025-06-02"}, {"description", "Joint"}, {"statut", "Terminée"}}});
  // The id selects the record, and the code inside the form must be ignored, or the history would
  // lose its link. The form also leaves out the category, which is required on creation, and is
  // still accepted.
  json::value r = appeler("equipements.enregistrer",
                          {{"id", "EQP-0003"}, {"fiche", json::object{{"nom", "Motopompe"}, {"code", "EQP-9999"}}}});
  EXPECT_EQ(r.at("notice").as_string(), "Équipement modifié.");
  EXPECT_EQ(table("equipements")[0].at("code").as_string(), "EQP-0003");
  const json::array lignes = appeler("maintenances.page").at("lignes").as_array();
  EXPECT_EQ(lignes[0].at("equipement").as_string(), "Motopompe");
  // With no equipment behind the code, the log shows the code itself in place of a name.
  EXPECT_EQ(lignes[1].at("equipement").as_string(), "EQP-0099");
}

TEST_F(Equipements, RechercheEtFiltreDEtatEnsemble) {
  // "pompe" is found in the name of EQP-0001 and in the affectation of EQP-0002 and EQP-0004.
  // EQP-0003 stays out, as its category "Pompage" does not contain the word. That makes 3, and the
  // status filter then drops EQP-0002, leaving 2.
  stocker("equipements", json::array{equipement("EQP-0001", "Motopompe", "En panne"), equipement("EQP-0002", "Filet", "Disponible", "Pompe 2"),
                                     equipement("EQP-0003", "Aérateur", "En panne"), equipement("EQP-0004", "Kit", " en PANNE ", "Pompe 2")});
  EXPECT_EQ(appeler("equipements.page", {{"recherche", "pompe"}}).at("total").as_int64(), 3);
  const json::value vue = appeler("equipements.page", {{"recherche", "pompe"}, {"filtres", json::object{{"statut", "En panne"}}}});
  ASSERT_EQ(vue.at("total").as_int64(), 2);
  EXPECT_EQ(vue.at("lignes").at(0).at("code").as_string(), "EQP-0001");
  EXPECT_EQ(vue.at("lignes").at(1).at("code").as_string(), "EQP-0004");
  // The search leaves only two such rows, but the card still gives 3, so the cards count the whole
  // table and not the filtered view.
  EXPECT_EQ(vue.at("cartes").at(3).at("valeur").as_string(), "3");  // "En panne" counts the spaced, upper-case one too
}

TEST_F(Equipements, EtatInconnuAfficheTelQuelEtGardeAuxEnregistrements) {
  stocker("equipements", json::array{equipement("EQP-0001", "Filet", "Cassé")});
  const json::value ligne = appeler("equipements.page").at("lignes").at(0);
  EXPECT_EQ(ligne.at("statut").as_string(), "Cassé");
  EXPECT_EQ(ligne.at("teinte").as_string(), "neutre");
  // The page sends the record back as it read it, with one field changed.
  json::object fiche = ligne.at("fiche").as_object();
  fiche["affectation"] = "Étang 3";
  appeler("equipements.enregistrer", {{"id", "EQP-0001"}, {"fiche", fiche}});
  // Creating a second record writes the table again, which must not replace the unknown state of
  // the first one either.
  creer("equipements", json::object{{"nom", "Aérateur"}, {"categorie", "Aération"}});
  const json::array t = table("equipements");
  EXPECT_EQ(t[0].at("etat").as_string(), "Cassé");
  EXPECT_EQ(t[0].at("affectation").as_string(), "Étang 3");
}

TEST_F(Equipements, NeSeSupprimePas) {
  stocker("equipements", json::array{equipement("EQP-0001", "Filet")});
  EXPECT_EQ(refus("equipements.supprimer", {{"id", "EQP-0001"}}),
            "Un équipement ne se supprime pas : passez-le « Hors service ».");
}

TEST_F(Equipements, CompteursDontMaintenancesNonTerminees) {
  stocker("equipements", json::array{equipement("EQP-0001", "A", "Disponible"), equipement("EQP-0002", "B", "En service")});
  // "terminée" in lower case must count as finished, leaving MNT-0001 and MNT-0003 for the last
  // card.
  stocker("maintenances", json::array{json::object{{"code", "MNT-0001"}, {"statut", "Prévue"}},
                                      json::object{{"code", "MNT-0002"}, {"statut", "terminée"}},
                                      json::object{{"code", "MNT-0003"}, {"statut", "En cours"}}});
  const json::array cartes = appeler("equipements.page").at("cartes").as_array();
  std::vector<std::string> valeurs;
  for (const auto& c : cartes) valeurs.emplace_back(c.at("valeur").as_string());
  // In order: all equipment, "Disponible", "En service", "En panne", then the maintenances not yet
  // finished.
  EXPECT_EQ(valeurs, (std::vector<std::string>{"2", "1", "1", "0", "2"}));
}

// --- maintenance log ---

class Maintenances : public Equipements {
 protected:
  // planifier names EQP-0001, and a form with an unknown equipment code is refused, so this row
  // must exist before each test.
  void SetUp() override { stocker("equipements", json::array{equipement("EQP-0001", "Motopompe")}); }
  // The spaces around the description are deliberate: the test of the stored format expects them
  // trimmed.
  json::object planifier(std::string_view date, std::string_view statut = "Prévue") {
    return soumettre("maintenances.enregistrer",
                     {{"fiche", json::object{{"equipementCode", "EQP-0001"}, {"date", date}, {"description", " Vidange "},
                                             {"statut", statut}}}});
  }
};

TEST_F(Maintenances, CodesMntEnFinDeTableAuFormatStocke) {
  // "MNT-x" has no readable number and is skipped, so the next code follows 4 and is MNT-0005.
  stocker("maintenances", json::array{json::object{{"code", "MNT-0004"}}, json::object{{"code", "MNT-x"}}});
  const json::object r = planifier("2025-06-20");
  EXPECT_EQ(r.at("notice").as_string(), "Maintenance enregistrée.");
  const json::array t = table("maintenances");
  EXPECT_EQ(t.back(), (json::object{{"code", "MNT-0005"}, {"equipementCode", "EQP-0001"}, {"date", "2025-06-20"},
                                    {"description", "Vidange"}, {"statut", "Prévue"}}));
}

TEST_F(Maintenances, RefusDansLOrdreDuFormulaire) {
  // Gives an empty text when the form is accepted, so an unexpected success shows up as a failed
  // comparison of messages.
  auto notice = [&](json::object fiche) {
    const json::object r = soumettre("maintenances.enregistrer", {{"fiche", fiche}});
    return std::string(r.at("ok").as_bool() ? "" : r.at("notice").as_string().c_str());
  };
  EXPECT_EQ(notice({{"equipementCode", "EQP-0404"}, {"date", "2025-06-20"}, {"description", "x"}}), "Choisissez un équipement.");
  EXPECT_EQ(notice({{"equipementCode", "EQP-0001"}, {"date", ""}, {"description", "x"}}), "Indiquez la date de la maintenance.");
  EXPECT_EQ(notice({{"equipementCode", "EQP-0001"}, {"date", "2025-06-20"}, {"description", "  "}}), "Décrivez l'intervention.");
  EXPECT_EQ(texteStocke("maintenances"), "");
}

struct CasAvance {
  const char* nom;
  const char* depuis;
  const char* vers;
  // Selects the branch of the test: the new status is stored, or the command is refused and the
  // table stays as it was.
  bool accepte;
};
class AvanceMaintenance : public Maintenances, public ::testing::WithParamInterface<CasAvance> {};

TEST_P(AvanceMaintenance, LeStatutNeFaitQuAvancer) {
  const auto& cas = GetParam();
  stocker("maintenances", json::array{json::object{{"code", "MNT-0001"}, {"equipementCode", "EQP-0001"}, {"date", "2025-01-02"},
                                                   {"description", "Vidange"}, {"statut", cas.depuis}}});
  // The whole text is kept, so a refused move that touched another member would be noticed as
  // well.
  const std::string avant = texteStocke("maintenances");
  if (cas.accepte) {
    appeler("maintenances.avancer", {{"id", "MNT-0001"}, {"statut", cas.vers}});
    EXPECT_EQ(table("maintenances")[0].at("statut").as_string(), cas.vers);
  } else {
    EXPECT_EQ(refus("maintenances.avancer", {{"id", "MNT-0001"}, {"statut", cas.vers}}),
              "Le statut d'une maintenance ne fait qu'avancer : Prévue, En cours, puis Terminée.");
    EXPECT_EQ(texteStocke("maintenances"), avant);
  }
}

// "Prévue" may skip straight to "Terminée", and a status outside the list, "Reportée", may still
// be finished. Staying in place is not a move, even when only the case differs ("prévue" to
// "Prévue"), and a target outside the list gets the same refusal as a step back.
INSTANTIATE_TEST_SUITE_P(
    Statuts, AvanceMaintenance,
    ::testing::Values(CasAvance{"prevueEnCours", "Prévue", "En cours", true},
                      CasAvance{"prevueTerminee", "Prévue", "Terminée", true},
                      CasAvance{"enCoursTerminee", "En cours", "Terminée", true},
                      CasAvance{"inconnueTerminee", "Reportée", "Terminée", true},
                      CasAvance{"enCoursPrevue", "En cours", "Prévue", false},
                      CasAvance{"termineeEnCours", "Terminée", "En cours", false},
                      CasAvance{"memeStatut", "prévue", "Prévue", false},
                      CasAvance{"horsListe", "Prévue", "Annulée", false}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Maintenances, PrevuePasseeEnRetardJusquAAvancer) {
  // The fixture's current day lies between these two dates, so only the first is late. The table
  // starts empty, which makes the first one MNT-0001.
  planifier("2025-06-01");
  planifier("2025-06-30");
  json::array lignes = appeler("maintenances.page").at("lignes").as_array();
  EXPECT_TRUE(lignes[0].at("enRetard").as_bool());
  EXPECT_FALSE(lignes[1].at("enRetard").as_bool());
  appeler("maintenances.avancer", {{"id", "MNT-0001"}, {"statut", "En cours"}});
  lignes = appeler("maintenances.page").at("lignes").as_array();
  // The date is still past; it is leaving "Prévue" that ends the delay.
  EXPECT_FALSE(lignes[0].at("enRetard").as_bool());
}

TEST_F(Maintenances, NiModifieeNiSupprimee) {
  planifier("2025-06-01");
  // The same command creates when no id is given; with one, it refuses before any change to the
  // description.
  EXPECT_EQ(refus("maintenances.enregistrer", {{"id", "MNT-0001"}, {"fiche", json::object{{"description", "x"}}}}),
            "Une maintenance ne se modifie pas : seul son statut avance.");
  EXPECT_EQ(refus("maintenances.supprimer", {{"id", "MNT-0001"}}), "Une maintenance ne se supprime pas.");
}

}  // namespace
}  // namespace kemora::test
