// The finance ledger: the dialog's checks, codes and merges, protected entries that neither edit
// nor delete, the cards, and the entries other modules add inside their own commit.
#include <gtest/gtest.h>

#include "core/comptes/finances/finances.hpp"
#include "core/store/refus.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Builds a complete form that the tests then spoil or extend one field at a time. The amount is a
// json::value because the form may send a number, numeric text such as "2500", or text that does
// not parse.
json::object operation(json::value libelle, json::value montant, std::string_view type = "Dépense") {
  return json::object{{"type", type},        {"dateOperation", "2025-06-10"}, {"libelle", libelle},
                      {"categorie", "Aliment"}, {"montant", montant},         {"modePaiement", "Espèces"}};
}

// A register that was never written reads back as empty text, so that case is parsed as "[]". A
// value that is not an array also comes back as an empty table, so tests that care about the raw
// content compare texteStocke directly.
json::array lireTable(const std::string& texte) {
  boost::system::error_code ec;
  json::value v = analyserJson(texte.empty() ? "[]" : texte, ec);
  return v.is_array() ? v.get_array() : json::array{};
}

class Finances : public AvecCommandes {};

// One bad form with the answer it must get. nom becomes part of the generated test's name, so it
// has to stay unique and purely alphanumeric; champ is the field the answer must point at.
struct CasFormulaire {
  const char* nom;
  json::object fiche;
  const char* notice;
  const char* champ;
};

class FormulaireFinance : public AvecCommandes, public ::testing::WithParamInterface<CasFormulaire> {};

TEST_P(FormulaireFinance, RefuseSansRienEcrire) {
  const auto& cas = GetParam();
  // A bad field is reported in the answer itself, with ok false, a notice and the field, unlike
  // protected entries, whose refusal is read through refus().
  json::value r = appeler("finances.enregistrer", {{"fiche", cas.fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(r.at("champ").as_string(), cas.champ);
  // Empty text, not "[]": even saving an unchanged empty table would fail here.
  EXPECT_EQ(texteStocke("finances"), "");
}

// Takes the form by value, so the caller's object is untouched; the field is replaced if present
// and added otherwise.
json::object avec(json::object fiche, std::string_view champ, json::value valeur) {
  fiche[champ] = std::move(valeur);
  return fiche;
}

// Label and amount faults share this one sentence, so only champ tells them apart.
const char* const obligatoires = "Libellé et montant positif obligatoires";

// Each case breaks a single field, so the refusal can have only one cause. "12a" must be rejected
// whole rather than read as 12, a label of spaces counts as empty, and 2025-02-30 has the right
// shape but is no calendar day.
INSTANTIATE_TEST_SUITE_P(
    Controles, FormulaireFinance,
    ::testing::Values(CasFormulaire{"libelleVide", operation("", 500), obligatoires, "libelle"},
                      CasFormulaire{"libelleEspaces", operation("   ", 500), obligatoires, "libelle"},
                      CasFormulaire{"montantNul", operation("Carburant", 0), obligatoires, "montant"},
                      CasFormulaire{"montantNegatif", operation("Carburant", -5), obligatoires, "montant"},
                      CasFormulaire{"montantIllisible", operation("Carburant", "12a"), obligatoires, "montant"},
                      CasFormulaire{"dateImpossible", avec(operation("Carburant", 500), "dateOperation", "2025-02-30"),
                                    "Indiquez une date d’opération valide.", "dateOperation"},
                      CasFormulaire{"categorieInconnue", avec(operation("Carburant", 500), "categorie", "Loisirs"),
                                    "Choisissez une valeur de la liste.", "categorie"},
                      CasFormulaire{"typeInconnu", operation("Carburant", 500, "Virement"),
                                    "Choisissez une valeur de la liste.", "type"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Finances, CreationModificationSuppression) {
  // The seeded code ends in 7, so the next entry must get FIN-0008. The seed is a Recette and the
  // new entry a Dépense: both types share one numbering.
  stocker("finances", json::array{json::object{{"id", "x"}, {"code", "FIN-0007"}, {"type", "Recette"},
                                               {"libelle", "Vente"}, {"montant", 100}}});
  json::value cree = appeler("finances.enregistrer", {{"fiche", operation(" Carburant de la pompe ", "2500")}});
  EXPECT_EQ(cree.at("notice").as_string(), "Opération financière enregistrée");
  const std::string id(cree.at("id").as_string());
  json::array table = lireTable(texteStocke("finances"));
  ASSERT_EQ(table.size(), 2u);
  // New entries go to the front of the table. This reference points into table and must not be
  // used after table is reassigned below.
  const json::object& e = table[0].as_object();
  EXPECT_EQ(e.at("code").as_string(), "FIN-0008");
  EXPECT_EQ(e.at("libelle").as_string(), " Carburant de la pompe ");  // stored as typed
  EXPECT_EQ(e.at("montant").to_number<double>(), 2500);
  EXPECT_EQ(e.at("createdAt").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_FALSE(e.contains("origine"));

  // Passing an id turns the same command into an edit. The form carries neither code nor
  // createdAt, so both must be carried over from the stored entry.
  json::value modifie =
      appeler("finances.enregistrer", {{"id", id}, {"fiche", operation("Carburant", 3000, "Dépense")}});
  EXPECT_EQ(modifie.at("notice").as_string(), "Opération financière modifiée");
  table = lireTable(texteStocke("finances"));
  EXPECT_EQ(table[0].at("code").as_string(), "FIN-0008");
  EXPECT_EQ(table[0].at("createdAt").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(table[0].at("montant").to_number<double>(), 3000);
  EXPECT_FALSE(table[0].as_object().contains("updatedAt"));

  EXPECT_EQ(appeler("finances.supprimer", {{"id", id}}).at("notice").as_string(), "Opération financière supprimée");
  EXPECT_EQ(lireTable(texteStocke("finances")).size(), 1u);
}

// An origine locks an entry, so one sent by the form is dropped while the rest is saved.
TEST_F(Finances, UnFormulaireNePeutPasSeDonnerUneOrigine) {
  json::object fiche = operation("Traitement", 500);
  fiche["origine"] = "Santé SAN-0001";
  creer("finances", fiche);
  EXPECT_FALSE(lireTable(texteStocke("finances"))[0].as_object().contains("origine"));
}

TEST_F(Finances, LesEcrituresProtegeesNeSeModifientNiNeSeSuppriment) {
  // Two separate routes to protection: "o" carries its own origine, while "r" has none and is
  // locked only because a row in encaissements names it in financeId.
  stocker("finances",
          json::array{json::object{{"id", "o"}, {"code", "FIN-0002"}, {"type", "Dépense"}, {"libelle", "Traitement"},
                                   {"montant", 500}, {"origine", "Santé SAN-0001"}},
                      json::object{{"id", "r"}, {"code", "FIN-0001"}, {"type", "Recette"}, {"libelle", "Encaissement"},
                                   {"montant", 4000}}});
  stocker("encaissements", json::array{json::object{{"id", "e"}, {"code", "REC-0001"}, {"venteId", "v"},
                                                    {"financeId", "r"}, {"montant", 4000}}});
  const std::string avant = texteStocke("finances");
  for (const char* id : {"o", "r"}) {
    // The submitted form is valid, so only the protection can explain the refusal.
    EXPECT_EQ(refus("finances.enregistrer", {{"id", id}, {"fiche", operation("Autre", 1)}}),
              "Écriture liée à un autre module : modification interdite");
    EXPECT_EQ(refus("finances.supprimer", {{"id", id}}), "Écriture liée à un autre module : suppression interdite");
    // The check before deletion returns the same sentence as data under refus instead of failing
    // the call.
    EXPECT_EQ(appeler("finances.controlerSuppression", {{"id", id}}).at("refus").as_string(),
              "Écriture liée à un autre module : suppression interdite");
  }
  EXPECT_EQ(texteStocke("finances"), avant);
  json::value vue = appeler("finances.page");
  EXPECT_TRUE(vue.at("lignes").at(0).at("protegee").as_bool());
  EXPECT_EQ(vue.at("lignes").at(0).at("detail").as_string(), "🔒 Santé SAN-0001");
  EXPECT_TRUE(vue.at("lignes").at(1).at("protegee").as_bool());
  // The padlock text comes from origine, so an entry locked through a receipt is flagged protegee
  // yet shows the ordinary detail.
  EXPECT_EQ(vue.at("lignes").at(1).at("detail").as_string(), "Sans observation");
}

TEST_F(Finances, CartesFiltreEtRecherche) {
  // Income is 150000, stored as text but still summed, and expenses are 200000 + 0, giving a
  // balance of -50000. Only "b" is protected.
  stocker("finances",
          json::array{json::object{{"id", "a"}, {"code", "FIN-0003"}, {"type", "Dépense"}, {"libelle", "Aliment"},
                                   {"montant", 200000}, {"modePaiement", "Mobile Money"}},
                      json::object{{"id", "b"}, {"code", "FIN-0002"}, {"type", "Recette"}, {"libelle", "Vente tilapia"},
                                   {"montant", "150000"}, {"origine", "Encaissement REC-0001"}},
                      json::object{{"id", "c"}, {"code", "FIN-0001"}, {"type", "Dépense"}, {"libelle", "Pompe"},
                                   {"montant", 0}, {"observations", "carburant"}}});
  json::value vue = appeler("finances.page");
  const json::array& cartes = vue.at("cartes").as_array();
  // Thousands are separated by a narrow no-break space; an ordinary space would not match.
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "150\u202f000 FCFA");
  EXPECT_EQ(cartes[1].at("valeur").as_string(), "200\u202f000 FCFA");
  EXPECT_EQ(cartes[2].at("valeur").as_string(), "-50\u202f000 FCFA");
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "3");
  EXPECT_EQ(cartes[3].at("legende").as_string(), "1 protégée(s)");

  // The filter key is statut, but here it is matched against the entry's type.
  json::value depenses = appeler("finances.page", {{"filtres", json::object{{"statut", "Dépense"}}}});
  EXPECT_EQ(depenses.at("total").as_int64(), 2);
  // Search ignores case and looks beyond the label: this finds the payment mode of "a", and the
  // next two find the origine of "b" and the observations of "c".
  json::value recherche = appeler("finances.page", {{"recherche", "MOBILE"}});
  ASSERT_EQ(recherche.at("total").as_int64(), 1);
  EXPECT_EQ(recherche.at("lignes").at(0).at("code").as_string(), "FIN-0003");
  EXPECT_EQ(appeler("finances.page", {{"recherche", "rec-0001"}}).at("total").as_int64(), 1);
  EXPECT_EQ(appeler("finances.page", {{"recherche", "carburant"}}).at("total").as_int64(), 1);
}

// Another module's entry goes into that module's commit: both tables or neither.
class AjouterEcriture : public AvecCommandes {
 protected:
  // Leaves out id, code and createdAt, which ajouterEcriture fills in.
  json::object depense() {
    return json::object{{"type", "Dépense"},          {"dateOperation", "2025-06-12"}, {"libelle", "Traitement"},
                        {"categorie", "Santé et traitements"}, {"montant", 1500}, {"modePaiement", "Espèces"},
                        {"observations", ""},         {"origine", "Santé SAN-0004"}};
  }
  // A commit that already holds the calling module's own write, to which the ledger's write is
  // added.
  std::vector<Ecriture> commitAvecAutreTable() {
    return {Ecriture::ajouter(std::string(cle("sante")), json::object{{"id", "s4"}, {"code", "SAN-0004"}})};
  }
};

TEST_F(AjouterEcriture, CodeDesChiffresFinauxEtEcritAvecLeRestant) {
  // Only the trailing digits count: FIN-12A3 gives 3 and FIN-0009 gives 9, so the next code is
  // FIN-0010. Joining all digits would give 123 and lead to FIN-0124.
  stocker("finances", json::array{json::object{{"id", "x"}, {"code", "FIN-12A3"}, {"montant", 1}},
                                  json::object{{"id", "y"}, {"code", "FIN-0009"}, {"montant", 1}}});
  std::vector<Ecriture> commit = commitAvecAutreTable();
  // This only adds to the commit; nothing reaches the store until validerEcritures.
  const json::object e = finances::ajouterEcriture(*store, commit, depense());
  EXPECT_EQ(e.at("code").as_string(), "FIN-0010");
  EXPECT_EQ(e.at("id").as_string().size(), 36u);
  EXPECT_EQ(e.at("createdAt").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_TRUE(store->validerEcritures(std::move(commit)).ok);
  json::array table = lireTable(texteStocke("finances"));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].at("origine").as_string(), "Santé SAN-0004");
  EXPECT_EQ(lireTable(texteStocke("sante")).size(), 1u);
}

TEST_F(AjouterEcriture, UneEcritureRefuseeNeLaisseNiLUnNiLAutre) {
  std::vector<Ecriture> commit = commitAvecAutreTable();
  finances::ajouterEcriture(*store, commit, depense());
  // One refused write must fail the whole commit, leaving both tables as they were.
  support->refuserEcriture(1);
  EXPECT_FALSE(store->validerEcritures(std::move(commit)).ok);
  support->accepterTout();
  EXPECT_EQ(texteStocke("finances"), "");
  EXPECT_EQ(texteStocke("sante"), "");
}

TEST_F(AjouterEcriture, UnGrandLivreIllisibleRefuseLOperation) {
  // Written as raw text to get past the table format. It is an ASSERT because without the damaged
  // text the test would run on an empty ledger.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("finances")), std::string("{pas une liste")}}));
  std::vector<Ecriture> commit;
  try {
    finances::ajouterEcriture(*store, commit, depense());
    // Reached only if no Refus was thrown.
    ADD_FAILURE() << "accepté";
  } catch (const Refus& r) {
    EXPECT_EQ(std::string(r.what()), noticeRegistreIllisible(cle("finances")));
  }
  // The refusal comes before anything is added, so the caller's commit is unchanged, and the
  // unreadable text is kept rather than replaced by a new table.
  EXPECT_TRUE(commit.empty());
  EXPECT_EQ(texteStocke("finances"), "{pas une liste");
}

}  // namespace
}  // namespace kemora::test
