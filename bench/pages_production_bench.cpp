// The page views of batches, samplings and water quality on growing cooperatives: each one a
// single command answering every row with its live figures, built from one parse of the tables.
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/registre/registre.hpp"

namespace kemora::banc {
namespace {

void vuePage(benchmark::State& etat, Taille taille, std::string commande) {
  auto store = ouvrir(fichierJeu(taille));
  Registre registre;
  enregistrerCommandes(registre);
  Noyau noyau{*store, false};
  // The frame has read the tables before any page opens: the store keeps them parsed, so what is
  // timed is the view itself.
  registre.executer(noyau, commande, "{}");
  std::size_t octets = 0;
  for (auto _ : etat) {
    Reponse r = registre.executer(noyau, commande, "{}");
    if (!r.ok) etat.SkipWithError(r.texte.c_str());
    octets = r.texte.size();
  }
  // What the page receives: its first window of rows, whatever the size of the register.
  etat.counters["octets"] = static_cast<double>(octets);
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (Taille t : tailles)
    for (const char* page : {"lots", "echantillonnages", "eau"}) {
      const std::string nom = "pages/" + std::string(page) + "/" + std::string(kemora::generateur::texteTaille(t));
      benchmark::RegisterBenchmark(nom.c_str(), vuePage, t, std::string(page) + ".page")->Unit(benchmark::kMillisecond);
      // A page must open without a visible wait.
      objectif(nom, 100);
    }
  return executer(argc, argv);
}
