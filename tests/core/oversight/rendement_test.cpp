// The processing yield shared by the analysis pages: which lines enter it, and the mean.
#include <gtest/gtest.h>

#include "core/oversight/transformation/rendement.hpp"

namespace kemora {
namespace {

namespace json = boost::json;

// Checks which processing lines count towards the yield and how their yields are averaged. This
// helper builds a record whose three fields take any JSON value, so text, numbers, null and wrong
// types reach the code the same way. The table below feeds single lines to quantitesUtilisables;
// the last test feeds whole arrays to rendementMoyen, which must leave out the unusable ones.
json::object ligne(json::value entree, json::value sortie, json::value unite = "kg") {
  return json::object{{"quantiteEntree", entree}, {"quantiteSortie", sortie}, {"unite", unite}};
}

struct CasLigne {
  const char* nom;
  json::object ligne;
  std::optional<double> rendement;  // output ÷ input × 100 when the line is usable
};
class LigneUtilisable : public ::testing::TestWithParam<CasLigne> {};

TEST_P(LigneUtilisable, SelonSesQuantitesEtSonUnite) {
  const auto q = quantitesUtilisables(GetParam().ligne);
  // Compared first and fatally: past this line both sides hold a value or neither does, so the
  // expected yield can be dereferenced.
  ASSERT_EQ(q.has_value(), GetParam().rendement.has_value());
  if (q) EXPECT_NEAR(q->sortie / q->entree * 100, *GetParam().rendement, 1e-9);
}

// A typed output of 0 is a real yield of 0 %, while an empty, blank, missing or null output leaves
// the line out. An input of 0 is refused, since it is the divisor.
INSTANTIATE_TEST_SUITE_P(
    Lignes, LigneUtilisable,
    ::testing::Values(CasLigne{"texteVirguleEtNombre", ligne("120,5", "80"), 80 / 120.5 * 100},
                      CasLigne{"nombresStockes", ligne(200, 50), 25.0},
                      CasLigne{"espacesDansLeNombre", ligne("1 000", "\xE2\x80\xAF" "250 "), 25.0},
                      CasLigne{"sortieNulleSaisie", ligne("100", "0"), 0.0},
                      CasLigne{"sortieVide", ligne("100", ""), std::nullopt},
                      CasLigne{"sortieBlanche", ligne("100", "   "), std::nullopt},
                      CasLigne{"sortieAbsente", json::object{{"quantiteEntree", "100"}, {"unite", "kg"}}, std::nullopt},
                      CasLigne{"sortieNulle", ligne("100", nullptr), std::nullopt},
                      CasLigne{"entreeZero", ligne("0", "10"), std::nullopt},
                      CasLigne{"sortieNegative", ligne("100", "-3"), std::nullopt},
                      CasLigne{"illisible", ligne("cent", "25"), std::nullopt},
                      CasLigne{"uniteVide", ligne("100", "35", ""), std::nullopt},
                      CasLigne{"uniteBlanche", ligne("100", "35", "  "), std::nullopt},
                      CasLigne{"uniteNonTexte", ligne("100", "35", 3), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(RendementMoyen, MoyenneDesRendementsDesLignesUtilisablesSeulement) {
  // 35 % and 40 %, a third line above its input, a blank output and a row that is not a record.
  const json::array table{ligne("100", "35"), ligne("50", "20"), ligne("10", "12"), ligne("100", ""), "texte"};
  const RendementMoyen r = rendementMoyen(table);
  EXPECT_EQ(r.lignes, 3u);
  EXPECT_EQ(r.sortieSuperieure, 1u);
  ASSERT_TRUE(r.moyenne);
  // The mean is taken over the lines' yields, not over total quantities: (35 + 40 + 120) / 3 = 65,
  // where 67 kg out of 160 kg would give 41.875.
  EXPECT_NEAR(*r.moyenne, (35.0 + 40.0 + 120.0) / 3, 1e-9);

  const RendementMoyen deux = rendementMoyen(json::array{ligne("100", "35"), ligne("50", "20"), ligne("80", "")});
  ASSERT_TRUE(deux.moyenne);
  EXPECT_NEAR(*deux.moyenne, 37.5, 1e-9);

  // Without a usable line the mean is absent, not 0.
  const RendementMoyen aucune = rendementMoyen(json::array{ligne("100", "")});
  EXPECT_EQ(aucune.lignes, 0u);
  EXPECT_FALSE(aucune.moyenne);
}

}  // namespace
}  // namespace kemora
