/*
 * Checks how a pond's status, emptying dates and volume are worked out from JSON tables. Each
 * status case turns its pond and batch texts into a context, asks for the status on a given day,
 * then asks again with the bare batch rows and expects the same answer. Emptying dates, which come
 * from closed batches and outgoing transfers, decide whether a pond is still drying out or can be
 * stocked again. Reference days are passed in, so the results do not depend on the day the tests
 * run.
 */
#include "core/production/figures/bassin.hpp"

#include <gtest/gtest.h>

#include "tests/core/production/figures/tables_test.hpp"

namespace kemora {
namespace {

using test::table;

// The pond is the text of one object and the batches that of a whole array; the test adds the
// brackets around the pond.
struct CasStatut {
  const char* nom;
  const char* bassin;  // B1
  const char* lots;
  const char* jour;
  const char* libelle;
  bool disponible;
  const char* detail;
};

class Statuts : public ::testing::TestWithParam<CasStatut> {};

TEST_P(Statuts, statutBassin) {
  const auto& c = GetParam();
  // The tables are given by position: batches first, ponds second, and the five this status does
  // not need are null. Swapping the first two would still compile.
  const ContexteProduction ctx(
      TablesProduction{table(c.lots), table(std::string("[") + c.bassin + "]"), nullptr, nullptr, nullptr, nullptr, nullptr});
  const auto& bassin = ctx.bassins()[0].get_object();
  const StatutBassin s = statutBassin(ctx, bassin, c.jour);
  EXPECT_EQ(s.libelle, c.libelle);
  EXPECT_EQ(s.disponible, c.disponible);
  EXPECT_EQ(s.detail, c.detail);
  // The whole batch table, as callers without a context pass it, gives the same status.
  EXPECT_EQ(boost::json::value(versJson(statutBassin(bassin, fiches(ctx.lots()), c.jour))), boost::json::value(versJson(s)));
}

// Shared by most drying cases: a 15-day minimum and a batch closed on 2024-05-01 make the pond
// ready on 2024-05-16.
constexpr const char* actif15 = R"({"id":"B1","statut":"Actif","assecMinJours":15})";
constexpr const char* ferme0501 =
    R"([{"id":"L1","code":"LOT-0001","statut":"Récolté","bassinId":"B1","dateFin":"2024-05-01"}])";

// The ready day itself is available: on 16 May exactly 15 days have passed. A transfer out on 8
// May is later than the closure on 1 May, so the count restarts from it and the pond is ready on
// 23 May. A closed batch without an end date gives no emptying date, so the pond reads as if it
// had never been stocked. An inactive or missing status wins over running batches, and a minimum
// given as the text "15" works like the number.
INSTANTIATE_TEST_SUITE_P(
    Cas, Statuts,
    ::testing::Values(
        CasStatut{"jamaisEmpoissonne", actif15, R"([{"id":"L9","code":"LOT-0009","statut":"En cours","bassinId":"B2"}])",
                  "2024-05-10", "Disponible", true, "Jamais empoissonné"},
        CasStatut{"premierLot", actif15, R"([{"id":"L1","code":"LOT-0001","statut":"En cours","bassinId":"B1"}])", "2024-05-10",
                  "En production", false, "LOT-0001"},
        CasStatut{"deuxLotsEnOrdreDeTable", actif15,
                  R"([{"id":"L3","code":"LOT-0003","statut":"En cours","bassinId":"B1"},
                      {"id":"L2","code":"LOT-0002","statut":"Perdu","bassinId":"B1","dateFin":"2024-04-01"},
                      {"id":"L1","code":"LOT-0001","statut":"En cours","bassinId":"B1"}])",
                  "2024-05-10", "En production", false, "LOT-0003, LOT-0001"},
        CasStatut{"enAssec", actif15, ferme0501, "2024-05-10", "En assec", false, "prêt le 16/05/2024"},
        CasStatut{"assecTermine", actif15, ferme0501, "2024-05-16", "Disponible", true, "vidé depuis 15 j"},
        CasStatut{"transfertPlusRecentQueLaCloture", actif15,
                  R"([{"id":"L1","code":"LOT-0001","statut":"Récolté","bassinId":"B1","dateFin":"2024-05-01"},
                      {"id":"L2","code":"LOT-0002","statut":"En cours","bassinId":"B2",
                       "transferts":[{"date":"2024-05-08","deBassinId":"B1","versBassinId":"B2"}]}])",
                  "2024-05-16", "En assec", false, "prêt le 23/05/2024"},
        CasStatut{"inactifMalgreLesLots", R"({"id":"B1","statut":"Inactif"})",
                  R"([{"id":"L1","code":"LOT-0001","statut":"En cours","bassinId":"B1"}])", "2024-05-10", "Hors service", false,
                  "Bassin inactif"},
        CasStatut{"sansStatut", R"({"id":"B1"})", "", "2024-05-10", "Hors service", false, "Bassin inactif"},
        CasStatut{"sansAssecDisponibleLeJourMeme", R"({"id":"B1","statut":"Actif"})", ferme0501, "2024-05-01", "Disponible",
                  true, "vidé depuis 0 j"},
        CasStatut{"videApresLeJourDeReference", R"({"id":"B1","statut":"Actif","assecMinJours":0})", ferme0501, "2024-04-28",
                  "En assec", false, "prêt le 01/05/2024"},
        CasStatut{"lotEnCoursSansDateFinNeVidePas", actif15,
                  R"([{"id":"L1","code":"LOT-0001","statut":"Récolté","bassinId":"B1","dateFin":""}])", "2024-05-10",
                  "Disponible", true, "Jamais empoissonné"},
        CasStatut{"assecEnTexte", R"({"id":"B1","statut":"Actif","assecMinJours":"15"})", ferme0501, "2024-05-10", "En assec",
                  false, "prêt le 16/05/2024"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A batch empties its pond when it is closed, not while it runs, so the end date of L2 is ignored.
// A transfer empties the pond it leaves: L3 gives 1 March to B1 and 1 April to B2. The vectors are
// compared in order; here table order and newest first give the same sequence, so this data does
// not tell them apart.
TEST(DatesDeVidange, cloturesEtTransfertsSortants) {
  const auto lots = table(R"([
      {"id":"L1","statut":"Récolté","bassinId":"B1","dateFin":"2024-05-01"},
      {"id":"L2","statut":"En cours","bassinId":"B1","dateFin":"2024-06-01"},
      {"id":"L3","statut":"En cours","bassinId":"B2","transferts":[{"date":"2024-03-01","deBassinId":"B1","versBassinId":"B2"},
                                                               {"date":"2024-04-01","deBassinId":"B2","versBassinId":"B3"}]},
      {"id":"L4","statut":"Perdu","bassinId":"B2","dateFin":"2024-02-01"}])");
  EXPECT_EQ(datesDeVidange("B1", fiches(*lots)), (std::vector<std::string>{"2024-05-01", "2024-03-01"}));
  EXPECT_EQ(datesDeVidange("B2", fiches(*lots)), (std::vector<std::string>{"2024-04-01", "2024-02-01"}));
  const ContexteProduction ctx(TablesProduction{lots, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
  EXPECT_EQ(datesDeVidange(ctx, "B1"), (std::vector<std::string>{"2024-05-01", "2024-03-01"}));
  EXPECT_TRUE(datesDeVidange(ctx, "B9").empty());
}

// Surface times depth, with numbers in text form accepted: "20" × "2" = 40. A negative, unreadable
// or missing measure gives 0 rather than an error, and so does a null pond.
TEST(VolumeBassin, surfaceParProfondeur) {
  const std::pair<const char*, double> cas[] = {{R"({"surface":100,"profondeur":1.5})", 150},
                                                {R"({"surface":"20","profondeur":"2"})", 40},
                                                {R"({"surface":-20,"profondeur":2})", 0},
                                                {R"({"surface":"grand","profondeur":2})", 0},
                                                {R"({"surface":100})", 0}};
  for (const auto& [texte, attendu] : cas) {
    // Kept in a named variable because the function takes a pointer, which must stay valid during
    // the call.
    const auto b = test::objet(texte);
    EXPECT_DOUBLE_EQ(volumeBassin(&b), attendu) << texte;
  }
  EXPECT_EQ(volumeBassin(nullptr), 0);
}

}  // namespace
}  // namespace kemora
