// Exact decimals: products, and rounding to the whole franc with halves upward.
#include "core/store/decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kemora {
namespace {

struct CasArrondi {
  const char *a, *b;
  std::optional<std::int64_t> attendu;
};

TEST(EntierDemiHaut, surLaValeurExacteDuProduit) {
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
  EXPECT_EQ(entierDemiHaut(centieme(produit(*decimalDeNombre(11000), *decimalDeNombre(0.35)))), 39);
  EXPECT_EQ(enDouble(*decimalDeNombre(-1e-7)), -1e-7);
  EXPECT_EQ(enDouble(*decimalDeNombre(1e21)), 1e21);
  EXPECT_FALSE(decimalDeNombre(std::nan("")));
}

}  // namespace
}  // namespace kemora
