// The demonstration cooperative: generated records in a folder of their own, a clock on their
// day, and the application's switch to them and back, the user's folder untouched.
#include "host/demonstration.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <set>

#include "bench/generateur/generateur.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "host/application.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {
namespace {

namespace json = boost::json;

// Collects the names directly inside the folder, without descending into sub-folders or reading
// contents. A set is used because directory_iterator gives no fixed order, so two snapshots can be
// compared with ==.
std::set<std::string> contenu(const std::filesystem::path& dossier) {
  std::set<std::string> noms;
  for (const auto& e : std::filesystem::directory_iterator(dossier)) noms.insert(e.path().filename().string());
  return noms;
}

TEST(Demonstration, GenereSesFichesDansUnDossierAEllePuisLeRetire) {
  HorlogeFixe machine(lireInstantIso("2026-12-16T09:00:00Z").value(), 60);
  // Declared outside the block so that the path outlives the demonstration, whose destructor is
  // what must remove the folder.
  std::filesystem::path dossier;
  {
    Demonstration demo(machine);
    dossier = demo.dossier();
    EXPECT_TRUE(std::filesystem::exists(dossier / "kemora.sqlite"));
    EXPECT_GT(demo.store().nombreElements(cle("lots")), 5);
    // the day the records were generated for, whatever the machine's date
    EXPECT_EQ(dateDuJour(demo.store().horloge()), generateur::jourReference);
    // The demonstration's clock is shifted, not frozen: one hour more on the machine (3600 * 1000
    // ms) must show as one hour past the reference instant.
    machine.regler(machine.maintenantMs() + 3600 * 1000);
    EXPECT_EQ(demo.store().horloge().maintenantMs(), generateur::instantReference + 3600 * 1000);
  }
  EXPECT_FALSE(std::filesystem::exists(dossier));
}

TEST(Demonstration, LApplicationPasseALaDemonstrationEtRevientSansToucherAuDossierDeLUtilisateur) {
  DossierTemporaire utilisateur;
  Options options;
  options.dossierDonnees = utilisateur.chemin();
  Application application(options, false);
  // A refused command is reported with its text and yields an empty object, since a refusal's text
  // need not be JSON. A following at() on a missing key then throws and ends the test.
  const auto lire = [&](std::string_view commande) {
    const Reponse r = application.executer(commande, "{}");
    EXPECT_TRUE(r.ok) << r.texte;
    return json::parse(r.ok ? r.texte : "{}").as_object();
  };
  // Taken once the application is open, so the files it creates at start belong to the baseline.
  const auto avant = contenu(utilisateur.chemin());
  EXPECT_EQ(lire("demonstration_state"), (json::object{{"demonstration", false}, {"offre", true}}));

  EXPECT_EQ(lire("open_demonstration").at("demonstration"), true);
  EXPECT_EQ(lire("demonstration_state"), (json::object{{"demonstration", true}, {"offre", false}}));
  EXPECT_EQ(lire("cadre.demarrage").at("structure").at("nom"), "Coopérative piscicole du fleuve Niger");
  // The register's total tells which store answers: more than 5 generated lots here, 0 once back
  // in the user's folder.
  EXPECT_GT(lire("lots.page").at("totalRegistre").to_number<int>(), 5);

  EXPECT_EQ(lire("close_demonstration").at("demonstration"), false);
  EXPECT_EQ(lire("demonstration_state"), (json::object{{"demonstration", false}, {"offre", true}}));
  EXPECT_EQ(lire("cadre.demarrage").at("structure").at("nom"), "Coopérative de pisciculteurs pilote");
  EXPECT_EQ(lire("lots.page").at("totalRegistre").to_number<int>(), 0);
  EXPECT_EQ(contenu(utilisateur.chemin()), avant);
  // a farmer of the user's own ends the offer
  application.executer("pisciculteurs.enregistrer", R"({"fiche":{"prenom":"Aïssa","nom":"Maïga"}})");
  EXPECT_EQ(lire("demonstration_state").at("offre"), false);
}

}  // namespace
}  // namespace kemora::test
