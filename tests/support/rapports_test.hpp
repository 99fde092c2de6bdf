/*
 * Fills the store before each test with a small set of linked records, some sound and some
 * deliberately awkward. Links run from harvest or health record to batch, from batch to pond, from
 * pond to farm and from farm to farmer, and a few of them lead nowhere. Because the rows are
 * written directly, no command checks or completes them. Changing one value can shift the totals
 * of several reports.
 */
#pragma once
// A small organisation for the report tests: every register the reports read, written straight
// into the store, with the look-up faults the reports must survive (a deleted pond, a harvest
// without farm, a reading without oxygen). Today is 2025-06-14, Niger time.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/registres_test.hpp"

namespace kemora::test {

class AvecOrganisation : public AvecCommandes {
 protected:
  void SetUp() override {
    stocker("structure", json::object{{"nom", "Coopérative « Say » – Niger"}});
    // The first farmer holds texts that a spreadsheet could take for formulas, some hidden behind
    // a space, a narrow no-break space or a tab, beside a true negative number. The species adds
    // quotes, a semicolon and a line break, which a CSV field must escape. The second farmer lacks
    // the optional fields.
    stocker("pisciculteurs",
            json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"prenom", "=Awa"}, {"nom", "Issa"},
                                     {"telephone", -5}, {"region", " -225"}, {"commune", "\u202F+227"},
                                     {"village", "\t@Say"}, {"especePrincipale", "Tilapia \"rouge\"; bio\nNiger"},
                                     {"statut", "Niamey-Est"}},
                        json::object{{"id", "p2"}, {"code", "PIS-0002"}, {"prenom", "Moussa"}, {"nom", "Kané"}}});
    stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Ferme de Say"},
                                               {"pisciculteurId", "p1"}, {"superficie", 2.5}}});
    stocker("bassins", json::array{json::object{{"id", "b1"}, {"code", "BAS-0001"}, {"nom", "Étang A"},
                                                {"fermeId", "f1"}, {"statut", "Actif"}, {"surface", 100},
                                                {"profondeur", 1.5}}});
    // l2 points to a pond that is not stored, and l3 is already harvested, so only l1 is both in
    // progress and fully linked.
    stocker("lots", json::array{lot("l1", "LOT-0001", "Tilapia", "b1", 1000, 50, "En cours"),
                                lot("l2", "LOT-0002", "Clarias", "b-supprime", 300, 100, "En cours"),
                                lot("l3", "LOT-0003", "Tilapia", "b1", 500, 20, "Récolté")});
    // Only s1 is a completed event on a running batch: l1 keeps 1000 - 10 = 990 fish, and counting
    // the planned s2 as well would give 985. s3 falls in the previous year.
    stocker("sante", json::array{sante("s1", "Réalisé", "2025-06-01", 10, "l1"),
                                 sante("s2", "Prévu", "2025-06-20", 5, "l1"),
                                 sante("s3", "Réalisé", "2024-12-01", 7, "l3")});
    // r1 names an unknown farm, yet its batch l3 leads through pond b1 to f1; it is worth 12.5 x
    // 1500 = 18750. r2 has no batch, and its price is not a number.
    stocker("production",
            json::array{json::object{{"id", "r1"}, {"code", "PRD-0001"}, {"produit", "Tilapia frais"}, {"lotId", "l3"},
                                     {"fermeId", "f-inconnue"}, {"dateProduction", "2025-06-10"}, {"quantite", 12.5},
                                     {"unite", "kg"}, {"prixUnitaire", 1500}},
                        json::object{{"id", "r2"}, {"code", "PRD-0002"}, {"produit", "Fumé"}, {"fermeId", "f1"},
                                     {"dateProduction", "2025-06-11"}, {"quantite", 3}, {"unite", "kg"},
                                     {"prixUnitaire", "x"}}});
    // A null oxygen value means no measure, whereas the 0 of e2 is a real reading; e2 also omits
    // the temperature. The nitrites of e1 are text where a number is expected.
    stocker("eau", json::array{json::object{{"id", "e1"}, {"code", "EAU-0001"}, {"bassinId", "b1"},
                                            {"date", "2025-06-01"}, {"heure", "07:30"}, {"temperature", 27.25},
                                            {"oxygene", nullptr}, {"ph", 7}, {"ammoniac", 0.125}, {"nitrites", "abc"},
                                            {"transparence", 35.4}},
                               json::object{{"id", "e2"}, {"code", "EAU-0002"}, {"bassinId", "b-supprime"},
                                            {"date", "2025-06-02"}, {"heure", "08:00"}, {"oxygene", 0}}});
    // The second type differs in case and has a trailing space: the balance is 20000 - 5000.5 =
    // 14999.5 only if it is still recognised as an expense.
    stocker("finances",
            json::array{json::object{{"id", "c1"}, {"code", "FIN-0001"}, {"type", "Recette"}, {"montant", 20000}},
                        json::object{{"id", "c2"}, {"code", "FIN-0002"}, {"type", "dépense "}, {"montant", 5000.5}}});
  }

  static json::object lot(std::string_view id, std::string_view code, std::string_view espece, std::string_view bassin,
                          double nombre, double poids, std::string_view statut) {
    return json::object{{"id", id},         {"code", code},          {"nom", "Lot " + std::string(code)},
                        {"espece", espece}, {"bassinId", bassin},    {"dateEmpoissonnement", "2025-05-01"},
                        {"nombreInitial", nombre}, {"poidsMoyenInitial", poids}, {"statut", statut}};
  }
  static json::object sante(std::string_view id, std::string_view statut, std::string_view date, double morts,
                           std::string_view lotId) {
    return json::object{{"id", id},     {"code", "SAN-" + std::string(id)}, {"statut", statut},
                        {"date", date}, {"nbMorts", morts},                  {"lotId", lotId}, {"cible", "Lot"}};
  }
};

}  // namespace kemora::test
