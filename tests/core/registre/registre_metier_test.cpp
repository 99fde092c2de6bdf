// The shared steps of the register commands: a refused write is reported with the register's
// notice and changes nothing, neither the stored text nor what the page shows next.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Runs register commands against a store that refuses their first write, and checks the notice,
// the number of writes tried, the stored table and the page. Each case names its table, which is
// also the prefix of the page command. The fixture stores a small linked set of farmers, farms,
// ponds, finances, breeders and spawnings, with rows fit for each action. A last, separate test
// checks that four registers provide the same four commands.
struct CasEcriture {
  const char* nom;
  const char* commande;
  const char* table;
  json::object args;
  const char* notice;
};

class EcritureRefusee : public AvecCommandes, public ::testing::WithParamInterface<CasEcriture> {
 protected:
  // The links between rows decide which case may use which row. Farm f1 names p1, so the farmer
  // deleted is p2; both breeders belong to f2, so the farm deleted is f1; spawning r1 names g2, so
  // the breeder deleted is g1. Likewise g1 is active and can leave, while g2 has already left and
  // can be reinstated. Adding a link here can make a delete case fail for a reason other than the
  // store.
  void SetUp() override {
    stocker("pisciculteurs", json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"prenom", "Aïssa"},
                                                      {"nom", "Maïga"}},
                                         json::object{{"id", "p2"}, {"code", "PIS-0002"}, {"prenom", "Moussa"},
                                                      {"nom", "Issa"}}});
    stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Say"},
                                               {"pisciculteurId", "p1"}, {"superficie", 1}},
                                  json::object{{"id", "f2"}, {"code", "FRM-0002"}, {"nom", "Kollo"}}});
    stocker("bassins", json::array{json::object{{"id", "b1"}, {"code", "BAS-0001"}, {"nom", "Étang 1"},
                                                {"type", "Étang en terre"}, {"surface", 100}, {"profondeur", 1},
                                                {"densiteMax", 2}, {"assecMinJours", 15}, {"statut", "Actif"}}});
    stocker("finances", json::array{json::object{{"id", "o1"}, {"code", "FIN-0001"}, {"type", "Dépense"},
                                                 {"dateOperation", "2025-06-01"}, {"libelle", "Pompe"},
                                                 {"categorie", "Autre"}, {"montant", 900}, {"modePaiement", "Espèces"}}});
    stocker("geniteurs", json::array{json::object{{"id", "g1"}, {"code", "GEN-0001"}, {"identifiant", "CL-F-1"},
                                                  {"espece", "Clarias"}, {"sexe", "Femelle"}, {"fermeId", "f2"},
                                                  {"statut", "Actif"}},
                                     json::object{{"id", "g2"}, {"code", "GEN-0002"}, {"identifiant", "CL-M-2"},
                                                  {"espece", "Clarias"}, {"sexe", "Mâle"}, {"fermeId", "f2"},
                                                  {"statut", "Réformé"}, {"dateSortie", "2025-01-01"}}});
    stocker("reproduction", json::array{json::object{{"id", "r1"}, {"code", "PON-0001"}, {"femelleId", "g2"},
                                                     {"datePonte", "2025-06-01"}, {"issue", "En attente"},
                                                     {"nbOeufs", 100}, {"lotId", ""}}});
  }
};

TEST_P(EcritureRefusee, SignaleeEtRienNeChange) {
  const auto& cas = GetParam();
  // Only the case's own table is compared, as stored text; a change to another table would not be
  // seen here.
  const std::string avant = texteStocke(cas.table);
  // Read while writes still succeed, as the reference for the last check: "fermes" gives
  // "fermes.page".
  const std::string vueAvant = texteJson(appeler(std::string(cas.table) + ".page"));
  support->refuserEcriture(1);
  EXPECT_EQ(refus(cas.commande, cas.args), cas.notice);
  // One attempt exactly. Zero would mean that the command was refused by its own checks before
  // reaching the store, two that it went on or tried again after the failure.
  EXPECT_EQ(support->ecrituresTentees(), 1);
  support->accepterTout();
  EXPECT_EQ(texteStocke(cas.table), avant);
  // Asking the page again catches a refused change that stayed in memory even though the stored
  // text is intact.
  EXPECT_EQ(texteJson(appeler(std::string(cas.table) + ".page")), vueAvant);
}

const char* const echec = "Erreur : impossible de sauvegarder.";
// The longer notice is expected from the breeders as well as the ponds; the other registers tested
// here use the shorter one. The comparison is exact, down to the typographic apostrophe.
const char* const echecBassin = "Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées.";

// Each case must be valid enough to reach the store, since a form refused earlier would give
// another notice and no attempted write. That is why the forms can be short but not arbitrary: a
// modification may send a single field, as modifierGeniteur does with poids, and creerFerme may
// reuse the name Kollo that f2 already has. A case with an id acts on a row stored by the fixture;
// one without creates a record. The nom becomes the test's suffix, so it must be unique and free
// of spaces, accents and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Registres, EcritureRefusee,
    ::testing::Values(
        CasEcriture{"creerPisciculteur", "pisciculteurs.enregistrer", "pisciculteurs",
                    {{"fiche", json::object{{"prenom", "Zara"}, {"nom", "Ali"}}}}, echec},
        CasEcriture{"modifierPisciculteur", "pisciculteurs.enregistrer", "pisciculteurs",
                    {{"id", "p1"}, {"fiche", json::object{{"prenom", "Zara"}, {"nom", "Ali"}}}}, echec},
        CasEcriture{"supprimerPisciculteur", "pisciculteurs.supprimer", "pisciculteurs", {{"id", "p2"}}, echec},
        CasEcriture{"creerFerme", "fermes.enregistrer", "fermes",
                    {{"fiche", json::object{{"nom", "Kollo"}, {"pisciculteurId", "p1"}, {"superficie", 2}}}}, echec},
        CasEcriture{"modifierFerme", "fermes.enregistrer", "fermes",
                    {{"id", "f1"}, {"fiche", json::object{{"nom", "Kollo"}}}}, echec},
        CasEcriture{"supprimerFerme", "fermes.supprimer", "fermes", {{"id", "f1"}}, echec},
        CasEcriture{"creerBassin", "bassins.enregistrer", "bassins",
                    {{"fiche", json::object{{"nom", "Cage 2"}, {"surface", 10}, {"profondeur", 2}}}}, echecBassin},
        CasEcriture{"modifierBassin", "bassins.enregistrer", "bassins",
                    {{"id", "b1"}, {"fiche", json::object{{"nom", "Étang 1 bis"}, {"surface", 120}}}}, echecBassin},
        CasEcriture{"supprimerBassin", "bassins.supprimer", "bassins", {{"id", "b1"}}, echecBassin},
        CasEcriture{"creerOperation", "finances.enregistrer", "finances",
                    {{"fiche", json::object{{"libelle", "Carburant"}, {"montant", 2500}}}}, echec},
        CasEcriture{"modifierOperation", "finances.enregistrer", "finances",
                    {{"id", "o1"}, {"fiche", json::object{{"libelle", "Pompe"}, {"montant", 1000}}}}, echec},
        CasEcriture{"supprimerOperation", "finances.supprimer", "finances", {{"id", "o1"}}, echec},
        CasEcriture{"creerGeniteur", "geniteurs.enregistrer", "geniteurs",
                    {{"fiche", json::object{{"identifiant", "CL-F-3"}, {"fermeId", "f2"}}}}, echecBassin},
        CasEcriture{"modifierGeniteur", "geniteurs.enregistrer", "geniteurs",
                    {{"id", "g1"}, {"fiche", json::object{{"poids", 1500}}}}, echecBassin},
        CasEcriture{"supprimerGeniteur", "geniteurs.supprimer", "geniteurs", {{"id", "g1"}}, echecBassin},
        CasEcriture{"sortieGeniteur", "geniteurs.sortie", "geniteurs",
                    {{"id", "g1"}, {"statut", "Mort"}, {"dateSortie", "2025-06-01"}}, echecBassin},
        CasEcriture{"reintegrerGeniteur", "geniteurs.reintegrer", "geniteurs", {{"id", "g2"}}, echecBassin},
        CasEcriture{"eclosion", "reproduction.eclosion", "reproduction",
                    {{"id", "r1"}, {"dateEclosion", "2025-06-02"}, {"issue", "Échec"}}, echec},
        CasEcriture{"supprimerPonte", "reproduction.supprimer", "reproduction", {{"id", "r1"}}, echec}),
    [](const auto& info) { return std::string(info.param.nom); });

// Only the names are checked, so neither a store nor stored rows are needed. Each page is joined
// to each action, for example "bassins" and ".supprimer", which makes sixteen names; a failure
// prints the one that is absent.
TEST(RegistreMetier, ChaqueRegistreAjouteSesQuatreCommandes) {
  Registre registre;
  enregistrerCommandes(registre);
  for (const char* page : {"pisciculteurs", "fermes", "bassins", "geniteurs"})
    for (const char* action : {".page", ".enregistrer", ".supprimer", ".controlerSuppression"})
      EXPECT_TRUE(registre.connait(std::string(page) + action)) << page << action;
}

}  // namespace
}  // namespace kemora::test
