// Staff and attendance: addressed by the registration number and the attendance code (no id),
// the number unique without regard to case and never changed, one attendance per person and day.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Small staff and attendance records go through the register commands, and the tests compare the
// reply, the stored table and the page cells with what is expected. A test usually seeds a table
// with stocker, submits a form, then reads the table back, so a refusal shows both in its notice
// and in unchanged stored text. Attendance tests build on the staff fixture and start with two
// known people, since an attendance for an unknown number is refused.
json::object employe(std::string_view matricule, std::string_view nom = "Aïssa Maïga") {
  return json::object{{"matricule", matricule}, {"nom", nom}, {"fonction", "Ouvrier piscicole"}};
}

class Personnel : public AvecCommandes {
 protected:
  // A table not written yet has empty text, which is not valid JSON, so it is read as an empty
  // array rather than parsed.
  json::array table(std::string_view nom) {
    boost::system::error_code ec;
    const std::string t = texteStocke(nom);
    return t.empty() ? json::array{} : analyserJson(t, ec).as_array();
  }
  json::object soumettre(std::string_view commande, const json::object& args) { return appeler(commande, args).as_object(); }
  // Folds a reply into one string: "accepté" when ok is true, the notice otherwise. That word is
  // set here and is not a notice, so accepted and refused cases can share one expected column.
  std::string noticeRefus(std::string_view commande, const json::object& args) {
    const json::object r = soumettre(commande, args);
    return r.at("ok").as_bool() ? "accepté" : std::string(r.at("notice").as_string());
  }
};

TEST_F(Personnel, CreationAuFormatStockeEnFinSansIdentifiant) {
  stocker("personnel", json::array{employe("MAT-001")});
  json::object f = employe("  MAT-002 ");
  f["dateDebut"] = "2025-01-01";
  const json::object r = soumettre("personnel.enregistrer", {{"fiche", f}});
  EXPECT_EQ(r.at("id").as_string(), "MAT-002");
  const json::array t = table("personnel");
  ASSERT_EQ(t.size(), 2u);
  // Boost.JSON objects are equal when they hold the same keys and values in any order, so an extra
  // key such as id would fail here. "  MAT-002 " is stored trimmed, and the missing statut and
  // typeContrat become "Actif" and "Saisonnier".
  EXPECT_EQ(t[1], (json::object{{"matricule", "MAT-002"},  {"nom", "Aïssa Maïga"},  {"fonction", "Ouvrier piscicole"},
                                {"affectation", ""},       {"telephone", ""},      {"statut", "Actif"},
                                {"typeContrat", "Saisonnier"}, {"dateDebut", "2025-01-01"}, {"dateFin", ""}}));
}

// nom ends up in the generated test name, so GoogleTest needs it unique in the suite and free of
// spaces and punctuation.
struct CasFiche {
  const char* nom;
  json::object fiche;
  const char* notice;
};
class FichePersonnel : public Personnel, public ::testing::WithParamInterface<CasFiche> {};

TEST_P(FichePersonnel, ControlesDansLOrdre) {
  stocker("personnel", json::array{employe("MAT-001")});
  const std::string avant = texteStocke("personnel");
  EXPECT_EQ(noticeRefus("personnel.enregistrer", {{"fiche", GetParam().fiche}}), GetParam().notice);
  // An accepted form adds a record, so the unchanged-text check is for refusals alone.
  if (std::string_view(GetParam().notice) != "accepté") {
    EXPECT_EQ(texteStocke("personnel"), avant);
  }
}

json::object avecDates(json::object f, std::string_view debut, std::string_view fin) {
  f["dateDebut"] = debut;
  f["dateFin"] = fin;
  return f;
}

// The end date may equal the start: 2025-02-01 for both is accepted, while an end of 2025-01-31 is
// refused. The last two cases collide with the seeded MAT-001 because case and outer spaces do not
// count when numbers are compared.
INSTANTIATE_TEST_SUITE_P(
    Controles, FichePersonnel,
    ::testing::Values(
        CasFiche{"matriculeBlanc", employe("  "), "Renseignez le matricule, le nom complet et la fonction."},
        CasFiche{"nomBlanc", employe("MAT-002", " "), "Renseignez le matricule, le nom complet et la fonction."},
        CasFiche{"finSansDebut", avecDates(employe("MAT-002"), "", "2025-02-01"),
                 "La date de fin doit être postérieure ou égale à la date de début."},
        CasFiche{"finAvantDebut", avecDates(employe("MAT-002"), "2025-02-01", "2025-01-31"),
                 "La date de fin doit être postérieure ou égale à la date de début."},
        CasFiche{"finEgaleDebut", avecDates(employe("MAT-002"), "2025-02-01", "2025-02-01"), "accepté"},
        CasFiche{"minusculesExistantes", employe("mat-001"),
                 "Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé."},
        CasFiche{"espacesExistantes", employe(" MAT-001 "),
                 "Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Personnel, ModifierGardeLeMatricule) {
  stocker("personnel", json::array{employe("MAT-001"), employe("MAT-002", "Moussa Issa")});
  json::object f = employe("AUTRE-9", "Aïssa Maïga Issoufou");
  f["statut"] = "En congé";
  // The id picks the record and the form's own AUTRE-9 is ignored, so attendances that point to
  // MAT-001 keep their person.
  const json::object r = soumettre("personnel.enregistrer", {{"id", "MAT-001"}, {"fiche", f}});
  EXPECT_TRUE(r.at("ok").as_bool());
  const json::array t = table("personnel");
  EXPECT_EQ(t[0].at("matricule").as_string(), "MAT-001");
  EXPECT_EQ(t[0].at("nom").as_string(), "Aïssa Maïga Issoufou");
  EXPECT_EQ(t[0].at("statut").as_string(), "En congé");
  EXPECT_EQ(t[1].at("nom").as_string(), "Moussa Issa");
  EXPECT_EQ(refus("personnel.supprimer", {{"id", "MAT-001"}}),
            "Une fiche du personnel ne se supprime pas : passez-la « Inactif ».");
}

// --- attendance ---

json::object presence(std::string_view matricule, std::string_view date, std::string_view statut = "Présent") {
  // The spaces around the observation are deliberate: the stored record must hold it trimmed.
  return json::object{{"matricule", matricule}, {"date", date}, {"statut", statut}, {"observation", " à l'heure "}};
}

class Presences : public Personnel {
 protected:
  void SetUp() override { stocker("personnel", json::array{employe("MAT-001"), employe("MAT-002", "Moussa Issa")}); }
};

TEST_F(Presences, CodeUuidSansIdEnFinDeTable) {
  const std::string code = creer("presences", presence("MAT-001", "2025-06-13"));
  EXPECT_EQ(code.size(), 36u);
  const json::array t = table("presences");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], (json::object{{"code", code}, {"matricule", "MAT-001"}, {"date", "2025-06-13"}, {"statut", "Présent"},
                                {"observation", "à l'heure"}}));
}

struct CasPresence {
  const char* nom;
  json::object fiche;
  const char* notice;
};
class RefusPresence : public Presences, public ::testing::WithParamInterface<CasPresence> {};

TEST_P(RefusPresence, RefuseeSansRienEcrire) {
  // This record gives memeJourAutreStatut something to collide with, and gives the other cases a
  // stored text that must stay as it is.
  creer("presences", presence("MAT-001", "2025-06-13"));
  const std::string avant = texteStocke("presences");
  EXPECT_EQ(noticeRefus("presences.enregistrer", {{"fiche", GetParam().fiche}}), GetParam().notice);
  EXPECT_EQ(texteStocke("presences"), avant);
}

// memeJourAutreStatut differs from the stored record in status alone, so its refusal shows that
// person and date make the key.
INSTANTIATE_TEST_SUITE_P(
    Controles, RefusPresence,
    ::testing::Values(CasPresence{"sansEmploye", presence("", "2025-06-13"), "Sélectionnez un employé et une date."},
                      CasPresence{"employeInconnu", presence("MAT-404", "2025-06-13"), "Sélectionnez un employé et une date."},
                      CasPresence{"sansDate", presence("MAT-002", ""), "Sélectionnez un employé et une date."},
                      CasPresence{"memeJourAutreStatut", presence("MAT-001", "2025-06-13", "Absent"),
                                  "Une présence existe déjà pour cet employé à cette date."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Presences, SuppressionParCodeEtCompteurUnDeMoins) {
  const std::string a = creer("presences", presence("MAT-001", "2025-06-12"));
  creer("presences", presence("MAT-002", "2025-06-12"));
  EXPECT_EQ(appeler("personnel.page").at("cartes").at(3).at("valeur").as_string(), "2");
  const json::value r = appeler("presences.supprimer", {{"id", a}});
  EXPECT_EQ(r.at("notice").as_string(), "Présence supprimée.");
  EXPECT_EQ(appeler("personnel.page").at("cartes").at(3).at("valeur").as_string(), "1");
  // The record is already deleted here, yet the notice is still the one about modifying: sending
  // an id is enough to be refused.
  EXPECT_EQ(refus("presences.enregistrer", {{"id", a}, {"fiche", presence("MAT-001", "2025-06-11")}}),
            "Une présence ne se modifie pas : supprimez-la puis enregistrez-la de nouveau.");
}

TEST_F(Presences, EmployeNonRetrouve) {
  // Seeded directly, since the command would refuse the unknown MAT-777. It has no observation
  // key, and the page shows a dash for it.
  stocker("presences", json::array{json::object{{"code", "c1"}, {"matricule", "MAT-777"}, {"date", "2025-06-01"}, {"statut", "Absent"}}});
  const json::value l = appeler("presences.page").at("lignes").at(0);
  EXPECT_EQ(l.at("employe").as_string(), "Employé non retrouvé");
  EXPECT_EQ(l.at("observation").as_string(), "—");
}

}  // namespace
}  // namespace kemora::test
