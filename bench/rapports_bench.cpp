// The report files of the largest registers at L: the CSV text and the PDF document as the
// export commands build them (tables already parsed, as once the page is shown), each run once.
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/oversight/rapports/rapports.hpp"

namespace kemora::banc {
namespace {

constexpr std::string_view plusGrands[] = {"eau-pisciculture", "echantillonnages-pisciculture", "lots-pisciculture",
                                           "bassins-pisciculture", "rapport-general-pisciculture"};

void construire(benchmark::State& etat, std::string_view nom, bool pdf) {
  auto store = ouvrir(fichierJeu(Taille::L));
  const std::size_t rang = rangDuRapport(nom);
  rapports::construireCsv(*store, rang);  // the tables parsed once
  std::size_t octets = 0;
  for (auto _ : etat) {
    const rapports::Export x = pdf ? rapports::construirePdf(*store, rang) : rapports::construireCsv(*store, rang);
    octets = x.contenu.size();
  }
  etat.counters["octets"] = static_cast<double>(octets);
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (std::string_view nom : plusGrands)
    for (bool pdf : {false, true}) {
      const std::string base = "rapport/" + std::string(nom) + "/L/" + (pdf ? "pdf" : "csv");
      benchmark::RegisterBenchmark(base.c_str(), construire, nom, pdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
  return executer(argc, argv);
}
