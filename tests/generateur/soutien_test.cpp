// The generated support registers pass their own checks: a sample of each table, sent back
// through its register as an edit (or, for attendance, deleted and entered again), is accepted
// and stored unchanged; every record shows on its page.
#include <gtest/gtest.h>

#include "bench/generateur/generateur.hpp"
#include "core/registre/registre.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {
namespace {

// Generates an organisation, writes it to a test store, then sends sampled records of each table
// back through that table's register and compares what is stored. Each parameter names a table,
// the field that identifies its records and whether the register takes edits. SetUp fills the
// store and registers the commands before the body runs. Requests and replies travel as JSON text
// through commande, and the body then reads the table straight from the store rather than relying
// on the reply.
struct CasSoutien {
  const char* page;
  const char* identite;
  bool modifiable;
};

class SoutienGenere : public AvecMagasin, public ::testing::WithParamInterface<CasSoutien> {
 protected:
  void SetUp() override {
    jeu = generateur::generer(generateur::Taille::S, 5);
    ASSERT_TRUE(generateur::ecrire(*store, jeu));
    enregistrerCommandes(registre);
  }
  json::object commande(const std::string& nom, const json::object& args) {
    Noyau noyau{*store, false};
    const Reponse r = registre.executer(noyau, nom, texteJson(args));
    EXPECT_TRUE(r.ok) << nom << " : " << r.texte;
    boost::system::error_code ec;
    json::value v = analyserJson(r.texte, ec);
    return v.is_object() ? v.get_object() : json::object();
  }
  generateur::Jeu jeu;
  Registre registre;
};

TEST_P(SoutienGenere, EchantillonAccepteTelQuel) {
  const CasSoutien cas = GetParam();
  const json::array& table = jeu.table(cas.page);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(commande(std::string(cas.page) + ".page", {}).at("totalRegistre").as_int64(), static_cast<std::int64_t>(table.size()));
  if (std::string_view(cas.page) == "maintenances") return;  // never edited nor deleted: read only
  // The step spreads about eight samples over the table: 100 records give a step of 12 and nine
  // samples (0, 12, up to 96). The floor of 1 keeps the loop advancing when the table has fewer
  // than eight records.
  for (std::size_t i = 0; i < table.size(); i += std::max<std::size_t>(1, table.size() / 8)) {
    const json::object& fiche = table[i].as_object();
    const std::string id(fiche.at(cas.identite).as_string());
    json::object saisie = fiche;
    json::object args{{"fiche", saisie}};
    if (cas.modifiable) {
      args["id"] = id;
    } else {
      commande(std::string(cas.page) + ".supprimer", {{"id", id}});
      saisie.erase("code");
      // args took its own copy of saisie when it was built, so the version without its code has to
      // be put back in.
      args["fiche"] = saisie;
    }
    const json::object r = commande(std::string(cas.page) + ".enregistrer", args);
    ASSERT_EQ(r.at("ok"), true) << cas.page << " " << id << " : " << r.at("notice");
    boost::system::error_code ec;
    const json::array apres = analyserJson(*store->lireTexte(cle(cas.page)), ec).as_array();
    // Looked up by the identifier in the reply, since a record entered again may come back under
    // another one; that is also why the comparison below skips this field.
    const auto it = std::find_if(apres.begin(), apres.end(), [&](const json::value& v) { return v.at(cas.identite) == r.at("id"); });
    ASSERT_NE(it, apres.end());
    for (const auto& [champ, valeur] : fiche)
      if (champ != cas.identite) EXPECT_EQ(texteJson(it->at(champ)), texteJson(valeur)) << cas.page << " " << id << " " << champ;
  }
}

INSTANTIATE_TEST_SUITE_P(Registres, SoutienGenere,
                         ::testing::Values(CasSoutien{"equipements", "code", true}, CasSoutien{"maintenances", "code", false},
                                           CasSoutien{"personnel", "matricule", true}, CasSoutien{"presences", "code", false},
                                           CasSoutien{"formations", "id", true}, CasSoutien{"qualite", "id", true},
                                           CasSoutien{"logistique", "id", true}, CasSoutien{"transformation", "id", true},
                                           CasSoutien{"utilisateurs", "id", true}),
                         [](const auto& info) { return std::string(info.param.page); });

}  // namespace
}  // namespace kemora::test
