// The production registers and their actions when the store refuses the write: the register's
// notice, every table as it was, the page as it was.
#include <gtest/gtest.h>

#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Arms the store to fail its first write, runs one register command, then compares what is stored
// and what the page answers with copies taken beforehand. Each case carries a command, its
// arguments and the exact notice expected; the part of the command before the dot also names the
// page to compare. The fixture adds batches, a water reading and a sampling to the farm set up by
// its base class. The order matters: copies first, then the refusal, the command, and normal
// writing again before the comparison.
struct CasEcriture {
  const char* nom;
  const char* commande;
  json::object args;
  const char* notice;
};

class EcritureProductionRefusee : public AvecFerme, public ::testing::WithParamInterface<CasEcriture> {
 protected:
  // The base must run first: the rows added here name f1, b1 and b3, which this method does not
  // store. The rows are chosen for the cases: l1 is in progress, so it can be transferred or
  // closed, while l2 is already ended and the sampling does not name it, so it serves the delete
  // case.
  void SetUp() override {
    AvecFerme::SetUp();
    stocker("lots", json::array{json::object{{"id", "l1"}, {"code", "LOT-0001"}, {"nom", "Cycle"}, {"espece", "Tilapia"},
                                             {"fermeId", "f1"}, {"bassinId", "b1"}, {"statut", "En cours"},
                                             {"dateEmpoissonnement", "2025-05-01"}, {"nombreInitial", 100},
                                             {"poidsMoyenInitial", 5}, {"poidsCible", 350}, {"transferts", json::array{}}},
                                json::object{{"id", "l2"}, {"code", "LOT-0002"}, {"nom", "Vide"}, {"fermeId", "f1"},
                                             {"bassinId", "b3"}, {"statut", "Perdu"}, {"dateFin", "2025-05-01"},
                                             {"dateEmpoissonnement", "2025-04-01"}, {"nombreInitial", 10}}});
    stocker("eau", json::array{json::object{{"id", "r1"}, {"code", "EAU-0001"}, {"bassinId", "b1"},
                                            {"date", "2025-06-10"}, {"heure", "06:00"}, {"oxygene", 5}}});
    stocker("echantillonnages", json::array{json::object{{"id", "e1"}, {"code", "ECH-0001"}, {"lotId", "l1"},
                                                         {"date", "2025-06-01"}, {"poidsMoyen", 20}}});
  }
  // Joins the raw text of five tables, not just the one the command targets, so a linked change
  // left behind in another of them also fails the comparison. A table read or written by a new
  // case belongs in this list.
  std::string tout() {
    std::string t;
    for (const char* table : {"lots", "eau", "echantillonnages", "structure", "bassins"}) t += texteStocke(table) + "\n";
    return t;
  }
};

TEST_P(EcritureProductionRefusee, SignaleeEtRienNeChange) {
  const auto& cas = GetParam();
  const std::string avant = tout();
  // Keeps what stands before the dot: "lots.transferer" gives "lots", hence "lots.page".
  const std::string page = std::string(cas.commande).substr(0, std::string(cas.commande).find('.')) + ".page";
  const std::string vueAvant = texteJson(appeler(page));
  // Armed only after the page has been read, so that the refusal falls on the command's own first
  // write.
  support->refuserEcriture(1);
  EXPECT_EQ(refus(cas.commande, cas.args), cas.notice);
  support->accepterTout();
  EXPECT_EQ(tout(), avant);
  EXPECT_EQ(texteJson(appeler(page)), vueAvant);
}

const char* const echec = "Erreur : impossible de sauvegarder.";

// A complete form shared by the create and modify cases; only the name and the pond vary. It must
// pass the register's checks, otherwise the notice would be about a field and not about saving.
json::object lot(std::string_view nom, std::string_view bassinId) {
  return json::object{{"nom", nom},        {"espece", "Tilapia"},   {"stade", "Grossissement"},
                      {"fermeId", "f1"},   {"bassinId", bassinId},  {"origine", "Achat"},
                      {"dateEmpoissonnement", "2025-05-01"}, {"nombreInitial", 100}, {"poidsMoyenInitial", 5},
                      {"poidsCible", 350}};
}

// The create cases send no id, the modify cases add one. Pond b2, used for the new batch and the
// transfer, holds neither l1 nor l2. The last argument turns nom into the test's suffix, so each
// nom must be unique and made of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Registres, EcritureProductionRefusee,
    ::testing::Values(
        CasEcriture{"creerLot", "lots.enregistrer", {{"fiche", lot("Nouveau", "b2")}}, echec},
        CasEcriture{"modifierLot", "lots.enregistrer",
                    {{"id", "l1"}, {"fiche", lot("Cycle bis", "b1")}}, echec},
        CasEcriture{"supprimerLot", "lots.supprimer", {{"id", "l2"}}, echec},
        CasEcriture{"transfererLot", "lots.transferer", {{"id", "l1"}, {"versBassinId", "b2"}, {"date", "2025-06-12"}},
                    echec},
        CasEcriture{"cloturerLot", "lots.cloturer", {{"id", "l1"}, {"issue", "Perdu"}, {"date", "2025-06-12"}}, echec},
        CasEcriture{"creerReleve", "eau.enregistrer",
                    {{"fiche", json::object{{"bassinId", "b1"}, {"date", "2025-06-14"}, {"heure", "06:30"},
                                            {"oxygene", "4"}}}},
                    echec},
        CasEcriture{"supprimerReleve", "eau.supprimer", {{"id", "r1"}}, echec},
        CasEcriture{"creerEchantillonnage", "echantillonnages.enregistrer",
                    {{"fiche", json::object{{"lotId", "l1"}, {"date", "2025-06-14"}, {"nbPeses", 30},
                                            {"poidsTotal", 900}}}},
                    echec},
        CasEcriture{"supprimerEchantillonnage", "echantillonnages.supprimer", {{"id", "e1"}}, echec}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace kemora::test
