/*
 * Checks the helpers that stand between stored JSON values and the numbers shown or computed.
 * nombreSouple reads a JSON value as a double and falls back to 0 for what it cannot read;
 * afficherNombre rounds and formats with a decimal comma and U+202F between groups of three
 * digits; quantiteEnKg and arrondiDemiHaut convert and round. Tables of cases drive the first two,
 * and JSON input for nombreSouple goes through the same analyserJson as stored text.
 */
#include "core/store/nombres.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/store/json_texte.hpp"

namespace kemora {
namespace {

namespace json = boost::json;

// The EXPECT does not stop the test: on a parse error the caller still receives v, and the failure
// message carries the text at fault.
json::value lu(const char* texte) {
  boost::system::error_code ec;
  json::value v = analyserJson(texte, ec);
  EXPECT_FALSE(ec) << texte;
  return v;
}

// ---- afficherNombre ----
struct CasAffichage {
  // Becomes the suffix of the test name, so it must be unique within its table and made of
  // letters, digits or underscores.
  const char* nom;
  double valeur;
  // An upper limit rather than a fixed width: 12.5 with 2 decimals gives "12,5" and 12 gives "12".
  int decimales;
  const char* attendu;
};

class Affichage : public ::testing::TestWithParam<CasAffichage> {};

TEST_P(Affichage, afficherNombre) {
  const auto& c = GetParam();
  EXPECT_EQ(afficherNombre(c.valeur, c.decimales), c.attendu);
}

// Halves are judged on the decimal digits and go away from zero. The double nearest 1.005 lies
// slightly below it, so rounding the binary value would give 1,00 instead of the expected 1,01. A
// carry can add a group, as 999.995 becomes 1 000, and a result of zero loses its sign, as with
// -0.001.
INSTANTIATE_TEST_SUITE_P(
    Cas, Affichage,
    ::testing::Values(CasAffichage{"zero", 0, 2, "0"},
                      CasAffichage{"demiAuDessusEnDecimal", 0.125, 2, "0,13"},
                      CasAffichage{"demiQueLeBinaireCacherait", 1.005, 2, "1,01"},
                      CasAffichage{"quatreChiffresGroupes", 1500, 0, "1\u202F500"},
                      CasAffichage{"zerosFinauxOtes", 12.5, 2, "12,5"},
                      CasAffichage{"uneDecimaleEtGroupe", 1234.567, 1, "1\u202F234,6"},
                      CasAffichage{"entierSansVirgule", 12, 2, "12"},
                      CasAffichage{"millions", 1234567.891, 3, "1\u202F234\u202F567,891"},
                      CasAffichage{"negatifDemiLoinDeZero", -2.5, 0, "-3"},
                      CasAffichage{"negatifGroupe", -1234.5, 2, "-1\u202F234,5"},
                      CasAffichage{"retenueJusquAuxEntiers", 999.995, 2, "1\u202F000"},
                      CasAffichage{"arrondiAZeroSansSigne", -0.001, 2, "0"},
                      CasAffichage{"petit", 0.0004, 3, "0"},
                      CasAffichage{"petitArrondiVersLeHaut", 0.0005, 3, "0,001"},
                      CasAffichage{"troisDecimalesParDefautDesComptes", 2.0004, 3, "2"},
                      CasAffichage{"tresGrand", 1e21, 0, "1\u202F000\u202F000\u202F000\u202F000\u202F000\u202F000\u202F000"},
                      CasAffichage{"nonNombre", std::nan(""), 2, "0"},
                      CasAffichage{"infini", std::numeric_limits<double>::infinity(), 2, "0"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Affichage, deuxDecimalesParDefaut) { EXPECT_EQ(afficherNombre(3.14159), "3,14"); }

// A null pointer stands for a missing field and is treated like a JSON null. Text goes through
// numeric reading first, so "12.5" is displayed as 12,5 while "abc" gives 0.
TEST(Affichage, champAbsentVideOuIllisibleDonneZero) {
  const json::value vide = "", texte = "12.5", nul = nullptr, mot = "abc";
  EXPECT_EQ(afficherNombre(nullptr), "0");
  EXPECT_EQ(afficherNombre(&vide), "0");
  EXPECT_EQ(afficherNombre(&nul), "0");
  EXPECT_EQ(afficherNombre(&mot), "0");
  EXPECT_EQ(afficherNombre(&texte), "12,5");
}

// ---- nombreSouple ----
struct CasSouple {
  const char* nom;
  const char* json;  // the stored value
  double attendu;
};

class Souple : public ::testing::TestWithParam<CasSouple> {};

TEST_P(Souple, nombreSouple) {
  const auto& c = GetParam();
  const json::value v = lu(c.json);
  EXPECT_DOUBLE_EQ(nombreSouple(v), c.attendu);
  EXPECT_DOUBLE_EQ(nombreSouple(&v), c.attendu);
}

// A text must be numeric as a whole once outer spaces are removed, no-break ones included: "12kg"
// gives 0, not 12, and the comma in "12,5" also gives 0. Hexadecimal is read, so 0x1A is 16 + 10 =
// 26. "Infinity" and the overflowing "1e400" give 0, which keeps non-finite values out of later
// sums.
INSTANTIATE_TEST_SUITE_P(Cas, Souple,
                         ::testing::Values(CasSouple{"nombre", "12.5", 12.5}, CasSouple{"entier", "-7", -7},
                                           CasSouple{"texteNumerique", "\"12.5\"", 12.5},
                                           CasSouple{"texteAvecEspaces", "\"  42 \"", 42},
                                           CasSouple{"texteExposant", "\"1e3\"", 1000},
                                           CasSouple{"texteSigne", "\"+3\"", 3},
                                           CasSouple{"texteSansZero", "\".5\"", 0.5},
                                           CasSouple{"textePointFinal", "\"5.\"", 5},
                                           CasSouple{"texteHexadecimal", "\"0x1A\"", 26},
                                           CasSouple{"texteEspacesInsecables", "\"\\u00a0 7\\u202f\"", 7},
                                           CasSouple{"texteVide", "\"\"", 0},
                                           CasSouple{"texteVirgule", "\"12,5\"", 0},
                                           CasSouple{"texteMot", "\"abc\"", 0},
                                           CasSouple{"texteInfini", "\"Infinity\"", 0},
                                           CasSouple{"texteTropGrand", "\"1e400\"", 0},
                                           CasSouple{"texteNombrePuisMot", "\"12kg\"", 0},
                                           CasSouple{"nul", "null", 0}, CasSouple{"vrai", "true", 1},
                                           CasSouple{"objet", "{}", 0}, CasSouple{"liste", "[]", 0}),
                         [](const auto& info) { return std::string(info.param.nom); });

// The cast settles on the pointer overload: a json::value can also be built from nullptr, which
// would test a JSON null rather than an absent field.
TEST(Souple, absentDonneZero) { EXPECT_EQ(nombreSouple(static_cast<const json::value*>(nullptr)), 0); }

// ---- quantiteEnKg ----
TEST(QuantiteEnKg, seulsKgEtTonnesSontDesMasses) {
  EXPECT_DOUBLE_EQ(quantiteEnKg(2, "tonnes"), 2000);
  EXPECT_DOUBLE_EQ(quantiteEnKg(5, "sacs"), 0);
  EXPECT_DOUBLE_EQ(quantiteEnKg(7.5, "kg"), 7.5);
  EXPECT_DOUBLE_EQ(quantiteEnKg(7.5, "Kg"), 0);
  const json::value texte = "1.2", mot = "beaucoup";
  EXPECT_DOUBLE_EQ(quantiteEnKg(&texte, "tonnes"), 1200);
  EXPECT_DOUBLE_EQ(quantiteEnKg(&mot, "kg"), 0);
  EXPECT_DOUBLE_EQ(quantiteEnKg(nullptr, "kg"), 0);
}

// Halves go towards positive infinity, so -2.5 gives -2, where std::round and afficherNombre give
// -3. A result of -0 for -0.4 would also pass, since it compares equal to 0.
TEST(ArrondiDemiHaut, commeMathRound) {
  const std::pair<double, double> cas[] = {{2.5, 3}, {-2.5, -2}, {115.909, 116}, {-0.4, 0}, {1.4999, 1}, {7, 7}};
  for (const auto& [x, attendu] : cas) EXPECT_EQ(arrondiDemiHaut(x), attendu) << x;
}

}  // namespace
}  // namespace kemora
