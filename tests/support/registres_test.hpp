#pragma once
// Calling commands as the interface does, on the test store: every command of the
// application, JSON in, JSON or the French refusal out.
#include <boost/json.hpp>

#include <string>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {

class AvecCommandes : public AvecMagasin {
 protected:
  AvecCommandes() : noyau{*store} { enregistrerCommandes(registre); }

  // The command's answer; a refusal fails the test with its text.
  json::value appeler(std::string_view nom, const json::object& args = {}) {
    Reponse r = registre.executer(noyau, nom, texteJson(args));
    EXPECT_TRUE(r.ok) << nom << " : " << r.texte;
    if (!r.ok) return nullptr;
    boost::system::error_code ec;
    return analyserJson(r.texte, ec);
  }
  // The French text of a command expected to refuse.
  std::string refus(std::string_view nom, const json::object& args = {}) {
    Reponse r = registre.executer(noyau, nom, texteJson(args));
    EXPECT_FALSE(r.ok) << nom << " a réussi : " << r.texte;
    return r.ok ? std::string() : r.texte;
  }
  // The stored text of a table's key ("" when absent).
  std::string texteStocke(std::string_view table) { return store->lireTexte(cle(table)).value_or(""); }
  void stocker(std::string_view table, const json::value& valeur) {
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle(table)), texteJson(valeur)}}));
  }
  // Creates a record through the register's command and answers its id.
  std::string creer(std::string_view page, const json::object& fiche) {
    json::value r = appeler(std::string(page) + ".enregistrer", {{"fiche", fiche}});
    EXPECT_TRUE(r.is_object() && r.at("ok").as_bool()) << texteJson(r);
    return r.is_object() && r.as_object().contains("id") ? std::string(r.at("id").as_string()) : std::string();
  }

  Registre registre;
  Noyau noyau;
};

}  // namespace kemora::test
