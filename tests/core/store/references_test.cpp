/*
 * Pins the reference tables for species, basin types, stages, exit reasons and units, including
 * the order of their entries. Lookups take exact keys: especeConnue and figuresEspece fall back to
 * "Autre", whereas densiteMaxParType returns an empty optional for an unknown type. The last test
 * fetches the tables through a registered command and checks the JSON it answers with.
 */
#include "core/store/references.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/registre/registre.hpp"
#include "core/store/json_texte.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora {
namespace {

using test::AvecMagasin;

// Copies a list into owned strings, so lists with different container or element types can be
// compared with one expected vector.
template <class Liste>
std::vector<std::string> textes(const Liste& l) {
  return std::vector<std::string>(l.begin(), l.end());
}

TEST(References, especesDansLeurOrdreAvecLeursChiffres) {
  std::vector<std::string> cles;
  for (const auto& e : especes()) cles.emplace_back(e.cle);
  EXPECT_EQ(cles, (std::vector<std::string>{"Tilapia", "Clarias", "Hétérotis", "Carpe", "Capitaine", "Heterobranchus",
                                            "Gymnarchus", "Autre"}));
  // The lookup result is dereferenced without a check, so the key must be present in the table; a
  // renamed key would break this line before any expectation reports it.
  const Espece& clarias = *especeParCle("Clarias");
  EXPECT_EQ(clarias.nom, "Clarias (silure africain)");
  EXPECT_EQ(clarias.dureeIncubationJours, 1);
  EXPECT_EQ(clarias.poidsCible, 800);
  EXPECT_EQ(clarias.tMin, 24);
  EXPECT_EQ(clarias.tMax, 30);
  EXPECT_EQ(clarias.o2Min, 2);
  EXPECT_EQ(textes(especeParCle("Heterobranchus")->souches).back(), "Hybride Clarias \u00D7 Heterobranchus");
  EXPECT_TRUE(especeParCle("Autre")->souches.empty());
  EXPECT_EQ(especeParCle("Gymnarchus")->poidsCible, 2000);
}

struct CasEspece {
  const char* valeur;
  const char* attendu;
};

class EspeceConnue : public ::testing::TestWithParam<CasEspece> {};

// Both functions must settle on the same key. The match is exact, so "tilapia" in lower case and
// "Clarias (silure)" end up as "Autre", as does an empty text.
TEST_P(EspeceConnue, especeConnue) {
  EXPECT_EQ(especeConnue(GetParam().valeur), GetParam().attendu);
  EXPECT_EQ(figuresEspece(GetParam().valeur).cle, GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, EspeceConnue,
                         ::testing::Values(CasEspece{"Clarias (silure)", "Autre"}, CasEspece{"Clarias", "Clarias"},
                                           CasEspece{"Hétérotis", "Hétérotis"}, CasEspece{"tilapia", "Autre"},
                                           CasEspece{"", "Autre"}));

TEST(References, typesDeBassinEtDensites) {
  std::vector<std::string> types;
  for (const auto& t : typesBassin()) types.emplace_back(t.type);
  EXPECT_EQ(types, (std::vector<std::string>{"Étang en terre", "Bac en béton", "Bac hors-sol", "Cage flottante", "Enclos",
                                             "Bassin d'écloserie"}));
  EXPECT_EQ(densiteMaxParType("Étang en terre"), 2);
  EXPECT_EQ(densiteMaxParType("Cage flottante"), 50);
  EXPECT_EQ(densiteMaxParType("Bassin d'écloserie"), 10);
  // This apostrophe is the typographic U+2019, while the table key uses the straight one.
  // Apostrophes are not normalised, so the type is unknown.
  EXPECT_EQ(densiteMaxParType("Bassin d’écloserie"), std::nullopt);
}

TEST(References, listesDansLeurOrdre) {
  EXPECT_EQ(textes(stades()), (std::vector<std::string>{"Alevinage", "Pré-grossissement", "Grossissement", "Géniteurs"}));
  EXPECT_EQ(textes(motifsSortieGeniteur()), (std::vector<std::string>{"Réformé", "Mort", "Vendu", "Perdu"}));
  EXPECT_EQ(textes(unites()),
            (std::vector<std::string>{"kg", "tonnes", "litres", "sacs", "unités", "doses", "poissons"}));
  // The same list as unites() without "poissons", in the same order; a unit added to one list has
  // to be considered for the other.
  EXPECT_EQ(textes(unitesStocksAchats()), (std::vector<std::string>{"kg", "tonnes", "litres", "sacs", "unités", "doses"}));
  EXPECT_EQ(textes(unitesRecoltes()), (std::vector<std::string>{"kg", "tonnes", "unités"}));
}

// Commands must be registered before executer can find "references.tables" by name. The answer is
// JSON text, parsed again here so that each table can be checked on its own.
TEST_F(AvecMagasin, laCommandeServLesTablesDeReference) {
  Registre registre;
  enregistrerCommandes(registre);
  Noyau noyau{*store};
  const Reponse r = registre.executer(noyau, "references.tables", "{}");
  ASSERT_TRUE(r.ok) << r.texte;
  boost::system::error_code ec;
  const json::value v = analyserJson(r.texte, ec);
  // Must stop the test here, because as_object below needs a value that really is an object.
  ASSERT_FALSE(ec);
  const json::object& t = v.as_object();
  EXPECT_EQ(t.at("especes").as_array().size(), 8u);
  // Comparing the written text pins the order of the fields and the unescaped accents as well as
  // the values.
  EXPECT_EQ(texteJson(t.at("especes").as_array()[0]),
            R"({"cle":"Tilapia","nom":"Tilapia du Nil","souches":["Oreochromis niloticus","Souche Akosombo","Souche GIFT",)"
            R"("Tilapia rouge","Mâles monosexes","Souche locale"],"dureeIncubationJours":4,"poidsCible":350,"tMin":25,)"
            R"("tMax":32,"o2Min":3})");
  EXPECT_EQ(texteJson(t.at("typesBassin").as_array()[3]), R"({"type":"Cage flottante","densiteMax":50})");
  EXPECT_EQ(texteJson(t.at("stades")), R"(["Alevinage","Pré-grossissement","Grossissement","Géniteurs"])");
  EXPECT_EQ(texteJson(t.at("motifsSortieGeniteur")), R"(["Réformé","Mort","Vendu","Perdu"])");
  EXPECT_EQ(texteJson(t.at("unites")), R"(["kg","tonnes","litres","sacs","unités","doses","poissons"])");
  EXPECT_EQ(texteJson(t.at("unitesRecoltes")), R"(["kg","tonnes","unités"])");
}

}  // namespace
}  // namespace kemora
