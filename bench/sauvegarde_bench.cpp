// Backup and restore of the largest store a user can back up: building the document and its
// text, checking it as a restore does, and putting it back (with the safety copy first).
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/store/json_texte.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/verification.hpp"

namespace kemora::banc {
namespace {

std::string texteSauvegarde(Store& store) { return texteJson(construireSauvegarde(store)); }

void construire(benchmark::State& etat, Taille taille) {
  auto store = ouvrir(fichierJeu(taille));
  for (auto _ : etat) benchmark::DoNotOptimize(texteSauvegarde(*store).size());
}

void verifier(benchmark::State& etat, Taille taille) {
  auto store = ouvrir(fichierJeu(taille));
  const std::string texte = texteSauvegarde(*store);
  for (auto _ : etat) benchmark::DoNotOptimize(verifierSauvegarde(texte).enregistrements);
}

void construireEtVerifier(benchmark::State& etat, Taille taille) {
  auto store = ouvrir(fichierJeu(taille));
  for (auto _ : etat) benchmark::DoNotOptimize(verifierSauvegarde(texteSauvegarde(*store)).enregistrements);
}

void restaurer(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvrir(copie.fichier());
  const SauvegardeVerifiee verifiee = verifierSauvegarde(texteSauvegarde(*store));
  for (auto _ : etat) benchmark::DoNotOptimize(restaurerSauvegarde(*store, verifiee, nullptr).has_value());
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  const Taille t = Taille::L;
  benchmark::RegisterBenchmark("sauvegarde/construire/L", construire, t)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sauvegarde/verifier/L", verifier, t)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sauvegarde/construire-et-verifier/L", construireEtVerifier, t)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sauvegarde/restaurer/L", restaurer, t)->Unit(benchmark::kMillisecond);
  objectif("sauvegarde/construire-et-verifier/L", 1000);
  return executer(argc, argv);
}
