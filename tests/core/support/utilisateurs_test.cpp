// Users: identifier unique without regard to case (the user's own rename allowed), suspend and
// reactivate, the search over the role.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Accounts are created and changed through the commands, then checked by their notices and by the
// page's rows, cards and totals. New users come first on the page, so a row index depends on the
// order of creation.
json::object utilisateur(std::string_view identifiant, std::string_view role = "Agent de terrain") {
  return json::object{{"nom", "Maïga"}, {"prenom", "Aïssa"}, {"identifiant", identifiant}, {"role", role}};
}

class Utilisateurs : public AvecCommandes {
 protected:
  std::string notice(const json::object& args) {
    const json::object r = appeler("utilisateurs.enregistrer", args).as_object();
    return r.at("ok").as_bool() ? "accepté" : std::string(r.at("notice").as_string());
  }
  // Takes the card values in page order, so one comparison checks the three figures together.
  std::vector<std::string> cartes() {
    std::vector<std::string> v;
    const json::value vue = appeler("utilisateurs.page");
    for (const auto& c : vue.at("cartes").as_array()) v.emplace_back(c.at("valeur").as_string());
    return v;
  }
};

TEST_F(Utilisateurs, IdentifiantUniqueSansEgardALaCasse) {
  const std::string nord = creer("utilisateurs", utilisateur("AGENT-NORD"));
  const std::string sud = creer("utilisateurs", utilisateur("agent-sud"));
  // The third case sends sud's id with nord's identifier and is refused; the last sends nord's own
  // id and passes, as a change of case on its own record is no duplicate.
  struct {
    json::object args;
    const char* attendu;
  } cas[] = {
      {{{"fiche", utilisateur("agent-nord")}}, "Cet identifiant existe déjà."},
      {{{"fiche", utilisateur(" Agent-Nord ")}}, "Cet identifiant existe déjà."},
      {{{"id", sud}, {"fiche", utilisateur("AGENT-NORD")}}, "Cet identifiant existe déjà."},
      {{{"fiche", utilisateur("  ")}}, "Nom, prénom et identifiant sont obligatoires."},
      {{{"id", nord}, {"fiche", utilisateur("agent-nord")}}, "accepté"},
  };
  for (const auto& c : cas) EXPECT_EQ(notice(c.args), c.attendu) << texteJson(c.args);
  // sud was created later and holds row 0, so nord is in row 1.
  EXPECT_EQ(appeler("utilisateurs.page").at("lignes").at(1).at("identifiant").as_string(), "agent-nord");
}

TEST_F(Utilisateurs, NouveauEnTeteActifSuspenduPuisReactive) {
  creer("utilisateurs", utilisateur("a1", "Administrateur"));
  const std::string id = creer("utilisateurs", utilisateur("v1", "Vétérinaire"));
  json::value vue = appeler("utilisateurs.page");
  EXPECT_EQ(vue.at("lignes").at(0).at("id").as_string(), id);
  EXPECT_EQ(vue.at("lignes").at(0).at("fiche").at("statut").as_string(), "Actif");
  // The second figure follows the active accounts: 2, then 1 after the suspension, then 2 again,
  // while the other two do not move.
  EXPECT_EQ(cartes(), (std::vector<std::string>{"2", "2", "1"}));
  EXPECT_EQ(appeler("utilisateurs.suspendre", {{"id", id}}).at("notice").as_string(), "Compte suspendu.");
  EXPECT_EQ(cartes(), (std::vector<std::string>{"2", "1", "1"}));
  // Editing keeps the status.
  EXPECT_EQ(notice({{"id", id}, {"fiche", utilisateur("v1", "Vétérinaire")}}), "accepté");
  EXPECT_EQ(appeler("utilisateurs.page", {{"filtres", json::object{{"statut", "Suspendu"}}}}).at("total").as_int64(), 1);
  appeler("utilisateurs.reactiver", {{"id", id}});
  EXPECT_EQ(cartes(), (std::vector<std::string>{"2", "2", "1"}));
  // Both users have the same names, so the match comes from the role, found in lower case against
  // "Vétérinaire".
  EXPECT_EQ(appeler("utilisateurs.page", {{"recherche", "vétérinaire"}}).at("total").as_int64(), 1);
  EXPECT_EQ(refus("utilisateurs.supprimer", {{"id", id}}), "Un utilisateur se suspend, il ne se supprime pas.");
}

}  // namespace
}  // namespace kemora::test
