/*
 * Runs two next-code generators side by side on the same JSON records, then checks the form and
 * distinctness of generated identifiers. Each CasCode row becomes an array of records that both
 * generators read with the same prefix, so a row shows where they agree and where they part.
 */
#include "core/store/codes.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace kemora {
namespace {

namespace json = boost::json;


struct CasCode {
  std::vector<const char*> codes;
  const char* prefixe;
  const char* finales;   // prochainCode
  const char* chiffres;  // prochainCodeChiffres
};

class Codes : public ::testing::TestWithParam<CasCode> {};

TEST_P(Codes, lesDeuxGenerateurs) {
  json::array t;
  for (const char* c : GetParam().codes) t.push_back(json::object{{"id", "x"}, {"code", c}});
  EXPECT_EQ(prochainCode(t, GetParam().prefixe), GetParam().finales);
  EXPECT_EQ(prochainCodeChiffres(t, GetParam().prefixe), GetParam().chiffres);
}

// The generators part on digits that are not at the end. From X-12A the first finds no final
// number and starts at 0001, while the second gathers 12 and gives 0013; from A1-0005 the first
// reads 5, the second joins the digits into 10005. Four digits is a minimum width, and the last
// row exceeds a 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cas, Codes,
    ::testing::Values(CasCode{{"LOT-0009", "LOT-0010"}, "LOT", "LOT-0011", "LOT-0011"},
                      CasCode{{}, "LOT", "LOT-0001", "LOT-0001"},
                      CasCode{{"LOT-9999"}, "LOT", "LOT-10000", "LOT-10000"},
                      CasCode{{"X-12A"}, "PIS", "PIS-0001", "PIS-0013"},
                      CasCode{{"PIS-0003", "PIS-0001"}, "PIS", "PIS-0004", "PIS-0004"},
                      CasCode{{"A1-0005"}, "FRM", "FRM-0006", "FRM-10006"},
                      CasCode{{"", "sans chiffre"}, "ECH", "ECH-0001", "ECH-0001"},
                      CasCode{{"LOT-99999999999999999999999"}, "LOT", "LOT-100000000000000000000000",
                              "LOT-100000000000000000000000"}));

TEST(Codes, recordSansCodeOuNonObjetCompteZero) {
  // The number 12 is not read as a code: the result follows SAN-0002, where 12 would have led to
  // 0013.
  json::array t{json::object{{"id", "a"}}, json::object{{"id", "b"}, {"code", 12}}, json::value(nullptr),
                json::object{{"id", "c"}, {"code", "SAN-0002"}}};
  EXPECT_EQ(prochainCode(t, "SAN"), "SAN-0003");
  EXPECT_EQ(prochainCodeChiffres(t, "SAN"), "SAN-0003");
}

TEST(Identifiant, uuidVersion4MinusculesEtDistincts) {
  // The 4 fixes the UUID version and [89ab] the variant; regex_match needs the whole string to
  // fit.
  const std::regex forme("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> vus;
  for (int i = 0; i < 200; ++i) {
    std::string id = nouvelIdentifiant();
    EXPECT_TRUE(std::regex_match(id, forme)) << id;
    vus.insert(id);
  }
  EXPECT_EQ(vus.size(), 200u);
}

}  // namespace
}  // namespace kemora
