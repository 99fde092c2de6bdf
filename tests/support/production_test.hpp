/*
 * Seeds one farm and three ponds before each test, then lets the test stock batches and read back
 * what was stored. Seeding bypasses the commands, while batches go through them and so meet their
 * checks. Reads come from the stored text, not from a command's answer.
 */
#pragma once
// A small farm for the production registers' tests: one farm, ponds written straight into the
// store, batches stocked through the real command. Today is 2025-06-14 (fixed clock).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/registres_test.hpp"

namespace kemora::test {

inline json::object bassin(std::string_view id, std::string_view nom, std::string_view statut = "Actif",
                           double assecMinJours = 0) {
  return json::object{{"id", id},       {"code", "BAS-" + std::string(id)}, {"nom", nom},       {"fermeId", "f1"},
                      {"statut", statut}, {"surface", 100},                   {"profondeur", 1.5}, {"assecMinJours", assecMinJours}};
}

class AvecFerme : public AvecCommandes {
 protected:
  void SetUp() override {
    stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Ferme de Say"}}});
    stocker("bassins", json::array{bassin("b1", "Étang A"), bassin("b2", "Étang B"), bassin("b3", "Bac C")});
  }

  // The number and weight are JSON values so that a test can also pass null or text. The default
  // date is 30 days before the fixed today.
  static json::object stockage(std::string_view nom, std::string_view bassinId, std::string_view date = "2025-05-15",
                               json::value nombre = 1000, json::value poids = 5) {
    return json::object{{"nom", nom},        {"espece", "Tilapia"},        {"stade", "Grossissement"},
                        {"fermeId", "f1"},   {"bassinId", bassinId},       {"origine", "Achat"},
                        {"dateEmpoissonnement", date}, {"nombreInitial", nombre}, {"poidsMoyenInitial", poids},
                        {"poidsCible", 350}};
  }
  // Stocks a batch through "lots.enregistrer" and answers its id.
  std::string empoissonner(std::string_view nom, std::string_view bassinId, std::string_view date = "2025-05-15",
                           double nombre = 1000, double poids = 5) {
    return creer("lots", stockage(nom, bassinId, date, nombre, poids));
  }
  json::array tableStockee(std::string_view table) {
    boost::system::error_code ec;
    const std::string t = texteStocke(table);
    // An absent key reads as an empty table, and so does stored text that is not an array.
    json::value v = analyserJson(t.empty() ? "[]" : t, ec);
    return v.is_array() ? v.get_array() : json::array{};
  }
  json::object lot(std::string_view id) {
    for (const auto& v : tableStockee("lots"))
      if (v.at("id").as_string() == id) return v.as_object();
    // Marks the test as failed but lets it go on with an empty object, so a later at() on a field
    // would throw.
    ADD_FAILURE() << "lot absent " << id;
    return {};
  }
  // The form's answer, refusals included.
  json::object soumettre(std::string_view commande, const json::object& args) {
    // A refusal carried inside the JSON answer is returned without complaint, unlike in creer; a
    // command that itself fails still fails the test in appeler.
    json::value r = appeler(commande, args);
    return r.is_object() ? r.as_object() : json::object{};
  }
};

}  // namespace kemora::test
