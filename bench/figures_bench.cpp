// Production figures over every batch and pond of an organisation: the time per batch must
// stay flat as the organisation grows (one parse, id maps, per-batch groups).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/production/figures/figures.hpp"

namespace kemora {
namespace {

namespace json = boost::json;

// n batches, two per pond, each with samplings, health records, a harvest, a sale and rations.
TablesProduction organisation(int n) {
  // Each batch adds twelve records over six of these tables, and ponds grow by one for two
  // batches, so the data are proportional to n.
  auto lots = std::make_shared<json::array>(), bassins = std::make_shared<json::array>(),
       echantillonnages = std::make_shared<json::array>(), sante = std::make_shared<json::array>(),
       production = std::make_shared<json::array>(), ventes = std::make_shared<json::array>(),
       distributions = std::make_shared<json::array>();
  // For an even n this makes one pond more than the batches use: 1000 batches fill B0 to B499 and
  // B500 stays without any.
  for (int b = 0; b < n / 2 + 1; ++b)
    bassins->push_back(json::object{{"id", "B" + std::to_string(b)}, {"statut", "Actif"}, {"surface", 200},
                                    {"profondeur", 1.2}, {"assecMinJours", 15}});
  // One batch in three, from i = 0, is harvested and has an end date. Pond B0 thus holds a
  // harvested and a current batch, while B2, with batches 4 and 5, holds two current ones.
  for (int i = 0; i < n; ++i) {
    const std::string id = "L" + std::to_string(i), bassin = "B" + std::to_string(i / 2);
    lots->push_back(json::object{{"id", id},
                                 {"code", "LOT-" + std::to_string(1000 + i)},
                                 {"statut", i % 3 ? "En cours" : "Récolté"},
                                 {"bassinId", bassin},
                                 {"dateFin", i % 3 ? "" : "2024-05-01"},
                                 {"nombreInitial", 1000},
                                 {"poidsMoyenInitial", 5},
                                 {"dateEmpoissonnement", "2024-01-01"},
                                 {"poidsCible", 350}});
    // The samplings fall on the first of February, March and April, at 30, 60 and 90. The month is
    // a zero followed by k + 2, which is a valid date only while k stays below 8.
    for (int k = 0; k < 3; ++k)
      echantillonnages->push_back(json::object{{"id", id + "e" + std::to_string(k)}, {"lotId", id},
                                               {"date", "2024-0" + std::to_string(k + 2) + "-01"}, {"poidsMoyen", 30 * (k + 1)}});
    sante->push_back(json::object{{"id", id + "s"}, {"lotId", id}, {"statut", "Réalisé"}, {"cible", "Lot"}, {"nbMorts", 12},
                                  {"date", "2024-03-10"}, {"delaiAttenteJours", 10}});
    production->push_back(json::object{{"lotId", id}, {"nombrePoissons", 100}, {"quantite", 20}, {"unite", "kg"}});
    ventes->push_back(json::object{{"lotId", id}, {"nature", "Poissons vivants"}, {"quantite", 50}});
    // Five rations of 25 kg make 125 kg for each batch.
    for (int k = 0; k < 5; ++k)
      distributions->push_back(json::object{{"id", id + "a" + std::to_string(k)}, {"lotId", id}, {"quantite", 25}, {"unite", "kg"}});
  }
  // The order must follow the members of TablesProduction: all seven values have the same type, so
  // two swapped tables would still compile.
  return {lots, bassins, echantillonnages, sante, production, ventes, distributions};
}

// The tables are made before the loop and stay out of the time, while the context is built anew in
// each iteration, so its cost is part of the figure.
void toutesLesFigures(benchmark::State& etat) {
  const TablesProduction tables = organisation(static_cast<int>(etat.range(0)));
  for (auto _ : etat) {
    const ContexteProduction ctx(tables);
    double somme = 0;
    for (const auto& v : ctx.lots()) {
      const auto& lot = v.get_object();
      const EtatLot e = etatDuLot(ctx, lot);
      const Croissance c = croissanceDuLot(ctx, lot);
      // The sum mixes units and means nothing; it only makes every result used. Days to target and
      // conversion index may be absent and then count as 0. The date, 15 March, is five days after
      // the health record, within its ten-day delay.
      somme += e.biomasse + joursAvantCible(lot, e, c).value_or(0) + indiceDeConversion(ctx, lot, e).value_or(0) +
               static_cast<double>(finDelaiAttente(ctx, lot, "2024-03-15").size());
    }
    // 10 May is nine days after the end of the harvested batches, short of the ponds'
    // assecMinJours of 15. Fixed dates keep the work the same whatever the day of the run.
    for (const auto& v : ctx.bassins()) somme += statutBassin(ctx, v.get_object(), "2024-05-10").disponible + volumeBassin(&v.get_object());
    benchmark::DoNotOptimize(somme);
  }
  etat.SetComplexityN(etat.range(0));
}
// Each size is four times the one before, so linear work takes about four times as long at each
// step. The fit is forced to oN: faster growth shows as a larger RMS, not as another complexity.
BENCHMARK(toutesLesFigures)->Arg(1000)->Arg(4000)->Arg(16000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kemora

BENCHMARK_MAIN();
