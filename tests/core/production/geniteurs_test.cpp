// The broodstock register: the form's checks in order, history that freezes species and sex
// and forbids deletion, exit and reinstatement, the page's figures and filters, the sheet, and
// the ponds that hold living broodstock.
#include <gtest/gtest.h>

#include "core/production/figures/geniteur.hpp"
#include "core/production/geniteurs/geniteurs.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// A form that passes every check as it stands, so a test can spoil one field and know which check
// answered. The entry date follows the birth date, and the empty pond is allowed. It carries no
// status, which the register sets itself.
json::object animal(std::string_view identifiant, std::string_view sexe = "Femelle") {
  return json::object{{"identifiant", identifiant}, {"nom", ""},         {"espece", "Clarias"},
                      {"souche", ""},              {"sexe", sexe},      {"dateNaissance", "2023-06-13"},
                      {"poids", 1200},             {"fermeId", "f1"},   {"bassinId", ""},
                      {"origine", "Acheté"},       {"dateEntree", "2024-01-10"}};
}

// Shared starting data: two farms, three ponds tried with the first farm, one of them inactive, a
// fourth pond in the second farm, and one dead animal. That animal already holds code GEN-0001 and
// one row of the register, which explains the GEN-0002 and the row counts expected below.
class Geniteurs : public AvecFerme {
 protected:
  void SetUp() override {
    AvecFerme::SetUp();
    stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Ferme de Say"}},
                                  json::object{{"id", "f2"}, {"code", "FRM-0002"}, {"nom", "Ferme de Kollo"}}});
    // The helper's pond is moved to the second farm, so that a form naming f1 can disagree with
    // its pond.
    json::object autreFerme = bassin("b4", "Étang Kollo");
    autreFerme["fermeId"] = "f2";
    stocker("bassins", json::array{bassin("b1", "Étang A"), bassin("b2", "Étang B"), bassin("b3", "Bac C", "Inactif"),
                                   autreFerme});
    // An animal that left keeps its mark.
    stocker("geniteurs", json::array{json::object{{"id", "g0"}, {"code", "GEN-0001"}, {"identifiant", "CL-F-012"},
                                                  {"espece", "Clarias"}, {"sexe", "Femelle"}, {"fermeId", "f1"},
                                                  {"statut", "Mort"}, {"dateSortie", "2025-01-02"}}});
  }
  // Returns a copy, since the table read here lasts only for the loop. An absent identifier marks
  // the test as failed and gives an empty object, on which a later field access throws.
  json::object geniteur(std::string_view id) {
    for (const auto& v : tableStockee("geniteurs"))
      if (v.at("id").as_string() == id) return v.as_object();
    ADD_FAILURE() << "géniteur absent " << id;
    return {};
  }
};

// The field named here is both the one overwritten in the form and the one the refusal must point
// to.
struct CasFormulaire {
  const char* nom;
  const char* champ;
  json::value valeur;
  const char* notice;
};

// The fixture already derives from a plain test class, so the parameter comes in through the
// interface rather than through TestWithParam.
class FormulaireGeniteur : public Geniteurs, public ::testing::WithParamInterface<CasFormulaire> {};

TEST_P(FormulaireGeniteur, PremierControleEnEchecEtRienNEstEcrit) {
  const auto& cas = GetParam();
  json::object fiche = animal("CL-F-020");
  fiche[cas.champ] = cas.valeur;
  // The stored text is kept whole, so even a reordering or a touched date in the table would show
  // after the refusal.
  const std::string avant = texteStocke("geniteurs");
  json::object r = soumettre("geniteurs.enregistrer", {{"fiche", fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(r.at("champ").as_string(), cas.champ);
  EXPECT_EQ(texteStocke("geniteurs"), avant);
}

// Marks are compared trimmed and in any case: "  cl-f-012 " collides with CL-F-012, even though
// that animal is dead. The order of checks matters too: a birth on 2025-06-15 also falls after the
// entry of 2024-01-10, yet the notice is the one about the future. Entry on 2023-06-12 is one day
// before the birth.
INSTANTIATE_TEST_SUITE_P(
    Controles, FormulaireGeniteur,
    ::testing::Values(
        CasFormulaire{"identifiantVide", "identifiant", "   ", "L’identifiant (marque, étiquette ou puce) est obligatoire."},
        CasFormulaire{"identifiantDUnAnimalSorti", "identifiant", "  cl-f-012 ",
                      "Cet identifiant est déjà attribué à un autre géniteur."},
        CasFormulaire{"identifiantAccentsMajuscules", "identifiant", "CL-F-012",
                      "Cet identifiant est déjà attribué à un autre géniteur."},
        CasFormulaire{"sansFerme", "fermeId", "", "Rattachez le géniteur à une ferme."},
        CasFormulaire{"fermeInconnue", "fermeId", "f9", "Rattachez le géniteur à une ferme."},
        CasFormulaire{"poidsNegatif", "poids", -1, "Poids invalide."},
        CasFormulaire{"poidsIllisible", "poids", "12kg", "Poids invalide."},
        CasFormulaire{"naissanceFuture", "dateNaissance", "2025-06-15",
                      "La date de naissance ne peut pas être dans le futur."},
        CasFormulaire{"entreeFuture", "dateEntree", "2025-06-15", "La date d’entrée ne peut pas être dans le futur."},
        CasFormulaire{"entreeAvantNaissance", "dateEntree", "2023-06-12",
                      "La date d’entrée doit suivre la date de naissance."},
        CasFormulaire{"bassinInactif", "bassinId", "b3", "Le bassin choisi doit être actif."},
        CasFormulaire{"bassinInconnu", "bassinId", "b9", "Le bassin choisi doit être actif."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Geniteurs, CreationActiveEnTeteEtLaFermeSuitLeBassin) {
  json::object fiche = animal("  CL-F-020  ");
  fiche["bassinId"] = "b4";  // a pond of Kollo while the form says Say
  fiche["nom"] = " Grande ";
  json::object r = soumettre("geniteurs.enregistrer", {{"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Géniteur GEN-0002 enregistré.");
  // New records go to the head of the table, so index 0 is the animal just created and g0 moves to
  // index 1.
  const json::object g = tableStockee("geniteurs").at(0).as_object();
  EXPECT_EQ(g.at("identifiant").as_string(), "CL-F-020");
  EXPECT_EQ(g.at("nom").as_string(), "Grande");
  // The pond decides: b4 belongs to f2, which replaces the f1 sent by the form.
  EXPECT_EQ(g.at("fermeId").as_string(), "f2");
  EXPECT_EQ(g.at("statut").as_string(), "Actif");
  EXPECT_EQ(g.at("dateSortie").as_string(), "");
  EXPECT_EQ(g.at("createdAt"), g.at("updatedAt"));
  // The label joins mark and name, falls back on the code when the mark is empty, and has a fixed
  // text for a null animal.
  EXPECT_EQ(libelleGeniteur(&g), "CL-F-020 · Grande");
  EXPECT_EQ(libelleGeniteur(nullptr), "Géniteur non retrouvé");
  const json::object sansIdentifiant{{"code", "GEN-0009"}, {"identifiant", ""}};
  EXPECT_EQ(libelleGeniteur(&sansIdentifiant), "GEN-0009");
}

TEST_F(Geniteurs, HistoriqueFigeEspeceEtSexeMaisPasLeReste) {
  const std::string id = creer("geniteurs", animal("CL-F-020"));
  // One spawning that names the animal as female is enough to count as history.
  stocker("reproduction", json::array{json::object{{"id", "p1"}, {"code", "PON-0001"}, {"femelleId", id}}});
  json::object fiche = animal("CL-F-020", "Mâle");
  json::object r = soumettre("geniteurs.enregistrer", {{"id", id}, {"fiche", fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), "Géniteur avec historique : espèce et sexe non modifiables.");
  // The sex is put back first, so that the species alone causes this second refusal.
  fiche = animal("CL-F-020");
  fiche["espece"] = "Tilapia";
  EXPECT_FALSE(soumettre("geniteurs.enregistrer", {{"id", id}, {"fiche", fiche}}).at("ok").as_bool());

  // Species and sex are sent unchanged, which the freeze accepts; weight and pond remain editable.
  fiche = animal("CL-F-020");
  fiche["poids"] = 1500;
  fiche["bassinId"] = "b2";
  r = soumettre("geniteurs.enregistrer", {{"id", id}, {"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Fiche géniteur modifiée.");
  EXPECT_EQ(geniteur(id).at("poids").to_number<double>(), 1500);
  // The form sends no status, so the stored one has to survive the edit.
  EXPECT_EQ(geniteur(id).at("statut").as_string(), "Actif");
}

TEST_F(Geniteurs, UnBassinDevenuInactifNEmpechePasDeModifierLaFiche) {
  json::object fiche = animal("CL-F-020");
  fiche["bassinId"] = "b2";
  const std::string id = creer("geniteurs", fiche);
  json::array bassins = tableStockee("bassins");
  // Index 1 is b2, the pond the animal is already in.
  bassins[1].as_object()["statut"] = "Inactif";  // set so in the store, as an older version allowed
  stocker("bassins", bassins);
  fiche["poids"] = 1300;
  EXPECT_TRUE(soumettre("geniteurs.enregistrer", {{"id", id}, {"fiche", fiche}}).at("ok").as_bool());
  // The tolerance covers only the pond already recorded: moving to b3, another inactive one, is
  // still refused.
  fiche["bassinId"] = "b3";
  EXPECT_EQ(soumettre("geniteurs.enregistrer", {{"id", id}, {"fiche", fiche}}).at("notice").as_string(),
            "Le bassin choisi doit être actif.");
}

TEST_F(Geniteurs, SortieEtReintegration) {
  const std::string id = creer("geniteurs", animal("CL-F-020"));
  // The entry date is 2024-01-10, so an exit the day before is too early; the next call tries the
  // other bound, a date in the future.
  json::object r = soumettre("geniteurs.sortie", {{"id", id}, {"statut", "Réformé"}, {"dateSortie", "2024-01-09"}});
  EXPECT_EQ(r.at("notice").as_string(), "Date de sortie invalide.");
  EXPECT_EQ(soumettre("geniteurs.sortie", {{"id", id}, {"statut", "Réformé"}, {"dateSortie", "2025-06-15"}})
                .at("notice")
                .as_string(),
            "Date de sortie invalide.");
  // Neither refusal may have changed the animal, otherwise the valid exit that follows would be
  // rejected as a second one.
  EXPECT_EQ(geniteur(id).at("statut").as_string(), "Actif");
  r = soumettre("geniteurs.sortie",
                {{"id", id}, {"statut", "Vendu"}, {"dateSortie", "2025-06-01"}, {"motifSortie", " à Kollo "}});
  EXPECT_EQ(r.at("notice").as_string(), "Sortie enregistrée : CL-F-020 (Vendu).");
  EXPECT_EQ(geniteur(id).at("motifSortie").as_string(), "à Kollo");
  // A second exit is refused outright rather than through a form answer, hence the other helper.
  EXPECT_EQ(refus("geniteurs.sortie", {{"id", id}, {"statut", "Mort"}, {"dateSortie", "2025-06-02"}}),
            "Ce géniteur est déjà sorti du registre.");
  EXPECT_EQ(soumettre("geniteurs.reintegrer", {{"id", id}}).at("notice").as_string(), "Géniteur réintégré.");
  const json::object g = geniteur(id);
  // Reinstatement must also clear the exit date and reason, not just restore the status.
  EXPECT_EQ(g.at("statut").as_string(), "Actif");
  EXPECT_EQ(g.at("dateSortie").as_string(), "");
  EXPECT_EQ(g.at("motifSortie").as_string(), "");
}

TEST_F(Geniteurs, SortieSansDateDEntreeAcceptee) {
  json::object fiche = animal("CL-F-020");
  // Without an entry date the exit has no lower bound: 2001-01-01 is accepted although the birth
  // date is 2023-06-13.
  fiche["dateEntree"] = "";
  const std::string id = creer("geniteurs", fiche);
  EXPECT_TRUE(soumettre("geniteurs.sortie", {{"id", id}, {"statut", "Perdu"}, {"dateSortie", "2001-01-01"}})
                  .at("ok")
                  .as_bool());
}

TEST_F(Geniteurs, SuppressionRefuseeAvecSonHistorique) {
  const std::string id = creer("geniteurs", animal("CL-F-020"));
  // Both rows carry the animal's identifier, but only the one whose target is a broodstock animal
  // counts. With the spawning below, where it is the male, that makes the 2 of the notice.
  stocker("sante", json::array{json::object{{"id", "s1"}, {"cible", "Géniteur"}, {"geniteurId", id}},
                               json::object{{"id", "s2"}, {"cible", "Lot"}, {"geniteurId", id}}});
  stocker("reproduction", json::array{json::object{{"id", "p1"}, {"maleId", id}}});
  const std::string notice =
      "Suppression refusée : 2 enregistrement(s) liés (santé, reproductions). Déclarez plutôt une sortie.";
  // The check made beforehand and the deletion itself must give the same refusal, so the deletion
  // cannot rely on the check having been called.
  EXPECT_EQ(appeler("geniteurs.controlerSuppression", {{"id", id}}).at("refus").as_string(), notice);
  EXPECT_EQ(refus("geniteurs.supprimer", {{"id", id}}), notice);
  stocker("sante", json::array());
  stocker("reproduction", json::array());
  EXPECT_EQ(appeler("geniteurs.supprimer", {{"id", id}}).at("notice").as_string(), "Fiche supprimée.");
  // Only g0 is left.
  EXPECT_EQ(tableStockee("geniteurs").size(), 1u);
}

TEST_F(Geniteurs, CartesFiltresEtFiche) {
  json::object femelle = animal("CL-F-020");
  femelle["nom"] = "Grande";
  femelle["dateNaissance"] = "2023-06-14";  // 731 days before today
  femelle["bassinId"] = "b2";
  const std::string f = creer("geniteurs", femelle);
  json::object male = animal("CL-M-003", "Mâle");
  male["espece"] = "Tilapia";
  // Without a birth date, the age has to be shown as a dash.
  male["dateNaissance"] = "";
  const std::string m = creer("geniteurs", male);
  // One spawning links both animals, so it counts once for each of them and each is the other's
  // partner on the sheet.
  stocker("reproduction",
          json::array{json::object{{"id", "p1"}, {"femelleId", f}, {"maleId", m}, {"datePonte", "2025-06-04"},
                                   {"nbOeufs", 1000}, {"nbLarves", 600}, {"nbAlevins", 450}, {"issue", "Éclosion réussie"},
                                   {"methode", "Ponte naturelle en bassin"}}});
  stocker("sante", json::array{json::object{{"id", "s1"}, {"cible", "Géniteur"}, {"geniteurId", f}, {"date", "2025-06-01"},
                                            {"type", "Traitement"}, {"statut", "Planifié"}, {"produit", "Sel"}}});

  // Kept in a variable because the cards are read through a reference into it.
  json::value vue = appeler("geniteurs.page");
  const json::array& cartes = vue.at("cartes").as_array();
  // The first card counts the two active animals; g0 is left out and appears only in the legend of
  // the fourth card, beside the 450 fry.
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "2");
  EXPECT_EQ(cartes[0].at("legende").as_string(), "2 espèce(s)");
  EXPECT_EQ(cartes[1].at("valeur").as_string(), "1");
  EXPECT_EQ(cartes[2].at("valeur").as_string(), "1");
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "450");
  EXPECT_EQ(cartes[3].at("legende").as_string(), "1 géniteur(s) sorti(s)");
  EXPECT_EQ(appeler("geniteurs.page", {{"filtres", json::object{{"statut", "Actifs"}}}}).at("total").as_int64(), 2);
  EXPECT_EQ(appeler("geniteurs.page", {{"filtres", json::object{{"statut", "Sortis"}}}}).at("total").as_int64(), 1);
  EXPECT_EQ(appeler("geniteurs.page", {{"filtres", json::object{{"espece", "Tilapia"}}}}).at("total").as_int64(), 1);
  // The search also looks at the pond's name, in any case: only the female is in "Étang B".
  EXPECT_EQ(appeler("geniteurs.page", {{"recherche", "étang b"}}).at("total").as_int64(), 1);
  const json::value& ligne = vue.at("lignes").at(0);  // table order: newest first
  EXPECT_EQ(ligne.at("identifiant").as_string(), "CL-M-003");
  EXPECT_EQ(ligne.at("age").as_string(), "—");
  EXPECT_EQ(ligne.at("reproductions").as_string(), "1");
  // 731 days is two full years, as 2024 has 366 days.
  EXPECT_EQ(vue.at("lignes").at(1).at("age").as_string(), "2 ans");
  EXPECT_EQ(vue.at("lignes").at(1).at("symbole").as_string(), "♀");

  json::value fiche = appeler("geniteurs.fiche", {{"id", f}});
  EXPECT_EQ(fiche.at("titre").as_string(), "♀ CL-F-020 · Grande");
  // The spawning of 2025-06-04 is ten days before the tests' current day, 2025-06-14.
  EXPECT_EQ(fiche.at("cartes").at(3).at("legende").as_string(), "dernière il y a 10 j");
  EXPECT_EQ(fiche.at("reproductions").at(0).at("partenaire").as_string(), "CL-M-003");
  EXPECT_EQ(fiche.at("reproductions").at(0).at("larvesAlevins").as_string(), "600 / 450");
  // Thousands are split by a narrow no-break space, so an ordinary space would not match. The
  // escape takes exactly four hexadecimal digits, which keeps the three zeros after it as text.
  EXPECT_EQ(fiche.at("productivite").at(0).as_string(), "Œufs estimés : 1\u202f000");
  EXPECT_EQ(fiche.at("sante").at(0).at("type").as_string(), "Traitement (planifié)");
  EXPECT_EQ(fiche.at("identification").at(2).as_string(), "Ferme : Ferme de Say · bassin : Étang B");
  // The date is shown day first, and the missing reason gets its own wording. This stored animal
  // has few fields, so the sheet must also cope with absent ones.
  EXPECT_EQ(appeler("geniteurs.fiche", {{"id", "g0"}}).at("productivite").at(3).as_string(),
            "Statut : Mort le 02/01/2025 (sans motif)");
}

// Ponds: living broodstock is counted on deletion and keeps the pond active.
TEST_F(Geniteurs, UnBassinAvecDesGeniteursActifs) {
  // Two animals are put in b2 and one of them then leaves, so the count of 1 in the notices proves
  // that only living broodstock holds the pond.
  json::object fiche = animal("CL-F-020");
  fiche["bassinId"] = "b2";
  creer("geniteurs", fiche);
  json::object sorti = animal("CL-F-021");
  sorti["bassinId"] = "b2";
  const std::string id = creer("geniteurs", sorti);
  appeler("geniteurs.sortie", {{"id", id}, {"statut", "Mort"}, {"dateSortie", "2025-06-01"}});
  const std::string notice = "Suppression refusée : 0 lot(s), 1 géniteur(s) actif(s) et 0 relevé(s) d’eau liés.";
  // As for the animals, the prior check and the deletion must refuse with the same words.
  EXPECT_EQ(appeler("bassins.controlerSuppression", {{"id", "b2"}}).at("refus").as_string(), notice);
  EXPECT_EQ(refus("bassins.supprimer", {{"id", "b2"}}), notice);

  // The stored record is sent back with only its status changed, so no other field can cause the
  // refusal.
  json::object b2 = tableStockee("bassins").at(1).as_object();
  b2["statut"] = "Inactif";
  json::object r = soumettre("bassins.enregistrer", {{"id", "b2"}, {"fiche", b2}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(),
            "Bassin occupé par 1 géniteur(s) actif(s) : changez-les de bassin ou déclarez leur sortie d’abord "
            "(module Géniteurs).");
  EXPECT_EQ(tableStockee("bassins").at(1).at("statut").as_string(), "Actif");
  // Being occupied blocks deactivation only: with the status active again, the pond can still be
  // renamed.
  b2["statut"] = "Actif";
  b2["nom"] = "Étang B2";
  EXPECT_TRUE(soumettre("bassins.enregistrer", {{"id", "b2"}, {"fiche", b2}}).at("ok").as_bool());
}

}  // namespace
}  // namespace kemora::test
