/*
 * Pins the JSON text layer to what JSON.stringify writes. analyserJson turns a text into a value
 * and reports trouble through an error code; texteJson writes the value back. A table of input and
 * output pairs covers number formats, spacing, key order and escapes, while separate tests cover
 * several numbers in one array, non-finite doubles, exact round trips and refused input.
 */
#include "core/store/json_texte.hpp"

#include <gtest/gtest.h>

namespace kemora {
namespace {

struct CasTexte {
  const char* entree;   // JSON text as parsed
  const char* attendu;  // what JSON.stringify writes for the same value
};

class TexteCommeNavigateur : public ::testing::TestWithParam<CasTexte> {};

TEST_P(TexteCommeNavigateur, ecritCeQueJsonStringifyEcrit) {
  boost::system::error_code ec;
  EXPECT_EQ(texteJson(analyserJson(GetParam().entree, ec)), GetParam().attendu);
  EXPECT_FALSE(ec);
}

// Decimal notation reaches up to, but not including, 1e21: 1e20 is written as 21 digits and 1e21
// as 1e+21. At the small end 1e-6 stays 0.000001 and 1e-7 keeps its exponent. 9007199254740993 is
// 2^53 + 1, which no double can hold, so it comes back ending in 992.
INSTANTIATE_TEST_SUITE_P(
    Cas, TexteCommeNavigateur,
    ::testing::Values(
        CasTexte{"12.5", "12.5"}, CasTexte{"1.25e1", "12.5"}, CasTexte{"0.1", "0.1"}, CasTexte{"1e21", "1e+21"},
        CasTexte{"1e20", "100000000000000000000"}, CasTexte{"123456789012345680000", "123456789012345680000"},
        CasTexte{"0.000001", "0.000001"}, CasTexte{"1e-7", "1e-7"}, CasTexte{"1.5e-7", "1.5e-7"},
        CasTexte{"-2.5e-8", "-2.5e-8"}, CasTexte{"5.0", "5"}, CasTexte{"-0.0", "0"}, CasTexte{"1000", "1000"},
        CasTexte{"-42", "-42"}, CasTexte{"0.30000000000000004", "0.30000000000000004"},
        CasTexte{"1.7976931348623157e308", "1.7976931348623157e+308"}, CasTexte{"5e-324", "5e-324"},
        CasTexte{"9007199254740993", "9007199254740992"}, CasTexte{"18446744073709551615", "18446744073709552000"},
        CasTexte{"123.456", "123.456"}, CasTexte{"1e-6", "0.000001"}, CasTexte{"2.5e+25", "2.5e+25"},
        CasTexte{R"({"b":1,"a":[true,false,null],"c":{}})", R"({"b":1,"a":[true,false,null],"c":{}})"},
        CasTexte{R"( { "x" : [ 1 , 2 ] } )", R"({"x":[1,2]})"},
        CasTexte{R"("guillemet \" barre \\ / fin")", R"("guillemet \" barre \\ / fin")"},
        CasTexte{R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        CasTexte{R"("\u0001\u001f\u007f")", "\"\\u0001\\u001f\x7f\""},
        CasTexte{R"("\u00e9\u2028\u2029")", "\"é\u2028\u2029\""},
        CasTexte{R"("Aïcha « Les Pêcheurs »")", R"("Aïcha « Les Pêcheurs »")"}));

TEST(TexteNombre, exposantLuDansCeQuiVientDEtreEcrit) {
  // A longer number written first leaves its digits behind in the work buffer.
  EXPECT_EQ(texteJson(json::parse("[1.5,0.6,123456.789,0.6,1e-7,350,2.5e+21,0.6]")),
            "[1.5,0.6,123456.789,0.6,1e-7,350,2.5e+21,0.6]");
}

// JSON has no token for infinity or NaN, so null keeps the written text parseable.
TEST(TexteNombre, nonFinisDeviennentNull) {
  EXPECT_EQ(texteNombre(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(texteNombre(std::numeric_limits<double>::quiet_NaN()), "null");
}

}  // namespace
}  // namespace kemora

namespace kemora {
namespace {

// Each text is already in the form texteJson writes, so a reading error of one unit shows up as a
// different text.
TEST(AnalyseJson, nombresArrondisCorrectementEtTexteRetrouve) {
  // Full-precision doubles that Boost.JSON 1.81's own parser reads one unit off.
  for (const char* t : {"123456789012345680000", "0.30000000000000004", "8.200000000000001", "-2.2250738585072014e-308",
                        "1.7976931348623157e+308", "0.1", "-12.5", "4.35"}) {
    boost::system::error_code ec;
    json::value v = analyserJson(t, ec);
    ASSERT_FALSE(ec) << t;
    EXPECT_EQ(texteJson(v), t);
  }
}

// Two of the texts begin with a complete value, so a parser that stopped after the first value
// would accept them.
TEST(AnalyseJson, texteInvalideOuSuiviDeDechetsRefuse) {
  for (const char* t : {"", "[1,", "{\"a\":1} x", "nul", "[1] [2]"}) {
    boost::system::error_code ec;
    analyserJson(t, ec);
    EXPECT_TRUE(ec) << t;
  }
}

}  // namespace
}  // namespace kemora
