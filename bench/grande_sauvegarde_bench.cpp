// A backup of the XL set (three times L: a large cooperative after about ten years) written to a
// file, checked and restored into an empty store, then compared key by key with the original,
// byte for byte. Run in a fresh process (this program again), so the peak memory is the
// round trip's alone; each step's wall and CPU time are printed beside it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <ctime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/sha256.hpp"
#include "core/sauvegarde/verification.hpp"
#include "core/store/support.hpp"

namespace kemora::banc {
namespace {

namespace fs = std::filesystem;
constexpr const char* drapeau = "--un-passage";

double crete() {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.starts_with("VmHWM:")) return std::stod(ligne.substr(6)) / 1024.0;
  return -1;
}

class SortieFlux final : public SortieSauvegarde {
 public:
  explicit SortieFlux(const fs::path& chemin) : flux_(chemin, std::ios::binary | std::ios::trunc) {}
  void ajouter(std::string_view m) override { flux_.write(m.data(), static_cast<std::streamsize>(m.size())); }
  void remplacerDebut(std::string_view debut, std::size_t longueur) override {
    if (debut.size() != longueur) throw std::runtime_error("en-tête de longueur inattendue");
    flux_.seekp(0);
    flux_.write(debut.data(), static_cast<std::streamsize>(debut.size()));
    flux_.seekp(0, std::ios::end);
  }

 private:
  std::ofstream flux_;
};

// Wall and CPU milliseconds of one step.
struct Chrono {
  std::chrono::steady_clock::time_point mur = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  void afficher(const char* etape) {
    const double m = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mur).count();
    const double c = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    std::printf("%s %.0f %.0f\n", etape, m, c);
    mur = std::chrono::steady_clock::now();
    cpu = std::clock();
  }
};

// The key's text, hashed piece by piece.
std::string empreinte(Store& store, const std::string& cle) {
  Sha256 sha;
  store.parcourirTexte(cle, [&](std::string_view m) { sha.ajouter(m); });
  return sha.hex();
}

// The child: write, check, restore into an empty store, compare; prints "step wall cpu" lines,
// then "octets N", "identique 0|1" and "crete MB".
int unPassage(const char* source) {
  const fs::path dossier = fs::temp_directory_path() / ("kemora-xl-" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  const fs::path document = dossier / "sauvegarde.json";
  auto origine = ouvrir(source);
  Chrono chrono;
  {
    SortieFlux sortie(document);
    ecrireSauvegarde(*origine, sortie);
  }
  chrono.afficher("ecrire");
  const SauvegardeVerifiee v = verifierFichierSauvegarde(document);
  chrono.afficher("verifier");
  auto vide = ouvrir(dossier / "kemora.sqlite");
  restaurerSauvegarde(*vide, v, nullptr);
  chrono.afficher("restaurer");
  bool identique = vide->clesSauvegardees() == origine->clesSauvegardees();
  for (const std::string& c : origine->clesSauvegardees()) identique = identique && empreinte(*origine, c) == empreinte(*vide, c);
  chrono.afficher("comparer");
  std::printf("octets %llu\nenregistrements %lld\nidentique %d\ncrete %.1f\n", static_cast<unsigned long long>(v.taille),
              static_cast<long long>(v.enregistrements), identique ? 1 : 0, crete());
  vide.reset();
  fs::remove_all(dossier);
  return identique ? 0 : 1;
}

void allerRetour(benchmark::State& etat, Taille taille) {
  const std::string fichier = fichierJeu(taille).string();
  const std::string soi = fs::read_symlink("/proc/self/exe").string();
  for (auto _ : etat) {
    const std::string commande = "'" + soi + "' " + drapeau + " '" + fichier + "'";
    FILE* sortie = popen(commande.c_str(), "r");
    if (!sortie) {
      etat.SkipWithError("mesure impossible");
      break;
    }
    char nom[32];
    double a = 0, b = 0;
    int lus = 0;
    while (true) {
      const int n = std::fscanf(sortie, "%31s %lf", nom, &a);
      if (n != 2) break;
      ++lus;
      const std::string cle = nom;
      if (cle == "octets") etat.counters["Mo_fichier"] = a / 1e6;
      else if (cle == "enregistrements") etat.counters["fiches"] = a;
      else if (cle == "identique") etat.counters["identique"] = a;
      else if (cle == "crete") etat.counters["Mo_crete"] = a;
      else if (std::fscanf(sortie, "%lf", &b) == 1) {
        etat.counters[cle + "_ms"] = a;
        etat.counters[cle + "_cpu_ms"] = b;
      }
    }
    if (pclose(sortie) != 0 || lus == 0) etat.SkipWithError("aller-retour en échec ou différent");
  }
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  if (argc == 3 && std::string_view(argv[1]) == drapeau) return unPassage(argv[2]);
  for (Taille t : {Taille::L, Taille::XL}) {
    const std::string nom = "sauvegarde/aller-retour/" + std::string(kemora::generateur::texteTaille(t));
    benchmark::RegisterBenchmark(nom.c_str(), allerRetour, t)->Unit(benchmark::kMillisecond)->Iterations(1);
  }
  return executer(argc, argv);
}
