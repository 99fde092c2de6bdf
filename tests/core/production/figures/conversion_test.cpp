/*
 * Checks the feed conversion index: kilograms of feed given divided by kilograms of fish gained.
 * Each case fills the sampling, feed, harvest and sale tables around one fixed batch, works out
 * the batch state once, and passes it to both forms of the calculation, which must agree. No index
 * is expected when the gain or the feed is not above zero.
 */
#include "core/production/figures/conversion.hpp"

#include <gtest/gtest.h>

#include "tests/core/production/figures/tables_test.hpp"

namespace kemora {
namespace {

using test::table;

// 1000 fish stocked at 5 g (5 kg); 200 g now.
constexpr const char* lots =
    R"([{"id":"L1","statut":"En cours","nombreInitial":1000,"poidsMoyenInitial":5,"dateEmpoissonnement":"2024-01-01"}])";
constexpr const char* pesee = R"([{"id":"e1","lotId":"L1","date":"2024-05-01","poidsMoyen":200}])";

// An empty optional means that no index can be given, which is different from an index of 0.
struct CasIndice {
  const char* nom;
  const char* echantillonnages;
  const char* distributions;
  const char* production;
  const char* ventes;
  std::optional<double> indice;
};

class Indices : public ::testing::TestWithParam<CasIndice> {};

TEST_P(Indices, indiceDeConversion) {
  const auto& c = GetParam();
  // Positional tables: batches, samplings, harvests, sales and feed, with null in the second and
  // fourth places.
  const ContexteProduction ctx(TablesProduction{table(lots), nullptr, table(c.echantillonnages), nullptr, table(c.production),
                                                table(c.ventes), table(c.distributions)});
  const auto& lot = ctx.lots()[0].get_object();
  const EtatLot etat = etatDuLot(ctx, lot);
  // Compared exactly, so the index must already be rounded to two decimals: 300 ÷ 195 = 1.538 has
  // to come back as 1.54.
  EXPECT_EQ(indiceDeConversion(ctx, lot, etat), c.indice);
  EXPECT_EQ(indiceDeConversion(lot, etat, fiches(*ctx.tables().distributions)), c.indice);
}

// Feed in bags is left out because it has no weight in kilograms, so a batch fed in bags alone has
// no index. Tonnes are converted, 0.39 t being 390 kg, and feed for another batch is ignored. A
// harvest counts as gain: 900 × 0.2 + 20 − 5 = 195 kg. At 4 g the batch weighs 4 kg against 5 kg
// stocked, a loss; with no sampling it stays at 5 g and the gain is zero.
INSTANTIATE_TEST_SUITE_P(
    Cas, Indices,
    ::testing::Values(
        // 1000 × 0.2 kg = 200 kg − 5 kg stocked = 195 kg gained; 390 kg of feed.
        CasIndice{"simple", pesee, R"([{"id":"a1","lotId":"L1","quantite":390,"unite":"kg"}])", "", "", 2.0},
        CasIndice{"sacsNeComptentPas", pesee,
                  R"([{"id":"a1","lotId":"L1","quantite":390,"unite":"kg"},{"id":"a2","lotId":"L1","quantite":10,"unite":"sacs"}])",
                  "", "", 2.0},
        CasIndice{"tonnesEnKg", pesee,
                  R"([{"id":"a1","lotId":"L1","quantite":0.39,"unite":"tonnes"},{"id":"a2","lotId":"L2","quantite":5,"unite":"tonnes"}])",
                  "", "", 2.0},
        CasIndice{"recolteDansLeGain", pesee, R"([{"id":"a1","lotId":"L1","quantite":390,"unite":"kg"}])",
                  R"([{"id":"p1","lotId":"L1","nombrePoissons":100,"quantite":20,"unite":"kg"}])", "", 2.0},
        // 100 sold alive at 200 g: 900 × 0.2 = 180 kg + 20 kg sold − 5 kg = 195 kg, not 175 kg.
        CasIndice{"venteVivanteDansLeGain", pesee, R"([{"id":"a1","lotId":"L1","quantite":390,"unite":"kg"}])", "",
                  R"([{"id":"v1","nature":"Poissons vivants","lotId":"L1","quantite":100}])", 2.0},
        CasIndice{"arrondiADeuxDecimales", pesee, R"([{"id":"a1","lotId":"L1","quantite":300,"unite":"kg"}])", "", "", 1.54},
        CasIndice{"pertesDePoidsSansIndice", R"([{"id":"e1","lotId":"L1","date":"2024-05-01","poidsMoyen":4}])",
                  R"([{"id":"a1","lotId":"L1","quantite":390,"unite":"kg"}])", "", "", std::nullopt},
        CasIndice{"gainNulSansIndice", "", R"([{"id":"a1","lotId":"L1","quantite":390,"unite":"kg"}])", "", "", std::nullopt},
        CasIndice{"sansAlimentSansIndice", pesee, R"([{"id":"a1","lotId":"L1","quantite":3,"unite":"sacs"}])", "", "",
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace kemora
