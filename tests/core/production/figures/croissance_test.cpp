/*
 * Checks the growth figures of a batch: its latest usable sampling, its recent and overall daily
 * gain, and the days left before its target weight. Each case parses its samplings into a
 * production context, computes the growth from it, then passes that growth and the batch state on
 * to the days calculation. The growth is also recomputed from the whole samplings table and must
 * serialise to the same JSON.
 */
#include "core/production/figures/croissance.hpp"

#include <gtest/gtest.h>

#include "tests/core/production/figures/tables_test.hpp"

namespace kemora {
namespace {

using test::table;

// A single object without brackets, so the test wraps it in "[" and "]" before parsing it as a
// table. Every case starts from these figures: 5 g on 2024-01-01, aiming at 350 g.
constexpr const char* lot =
    R"({"id":"L1","statut":"En cours","nombreInitial":100,"poidsMoyenInitial":5,"dateEmpoissonnement":"2024-01-01","poidsCible":350})";

struct CasCroissance {
  const char* nom;
  const char* echantillonnages;
  const char* dernierId;  // nullptr: none
  std::optional<double> gmqRecent, gmqGlobal;
  std::optional<int> joursAvantCible;
};

class Croissances : public ::testing::TestWithParam<CasCroissance> {};

TEST_P(Croissances, croissanceDuLotEtJoursAvantCible) {
  const auto& c = GetParam();
  // The tables go in by position, samplings third; the null ones are not needed by these figures.
  // The context must outlive the references and pointers taken from it below.
  const ContexteProduction ctx(
      TablesProduction{table(std::string("[") + lot + "]"), nullptr, table(c.echantillonnages), nullptr, nullptr, nullptr, nullptr});
  const auto& l = ctx.lots()[0].get_object();
  const Croissance cr = croissanceDuLot(ctx, l);
  if (c.dernierId) {
    ASSERT_NE(cr.dernier, nullptr);
    EXPECT_EQ(cr.dernier->at("id").as_string(), c.dernierId);
  } else {
    EXPECT_EQ(cr.dernier, nullptr);
  }
  // The comparison is exact, so expected gains are written as rounded to two decimals: 51 / 44 =
  // 1.159… is 1.16.
  EXPECT_EQ(cr.gmqRecent, c.gmqRecent);
  EXPECT_EQ(cr.gmqGlobal, c.gmqGlobal);
  EXPECT_EQ(joursAvantCible(l, etatDuLot(ctx, l), cr), c.joursAvantCible);
  EXPECT_EQ(boost::json::value(versJson(croissanceDuLot(l, fiches(*ctx.tables().echantillonnages)))),
            boost::json::value(versJson(cr)));
}

// Gains need elapsed days and the estimate needs a positive gain with weight still to put on. A
// sampling on the stocking day gives zero days, hence no gain. From 35 g to 30 g in 10 days is
// -0.5 recent, while 25 / 40 = 0.625 overall gives 0.63, yet no estimate follows.
INSTANTIATE_TEST_SUITE_P(
    Cas, Croissances,
    ::testing::Values(
        CasCroissance{"sansEchantillonnage", "", nullptr, std::nullopt, std::nullopt, std::nullopt},
        // 30 days after stocking at 35 g from 5 g: 1 g/day; 315 g still to gain.
        CasCroissance{"unEchantillonnage", R"([{"id":"e1","lotId":"L1","date":"2024-01-31","poidsMoyen":35}])", "e1", 1.0, 1.0,
                      315},
        // 14 days later at 56 g: 21 / 14 = 1.5 recent, 51 / 44 = 1.159… global; ceil(294 / 1.5) = 196.
        CasCroissance{"deuxEchantillonnages",
                      R"([{"id":"e2","lotId":"L1","date":"2024-02-14","poidsMoyen":56},
                          {"id":"e1","lotId":"L1","date":"2024-01-31","poidsMoyen":35}])",
                      "e2", 1.5, 1.16, 196},
        CasCroissance{"leJourDEmpoissonnement", R"([{"id":"e1","lotId":"L1","date":"2024-01-01","poidsMoyen":8}])", "e1",
                      std::nullopt, std::nullopt, std::nullopt},
        CasCroissance{"poidsInutilisablesIgnores",
                      R"([{"id":"e1","lotId":"L1","date":"2024-01-31","poidsMoyen":35},
                          {"id":"e2","lotId":"L1","date":"2024-02-14","poidsMoyen":0},
                          {"id":"e3","lotId":"L1","date":"2024-02-20","poidsMoyen":"lourd"},
                          {"id":"e4","lotId":"L2","date":"2024-03-01","poidsMoyen":90}])",
                      "e1", 1.0, 1.0, 315},
        CasCroissance{"perteDePoids",
                      R"([{"id":"e1","lotId":"L1","date":"2024-01-31","poidsMoyen":35},
                          {"id":"e2","lotId":"L1","date":"2024-02-10","poidsMoyen":30}])",
                      "e2", -0.5, 0.63, std::nullopt},
        CasCroissance{"cibleAtteinte", R"([{"id":"e1","lotId":"L1","date":"2024-06-01","poidsMoyen":400}])", "e1", 2.6, 2.6,
                      std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(JoursAvantCible, arrondiAuJourSuperieur) {
  const auto l = test::objet(R"({"poidsCible":100})");
  EtatLot etat;
  etat.poidsMoyen = 99;
  Croissance c;
  c.gmqRecent = 0.3;
  EXPECT_EQ(joursAvantCible(l, etat, c), 4);  // 1 / 0.3 = 3.33…
  // A zero gain never reaches the target, so the result is empty and no division takes place.
  c.gmqRecent = 0;
  EXPECT_EQ(joursAvantCible(l, etat, c), std::nullopt);
}

}  // namespace
}  // namespace kemora
