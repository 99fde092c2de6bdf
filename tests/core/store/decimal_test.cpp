// Exact decimals: reading what a user types (every white space between groups of digits),
// products, and rounding to the whole franc with halves upward.
#include "core/store/decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/registre/formulaire.hpp"

namespace kemora {
namespace {

struct CasLecture {
  const char* nom;
  const char* texte;
  // Empty when the text is not a number; all three readers must then return nothing.
  std::optional<double> attendu;
};

class LectureDecimal : public ::testing::TestWithParam<CasLecture> {};

// The same reading for decimalSaisi, the form fields and the exact decimal.
TEST_P(LectureDecimal, chaqueEspaceSepareLesMilliers) {
  const auto& c = GetParam();
  const std::optional<Decimal> d = decimalDeTexte(c.texte);
  EXPECT_EQ(d.has_value(), c.attendu.has_value());
  // EXPECT lets the test go on after a mismatch, so both optionals are checked again before they
  // are dereferenced.
  if (d && c.attendu) EXPECT_EQ(enDouble(*d), *c.attendu);
  EXPECT_EQ(decimalSaisi(c.texte), c.attendu);
  const json::object formulaire{{"n", c.texte}};
  EXPECT_EQ(nombreDuChamp(formulaire, "n"), c.attendu);
}

// A space is accepted only before groups of three digits: 12 345 678 is read, but 1 25 is refused,
// and so is 1250 000 for its first group of four. No space may stand inside the fraction, and a
// point together with a comma is refused. U+200B has no width and does not count as a space.
INSTANTIATE_TEST_SUITE_P(
    Cas, LectureDecimal,
    ::testing::Values(CasLecture{"espace", "1 250,5", 1250.5}, CasLecture{"insecable", "1\u00A0250,5", 1250.5},
                      CasLecture{"fineInsecable", "1\u202F250,5", 1250.5}, CasLecture{"fine", "1\u2009250,5", 1250.5},
                      CasLecture{"chiffre", "1\u2007250,5", 1250.5}, CasLecture{"ideographique", "1\u3000250,5", 1250.5},
                      CasLecture{"tabulation", "1\t250,5", 1250.5}, CasLecture{"millions", "12\u202F345\u202F678", 12345678},
                      CasLecture{"autour", "\u00A0 -1\u202F250.5\u202F", -1250.5},
                      CasLecture{"moinsTypographique", "\u22122,5", -2.5}, CasLecture{"virgule", "0,47", 0.47},
                      CasLecture{"sansEntier", ",5", 0.5}, CasLecture{"groupeDeDeux", "1 25", std::nullopt},
                      CasLecture{"premierGroupeDeQuatre", "1250 000", std::nullopt},
                      CasLecture{"espaceDansLaFraction", "1,250 5", std::nullopt},
                      CasLecture{"deuxSeparateurs", "1.250,5", std::nullopt},
                      CasLecture{"mot", "douze", std::nullopt},
                      CasLecture{"espaceInconnu", "1\u200B250", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(LectureDecimal, unChampVideEstZeroPourUnNombreEtRienPourUnDecimal) {
  EXPECT_FALSE(decimalSaisi("\u202F"));
  EXPECT_FALSE(decimalSaisi("1e3"));
  // The form reader is wider than decimalSaisi: a blank field counts as 0 and the exponent form
  // 1e3 is read as 1000.
  EXPECT_EQ(nombreDuChamp(json::object{{"n", "\u202F"}}, "n"), 0.0);
  EXPECT_EQ(nombreDuChamp(json::object{{"n", "1e3"}}, "n"), 1000.0);
}

struct CasArrondi {
  const char *a, *b;
  // Empty when the result would pass 9007199254740991, which is 2^53 - 1. Adding a half to that
  // value rounds up to 2^53, and 3 × 3002399751580331 is 2^53 + 1, so both give nothing.
  std::optional<std::int64_t> attendu;
};

TEST(EntierDemiHaut, surLaValeurExacteDuProduit) {
  // Halves go towards plus infinity, not away from zero: 1010.5 gives 1011 and -2.5 gives -2,
  // while -2.51 lies beyond the half and gives -3.
  const CasArrondi cas[] = {{"0,47", "2150", 1011},  {"0,4699", "2150", 1010}, {"1010,5", "1", 1011},
                            {"1010,49", "1", 1010},  {"-2,5", "1", -2},        {"-2,51", "1", -3},
                            {"0,004", "1", 0},       {"0,5", "1", 1},          {"1,005", "1000", 1005},
                            {"0,35", "0,01", 0},     {"9007199254740991", "1", 9007199254740991},
                            {"9007199254740991,5", "1", std::nullopt},         {"3", "3002399751580331", std::nullopt}};
  for (const auto& c : cas) EXPECT_EQ(entierDemiHaut(produit(*decimalDeTexte(c.a), *decimalDeTexte(c.b))), c.attendu) << c.a << " × " << c.b;
}

TEST(DecimalDeNombre, leTexteLePlusCourtDuNombre) {
  // 0.47 × 2150 in binary is 1010.4999…; from the shortest texts it is exactly 1010.5.
  EXPECT_LT(0.47 * 2150, 1010.5);
  EXPECT_EQ(entierDemiHaut(produit(*decimalDeNombre(0.47), *decimalDeNombre(2150))), 1011);
  // 11000 × 0.35 is 3850, a hundredth of it is 38.5, and the half goes up to 39.
  EXPECT_EQ(entierDemiHaut(centieme(produit(*decimalDeNombre(11000), *decimalDeNombre(0.35)))), 39);
  // Values usually written with an exponent must survive the trip too, although decimalSaisi
  // refuses that form when typed.
  EXPECT_EQ(enDouble(*decimalDeNombre(-1e-7)), -1e-7);
  EXPECT_EQ(enDouble(*decimalDeNombre(1e21)), 1e21);
  EXPECT_FALSE(decimalDeNombre(std::nan("")));
}

}  // namespace
}  // namespace kemora
