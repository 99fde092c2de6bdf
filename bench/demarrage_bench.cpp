// Cold start: open the store file and build what the frame needs before its first page —
// the start command and the parsed tables the frame keeps copies of.
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/registre/registre.hpp"
#include "core/store/cles.hpp"

namespace kemora::banc {
namespace {

// The tables the frame reads at start and at every change of page.
constexpr std::string_view tablesDuCadre[] = {"bassins", "lots", "echantillonnages", "sante",
                                              "finances", "stocks", "mouvements"};

void demarrage(benchmark::State& etat, Taille taille) {
  const auto fichier = fichierJeu(taille);
  Registre registre;
  enregistrerCommandes(registre);
  for (auto _ : etat) {
    auto store = ouvrir(fichier);
    Noyau noyau{*store, false};
    Reponse r = registre.executer(noyau, "cadre.demarrage", "{}");
    if (!r.ok) etat.SkipWithError(r.texte.c_str());
    std::size_t n = r.texte.size();
    for (auto t : tablesDuCadre) n += store->lireTable(cle(t))->size();
    benchmark::DoNotOptimize(n);
  }
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (Taille t : tailles) {
    const std::string nom = "demarrage/" + std::string(kemora::generateur::texteTaille(t));
    benchmark::RegisterBenchmark(nom.c_str(), demarrage, t)->Unit(benchmark::kMillisecond);
    objectif(nom, 1000);
  }
  return executer(argc, argv);
}
