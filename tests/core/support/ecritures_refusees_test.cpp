// Every write of the support pages refused by the medium: reported with the page's own notice,
// and neither the stored table nor the page's view changes.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// One command whose write will be refused: nom becomes the test's name, table is the stored table
// to compare, and notice is the exact message expected. The part of commande before the dot must
// be the name of a page, because the test builds the page command from it.
struct CasEcriture {
  const char* nom;
  const char* commande;
  const char* table;
  json::object args;
  const char* notice;
};

// The base class already supplies the test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second copy of Test.
class EcritureSoutienRefusee : public AvecCommandes, public ::testing::WithParamInterface<CasEcriture> {
 protected:
  // Gives each of the nine tables one row, so that edits and deletions have a target and the
  // comparison afterwards isn't between empty tables.
  void SetUp() override {
    stocker("equipements", json::array{json::object{{"code", "EQP-0001"}, {"nom", "Motopompe"}, {"categorie", "Pompage"},
                                                    {"etat", "Disponible"}, {"affectation", ""}}});
    // Refers to the equipment stored just above, so the two codes must stay in step.
    stocker("maintenances", json::array{json::object{{"code", "MNT-0001"}, {"equipementCode", "EQP-0001"}, {"date", "2025-06-01"},
                                                     {"description", "Vidange"}, {"statut", "Prévue"}}});
    // The personnel number is also used by the attendance row below and by the case that creates
    // an attendance, so change them together.
    stocker("personnel", json::array{json::object{{"matricule", "MAT-001"}, {"nom", "Aïssa"}, {"fonction", "Gardien"}}});
    // This row is keyed by code, yet the deletion case passes the same value as id.
    stocker("presences", json::array{json::object{{"code", "c1"}, {"matricule", "MAT-001"}, {"date", "2025-06-01"}, {"statut", "Présent"}}});
    stocker("formations", json::array{json::object{{"id", "f1"}, {"theme", "Eau"}, {"formateur", "Issa"}, {"lieu", "Say"},
                                                   {"dateDebut", "2025-06-01"}, {"dateFin", "2025-06-02"}, {"statut", "Planifiée"}}});
    stocker("qualite", json::array{json::object{{"id", "q1"}, {"date", "2025-06-01"}, {"produitLot", "Tilapia"}, {"resultat", "Conforme"}}});
    stocker("logistique", json::array{json::object{{"id", "l1"}, {"date", "2025-06-01"}, {"reference", "BL-1"}, {"produit", "Alevins"},
                                                   {"destination", "Niamey"}, {"statut", "Planifiée"}}});
    stocker("transformation", json::array{json::object{{"id", "t1"}, {"date", "2025-06-01"}, {"reference", "TR-1"}, {"matiere", "Clarias"},
                                                       {"produitFini", "Fumé"}, {"unite", "kg"}, {"statut", "Planifiée"}}});
    stocker("utilisateurs", json::array{json::object{{"id", "u1"}, {"nom", "Issa"}, {"prenom", "Moussa"}, {"identifiant", "m.issa"},
                                                     {"role", "Comptable"}, {"statut", "Actif"}}});
  }
};

// Takes the table and the page as they were, has one write refused, then checks that both are the
// same afterwards. A stored table left intact isn't enough, since the page could still show a
// change that was never saved.
TEST_P(EcritureSoutienRefusee, SignaleeEtRienNeChange) {
  const auto& cas = GetParam();
  // Takes the part before the dot: "qualite.supprimer" gives "qualite", whose view is then read
  // with "qualite.page".
  const std::string page = std::string(cas.commande).substr(0, std::string(cas.commande).find('.'));
  // Compares the raw stored text, so even a rewrite with the same rows in another form would be
  // noticed.
  const std::string avant = texteStocke(cas.table);
  const std::string vueAvant = texteJson(appeler(page + ".page"));
  // The refusal is set only after both reference copies are taken and just before the command, so
  // that the command's own write is the one it meets.
  support->refuserEcriture(1);
  // The exact notice also proves that the arguments passed the checks: a rejected form would be
  // reported with another message and would never reach the write.
  EXPECT_EQ(refus(cas.commande, cas.args), cas.notice);
  // Lifts the refusal before reading again, so the second view is taken under the same conditions
  // as the first.
  support->accepterTout();
  EXPECT_EQ(texteStocke(cas.table), avant);
  EXPECT_EQ(texteJson(appeler(page + ".page")), vueAvant);
}

// A case with an id and a partial fiche edits the stored row, while one without an id creates a
// row. Ids must match the rows prepared in SetUp: the code for equipment and maintenance, the
// personnel number for employees, the id elsewhere apart from attendance. New rows use values that
// differ from the stored ones, such as MAT-002 or the attendance of 2 June, so the refused write
// is the only obstacle. Wording differs between pages, and on some between saving and deleting, so
// each case carries its own notice. The names form test names, so they must be unique and use only
// unaccented letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Registres, EcritureSoutienRefusee,
    ::testing::Values(
        CasEcriture{"creerEquipement", "equipements.enregistrer", "equipements",
                    {{"fiche", json::object{{"nom", "Filet"}, {"categorie", "Pêche"}}}}, "Erreur d'enregistrement."},
        CasEcriture{"modifierEquipement", "equipements.enregistrer", "equipements",
                    {{"id", "EQP-0001"}, {"fiche", json::object{{"etat", "En panne"}}}}, "Erreur d'enregistrement."},
        CasEcriture{"planifierMaintenance", "maintenances.enregistrer", "maintenances",
                    {{"fiche", json::object{{"equipementCode", "EQP-0001"}, {"date", "2025-06-20"}, {"description", "Joint"}}}},
                    "Erreur d'enregistrement de la maintenance."},
        CasEcriture{"avancerMaintenance", "maintenances.avancer", "maintenances", {{"id", "MNT-0001"}, {"statut", "Terminée"}},
                    "Erreur d'enregistrement de la maintenance."},
        CasEcriture{"creerEmploye", "personnel.enregistrer", "personnel",
                    {{"fiche", json::object{{"matricule", "MAT-002"}, {"nom", "Moussa"}, {"fonction", "Pêcheur"}}}},
                    "Enregistrement impossible. Vérifiez l'espace de stockage disponible."},
        CasEcriture{"modifierEmploye", "personnel.enregistrer", "personnel",
                    {{"id", "MAT-001"}, {"fiche", json::object{{"statut", "Inactif"}}}},
                    "Enregistrement impossible. Vérifiez l'espace de stockage disponible."},
        CasEcriture{"creerPresence", "presences.enregistrer", "presences",
                    {{"fiche", json::object{{"matricule", "MAT-001"}, {"date", "2025-06-02"}}}}, "Impossible d'enregistrer la présence."},
        CasEcriture{"supprimerPresence", "presences.supprimer", "presences", {{"id", "c1"}}, "Impossible de supprimer la présence."},
        CasEcriture{"creerFormation", "formations.enregistrer", "formations",
                    {{"fiche", json::object{{"theme", "Santé"}, {"formateur", "Issa"}, {"lieu", "Say"}, {"dateDebut", "2025-06-20"},
                                            {"dateFin", "2025-06-20"}}}},
                    "Erreur : impossible d'enregistrer la session."},
        CasEcriture{"supprimerFormation", "formations.supprimer", "formations", {{"id", "f1"}},
                    "Erreur : impossible de supprimer la session."},
        CasEcriture{"modifierControle", "qualite.enregistrer", "qualite",
                    {{"id", "q1"}, {"fiche", json::object{{"resultat", "Non conforme"}}}},
                    "Enregistrement impossible. Vérifiez l'espace de stockage disponible."},
        CasEcriture{"supprimerControle", "qualite.supprimer", "qualite", {{"id", "q1"}},
                    "Suppression impossible. Les données existantes ont été conservées."},
        CasEcriture{"modifierLivraison", "logistique.enregistrer", "logistique",
                    {{"id", "l1"}, {"fiche", json::object{{"statut", "Livrée"}}}},
                    "Échec de l'enregistrement. Vérifiez l'espace de stockage disponible."},
        CasEcriture{"supprimerLivraison", "logistique.supprimer", "logistique", {{"id", "l1"}},
                    "La suppression n'a pas pu être enregistrée."},
        CasEcriture{"creerLot", "transformation.enregistrer", "transformation",
                    {{"fiche", json::object{{"reference", "TR-2"}, {"matiere", "Tilapia"}, {"produitFini", "Séché"}}}},
                    "Impossible d'enregistrer localement. Vérifiez l'espace disponible."},
        CasEcriture{"supprimerLot", "transformation.supprimer", "transformation", {{"id", "t1"}},
                    "Impossible d'enregistrer localement. Vérifiez l'espace disponible."},
        CasEcriture{"creerUtilisateur", "utilisateurs.enregistrer", "utilisateurs",
                    {{"fiche", json::object{{"nom", "Maïga"}, {"prenom", "Aïssa"}, {"identifiant", "a.maiga"}}}},
                    "Sauvegarde locale impossible. Vérifiez l'espace disponible."},
        CasEcriture{"suspendreUtilisateur", "utilisateurs.suspendre", "utilisateurs", {{"id", "u1"}},
                    "Sauvegarde locale impossible. Vérifiez l'espace disponible."}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace kemora::test
