// The generated organisation passes the registers' own checks: a sample of each table's
// records, sent back through the register's command (an edit, or for the records that are
// never edited a deletion then the same entry again), is accepted unchanged.
#include <gtest/gtest.h>

#include "bench/generateur/generateur.hpp"
#include "core/registre/registre.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {
namespace {

struct CasRegistre {
  const char* page;
  bool modifiable;  // false: created and deleted, never edited
  const char* protege = nullptr;  // records holding this field are another module's: left out
};

class AvecOrganisation : public AvecMagasin {
 protected:
  void SetUp() override {
    ASSERT_EQ(horloge.maintenantMs(), generateur::instantReference);
    jeu = generateur::generer(generateur::Taille::S, 3);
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

class GenereValide : public AvecOrganisation, public ::testing::WithParamInterface<CasRegistre> {};

TEST_P(GenereValide, UnEchantillonDeChaqueTablePasseLesControles) {
  const CasRegistre cas = GetParam();
  const json::array& table = jeu.table(cas.page);
  ASSERT_FALSE(table.empty());
  const std::size_t pas = std::max<std::size_t>(1, table.size() / 12);
  for (std::size_t i = 0; i < table.size(); i += pas) {
    const json::object& fiche = table[i].as_object();
    if (cas.protege && fiche.contains(cas.protege)) continue;
    const std::string id(fiche.at("id").as_string());
    json::object args;
    if (cas.modifiable) {
      args = {{"id", id}, {"fiche", fiche}};
    } else {
      EXPECT_EQ(commande(std::string(cas.page) + ".supprimer", {{"id", id}}).at("ok"), true);
      json::object saisie = fiche;
      for (auto c : {"id", "code", "createdAt"}) saisie.erase(c);
      args = {{"fiche", saisie}};
    }
    const json::object r = commande(std::string(cas.page) + ".enregistrer", args);
    ASSERT_EQ(r.at("ok"), true) << cas.page << " " << fiche.at("code").as_string() << " : " << r.at("notice");
    // What the register stored from the record is the record itself.
    const json::array& apres = *store->lireTable(cle(cas.page));
    const auto it = std::find_if(apres.begin(), apres.end(), [&](const json::value& v) {
      return v.as_object().at("id") == r.at("id");
    });
    ASSERT_NE(it, apres.end());
    // Compared as stored texts: 14 and 14.0 are the same text.
    for (const auto& [champ, valeur] : it->as_object()) {
      if (champ == "id" || champ == "code" || champ == "createdAt" || champ == "updatedAt") continue;
      EXPECT_EQ(texteJson(valeur), texteJson(fiche.at(champ))) << cas.page << " " << fiche.at("code").as_string() << " " << champ;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Registres, GenereValide,
                         ::testing::Values(CasRegistre{"pisciculteurs", true}, CasRegistre{"fermes", true},
                                           CasRegistre{"bassins", true}, CasRegistre{"lots", true},
                                           CasRegistre{"echantillonnages", false}, CasRegistre{"eau", false},
                                           CasRegistre{"stocks", true},
                                           CasRegistre{"finances", true, "origine"}, CasRegistre{"geniteurs", true}),
                         [](const auto& info) { return std::string(info.param.page); });

// Every page view builds over the whole organisation.
TEST_F(AvecOrganisation, ChaquePageSeConstruit) {
  for (const char* page : {"pisciculteurs", "fermes", "bassins", "lots", "echantillonnages", "eau", "finances", "stocks",
                           "alimentation", "geniteurs", "sante", "reproduction"})
    EXPECT_FALSE(commande(std::string(page) + ".page", {}).empty()) << page;
}

}  // namespace
}  // namespace kemora::test
