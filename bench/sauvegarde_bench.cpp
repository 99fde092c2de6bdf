// Backup and restore of the largest store a user can back up: building the document's text,
// checking it as a restore does, and putting it back (with the safety copy first); and the
// two SHA-256 implementations at hand over the same text.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/sha256.hpp"
#include "core/sauvegarde/verification.hpp"

namespace kemora::banc {
namespace {

// Times the building, checking and restoring of a backup document, then hashes that same text in
// two ways. The helper here supplies the document text; the functions that measure a single later
// step prepare it before their timing loop, so its cost stays out of their result. main registers
// the functions at size L, then repeats some of those names to set targets and to pair the two
// digests.
std::string texteSauvegarde(Store& store) { return documentSauvegarde(store).texte; }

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
  // The text is rebuilt on each pass, so the figure covers both steps together, unlike the check
  // alone, which reuses one text.
  for (auto _ : etat) benchmark::DoNotOptimize(verifierSauvegarde(texteSauvegarde(*store)).enregistrements);
}

void restaurer(benchmark::State& etat, Taille taille) {
  // The restore writes to its store, so it works on a copy and leaves the data set opened by the
  // other functions as it was. Declared before the store, the copy is destroyed after it.
  CopieJeu copie(taille);
  auto store = ouvrir(copie.fichier());
  const SauvegardeVerifiee verifiee = verifierSauvegarde(texteSauvegarde(*store));
  for (auto _ : etat) benchmark::DoNotOptimize(restaurerSauvegarde(*store, verifiee, nullptr).has_value());
}

void empreinteOpenssl(benchmark::State& etat, Taille taille) {
  auto store = ouvrir(fichierJeu(taille));
  const std::string texte = texteSauvegarde(*store);
  for (auto _ : etat) {
    // A new object for each pass, so that the digest covers the text once and not what earlier
    // passes added.
    Sha256 sha;
    sha.ajouter(texte);
    benchmark::DoNotOptimize(sha.hex());
  }
}

void empreinteLibsodium(benchmark::State& etat, Taille taille) {
  auto store = ouvrir(fichierJeu(taille));
  const std::string texte = texteSauvegarde(*store);
  // sodium_init returns 1 when the library is already initialised, so only a negative value is a
  // failure. After SkipWithError the loop below runs no pass.
  if (sodium_init() < 0) etat.SkipWithError("libsodium indisponible");
  unsigned char somme[crypto_hash_sha256_BYTES];
  for (auto _ : etat) {
    crypto_hash_sha256(somme, reinterpret_cast<const unsigned char*>(texte.data()), texte.size());
    benchmark::DoNotOptimize(somme[0]);
  }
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
  benchmark::RegisterBenchmark("empreinte/openssl/L", empreinteOpenssl, t)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("empreinte/libsodium/L", empreinteLibsodium, t)->Unit(benchmark::kMillisecond);
  // These names must match the registered ones letter for letter, so rename both together.
  objectif("sauvegarde/construire-et-verifier/L", 1000);
  objectif("sauvegarde/restaurer/L", 2000);
  comparer("empreinte/libsodium/L", "empreinte/openssl/L");
  return executer(argc, argv);
}
