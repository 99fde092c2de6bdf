// Peak resident memory of the application at L once the frame has started and every page has
// been opened, measured in a fresh process (this program run again), so the data generation or
// another benchmark does not count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/registre/registre.hpp"

namespace kemora::banc {
namespace {

constexpr const char* drapeau = "--un-passage";

// VmHWM of this process, in megabytes.
double crete() {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.starts_with("VmHWM:")) return std::stod(ligne.substr(6)) / 1024.0;
  return -1;
}

// The child: start as the frame does, open every page, print the peak.
int unPassage(const char* fichier) {
  auto store = ouvrir(fichier);
  Registre registre;
  enregistrerCommandes(registre);
  Noyau noyau{*store, false};
  if (!registre.executer(noyau, "cadre.demarrage", "{}").ok) return 1;
  // Every page of the menu: every registered "<page>.page" command.
  for (const std::string& nom : registre.noms())
    if (nom.ends_with(".page") && !registre.executer(noyau, nom, "{}").ok) {
      std::fprintf(stderr, "%s refusée\n", nom.c_str());
      return 1;
    }
  std::printf("%.1f\n", crete());
  return 0;
}

void memoire(benchmark::State& etat, Taille taille) {
  const std::string fichier = fichierJeu(taille).string();
  const std::string soi = std::filesystem::read_symlink("/proc/self/exe").string();
  for (auto _ : etat) {
    const std::string commande = "'" + soi + "' " + drapeau + " '" + fichier + "'";
    FILE* sortie = popen(commande.c_str(), "r");
    double mo = -1;
    if (!sortie || std::fscanf(sortie, "%lf", &mo) != 1) etat.SkipWithError("mesure impossible");
    if (sortie) pclose(sortie);
    etat.counters["Mo"] = mo;
  }
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  if (argc == 3 && std::string_view(argv[1]) == drapeau) return unPassage(argv[2]);
  for (Taille t : tailles) {
    const std::string nom = "memoire/pages-ouvertes/" + std::string(kemora::generateur::texteTaille(t));
    benchmark::RegisterBenchmark(nom.c_str(), memoire, t)->Unit(benchmark::kMillisecond)->Iterations(1);
  }
  return executer(argc, argv);
}
