// Well-formed UTF-8: what passes, where the first fault is, and the replacement a browser makes.
#include "core/store/utf8.hpp"

#include <gtest/gtest.h>

namespace kemora {
namespace {

// One input with its expected results: faute is a byte offset, not a character count, and remplace
// is the whole text after repair.
struct CasUtf8 {
  const char* nom;
  std::string texte;
  std::size_t faute;      // texte.size() when well formed
  std::string remplace;   // remplacerFautesUtf8
};

class Utf8 : public ::testing::TestWithParam<CasUtf8> {};

// A text is valid exactly when the offset of its first fault equals its size. The last check makes
// sure the replacement itself leaves nothing malformed.
TEST_P(Utf8, premiereFauteEtRemplacement) {
  const CasUtf8& c = GetParam();
  EXPECT_EQ(fauteUtf8(c.texte), c.faute);
  EXPECT_EQ(utf8Valide(c.texte), c.faute == c.texte.size());
  EXPECT_EQ(remplacerFautesUtf8(c.texte), c.remplace);
  EXPECT_TRUE(utf8Valide(remplacerFautesUtf8(c.texte)));
}

const std::string fffd = "\xEF\xBF\xBD";

// A truncated but so far correct sequence gives one replacement (E2 82), while bytes that can't
// begin or continue a sequence give one each: ED can't be followed by A0, so ED A0 80 gives three.
// The 17 bytes of the accented case are 4+2+1+4+1+3+2. The text with an inner zero byte needs its
// explicit length, or it would end there.
INSTANTIATE_TEST_SUITE_P(
    Cas, Utf8,
    ::testing::Values(
        CasUtf8{"vide", "", 0, ""},
        CasUtf8{"accentsEmojiSeparateurs", "Santé 🐟 \u2028\u0085", 17, "Santé 🐟 \u2028\u0085"},
        CasUtf8{"nulInterieur", std::string("a\0b", 3), 3, std::string("a\0b", 3)},
        CasUtf8{"octetLibere", "kg\xB2\x01", 2, "kg" + fffd + "\x01"},
        CasUtf8{"suiteSansDebut", "\x80\x80", 0, fffd + fffd},
        CasUtf8{"troisOctetsTronques", "\xE2\x82", 0, fffd},
        CasUtf8{"tronqueAvantAscii", "\xE2\x82x", 0, fffd + "x"},
        CasUtf8{"formeLongue", "\xC0\xAF", 0, fffd + fffd},
        CasUtf8{"formeLongueTroisOctets", "\xE0\x80\xAF", 0, fffd + fffd + fffd},
        CasUtf8{"demiCodet", "a\xED\xA0\x80", 1, "a" + fffd + fffd + fffd},
        CasUtf8{"auDelaDe10FFFF", "\xF4\x90\x80\x80", 0, fffd + fffd + fffd + fffd},
        CasUtf8{"dernierPointDeCode", "\xF4\x8F\xBF\xBF", 4, "\xF4\x8F\xBF\xBF"},
        CasUtf8{"octetFE", "\xFE", 0, fffd}),
    [](const auto& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace kemora
