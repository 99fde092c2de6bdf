// Place names matched loosely and French alphabetical order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/store/textes.hpp"

namespace kemora {
namespace {

// One pair of spellings of a place name and whether they must count as the same place. Each pair
// is compared in the order given only.
struct CasLieu {
  const char *a, *b;
  bool meme;
};

class MemeLieu : public ::testing::TestWithParam<CasLieu> {};

TEST_P(MemeLieu, IgnoreCasseAccentsApostrophesEtEspaces) {
  EXPECT_EQ(memeLieu(GetParam().a, GetParam().b), GetParam().meme) << GetParam().a << " / " << GetParam().b;
}

// The pair with "birni n konni" shows that outer and repeated spaces drop out and that the
// typographic apostrophe counts as a space. "Kollo" and "Kolo" stay apart because doubled letters
// still count, and an empty name equals a blank one but no real name.
INSTANTIATE_TEST_SUITE_P(
    Cas, MemeLieu,
    ::testing::Values(CasLieu{"Kollo", "kollo", true}, CasLieu{"Kolló", "KOLLO", true},
                      CasLieu{"tillaberi", "Tillabéri", true},
                      // é typed as e + combining accent
                      CasLieu{"Tillabe\u0301ri", "TILLABÉRI", true}, CasLieu{"  Birni  N’Konni ", "birni n konni", true},
                      CasLieu{"N'Guigmi", "N’Guigmi", true}, CasLieu{"Hétérotis", "heterotis", true},
                      CasLieu{"Kollo", "Kolo", false}, CasLieu{"Say", "", false}, CasLieu{"", " ", true},
                      CasLieu{"Œuf", "œuf", true}));

// Byte order would put "agadez" and "Éloge" after "Zinder"; here case and accents give way to the
// base letter, so "Éloge" follows "Ecole".
TEST(OrdreFrancais, AccentsEtCasseALeurPlace) {
  std::vector<std::string> noms{"Zinder", "Éloge", "agadez", "Dosso", "Tillabéri", "Tillabera", "Ecole"};
  std::sort(noms.begin(), noms.end(), [](const std::string& a, const std::string& b) { return avantFr(a, b); });
  EXPECT_EQ(noms, (std::vector<std::string>{"agadez", "Dosso", "Ecole", "Éloge", "Tillabera", "Tillabéri", "Zinder"}));
  EXPECT_EQ(comparerFr("Kollo", "Kollo"), 0);
  EXPECT_EQ(minusculesUnicode("TILAPIA ÉTÉ Ǆ"), "tilapia été ǆ");
}

}  // namespace
}  // namespace kemora
