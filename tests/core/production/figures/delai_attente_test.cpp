/*
 * Checks until which date a batch stays under a withdrawal period after treatment, for a given
 * day. Each case parses health records into a context, asks for the end date through the context,
 * then asks again with the whole health table, and both answers must agree. An empty string means
 * that no period applies on that day.
 */
#include "core/production/figures/delai_attente.hpp"

#include <gtest/gtest.h>

#include "tests/core/production/figures/tables_test.hpp"

namespace kemora {
namespace {

using test::table;

// The end is the treatment date plus the delay: 2024-03-10 plus 10 days is 2024-03-20, and that
// last day is still covered.
constexpr const char* traitement0310 =
    R"([{"id":"s1","statut":"Réalisé","cible":"Lot","lotId":"L1","date":"2024-03-10","delaiAttenteJours":10}])";
// The second delay is the text "10" and must count like the number, ending on 2024-03-25.
constexpr const char* deuxTraitements =
    R"([{"id":"s1","statut":"Réalisé","cible":"Lot","lotId":"L1","date":"2024-03-10","delaiAttenteJours":10},
        {"id":"s2","statut":"Réalisé","cible":"Lot","lotId":"L1","date":"2024-03-15","delaiAttenteJours":"10"}])";

struct CasDelai {
  const char* nom;
  const char* sante;
  const char* jour;
  const char* fin;
};

class Delais : public ::testing::TestWithParam<CasDelai> {};

TEST_P(Delais, finDelaiAttente) {
  const auto& c = GetParam();
  const ContexteProduction ctx(
      TablesProduction{table(R"([{"id":"L1"}])"), nullptr, nullptr, table(c.sante), nullptr, nullptr, nullptr});
  const auto& lot = ctx.lots()[0].get_object();
  // The date asked about is only compared with the end of each period, not with the treatment's
  // start.
  EXPECT_EQ(finDelaiAttente(ctx, lot, c.jour), c.fin);
  EXPECT_EQ(finDelaiAttente(lot, fiches(*ctx.tables().sante), c.jour), c.fin);
}

// The latest end wins, even when its treatment is dated after the day asked: on 2024-03-12 the
// answer is already 2024-03-25. Planned treatments, other batches, broodstock targets, zero delays
// and dates not written year first add nothing.
INSTANTIATE_TEST_SUITE_P(
    Cas, Delais,
    ::testing::Values(
        CasDelai{"dernierJourEncoreSousDelai", traitement0310, "2024-03-20", "2024-03-20"},
        CasDelai{"lendemainLibre", traitement0310, "2024-03-21", ""},
        // The harvest form asks with the harvest date: one dated before the treatment still gets the warning.
        CasDelai{"recolteAvantLeTraitementAverti", traitement0310, "2024-03-05", "2024-03-20"},
        CasDelai{"deuxTraitementsLePlusTardif", deuxTraitements, "2024-03-12", "2024-03-25"},
        CasDelai{"deuxTraitementsApresLePremier", deuxTraitements, "2024-03-21", "2024-03-25"},
        CasDelai{"deuxTraitementsDernierJour", deuxTraitements, "2024-03-25", "2024-03-25"},
        CasDelai{"deuxTraitementsFinis", deuxTraitements, "2024-03-26", ""},
        CasDelai{"traitementPlanifieNImposeRien",
                 R"([{"id":"s1","statut":"Planifié","cible":"Lot","lotId":"L1","date":"2024-03-10","delaiAttenteJours":10}])",
                 "2024-03-12", ""},
        CasDelai{"autreLotOuGeniteur",
                 R"([{"id":"s1","statut":"Réalisé","cible":"Lot","lotId":"L2","date":"2024-03-10","delaiAttenteJours":10},
                     {"id":"s2","statut":"Réalisé","cible":"Géniteur","lotId":"L1","date":"2024-03-10","delaiAttenteJours":10}])",
                 "2024-03-12", ""},
        CasDelai{"sansDelaiOuDateIllisible",
                 R"([{"id":"s1","statut":"Réalisé","cible":"Lot","lotId":"L1","date":"2024-03-10","delaiAttenteJours":0},
                     {"id":"s2","statut":"Réalisé","cible":"Lot","lotId":"L1","date":"10/03/2024","delaiAttenteJours":10}])",
                 "2024-03-12", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace kemora
