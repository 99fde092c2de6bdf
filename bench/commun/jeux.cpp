/*
 * Generates each data set once per size, keeps it on disk and hands out throwaway copies to the
 * benchmarks that write. A set is reused when the first line of its jeu.txt carries the current
 * version; otherwise its folder is emptied and filled again through a store on the fixed clock.
 * The marker is written last, so an interrupted generation is started over at the next call.
 */
#include "bench/commun/jeux.hpp"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/store/support.hpp"

namespace kemora::banc {

namespace {

namespace fs = std::filesystem;

// Bump when the generator changes what it writes: the cached sets are then made again.
constexpr int versionJeux = 10;  // 10: customers, sales, receipts and purchases
// Only the version is compared when a set is reused, so a new seed takes effect on cached sets
// only with a new versionJeux.
constexpr std::uint64_t graine = 1;

// Without the variable the folder sits beside the executable, whatever the current directory.
fs::path dossierJeux() {
  if (const char* d = std::getenv("KEMORA_BENCH_DONNEES")) return d;
  return fs::read_symlink("/proc/self/exe").parent_path() / "bench-donnees";
}

std::string signature(const generateur::Jeu& jeu) {
  return "version " + std::to_string(versionJeux) + " graine " + std::to_string(graine) + " octets " +
         std::to_string(jeu.octetsStockes) + " sauvegarde " + std::to_string(jeu.octetsSauvegarde) + "\n";
}

}  // namespace

const Horloge& horlogeJeux() {
  static const HorlogeFixe horloge(generateur::instantReference, generateur::decalageReference);
  return horloge;
}

std::unique_ptr<Store> ouvrir(const fs::path& fichier) {
  return std::make_unique<Store>(std::make_unique<SupportSqlite>(fichier), horlogeJeux());
}

fs::path fichierJeu(Taille taille) {
  const fs::path dossier = dossierJeux() / std::string(generateur::texteTaille(taille));
  const fs::path fichier = dossier / "kemora.sqlite", marque = dossier / "jeu.txt";
  std::string lu;
  if (std::ifstream m(marque); m) std::getline(m, lu);
  // The space after the number matters: without it, version 1 would accept a marker of version 10.
  if (lu.starts_with("version " + std::to_string(versionJeux) + " ")) return fichier;

  std::fprintf(stderr, "Génération du jeu %s dans %s…\n", std::string(generateur::texteTaille(taille)).c_str(),
               dossier.c_str());
  fs::remove_all(dossier);
  fs::create_directories(dossier);
  const generateur::Jeu jeu = generateur::generer(taille, graine);
  {
    // The block closes the store before the marker is written, and a refused write throws before
    // reaching it.
    auto store = ouvrir(fichier);
    if (!generateur::ecrire(*store, jeu)) throw std::runtime_error("écriture du jeu refusée : " + fichier.string());
  }
  std::ofstream(marque) << signature(jeu);
  return fichier;
}

CopieJeu::CopieJeu(Taille taille) {
  static int n = 0;
  const fs::path source = fichierJeu(taille);
  // The process id separates concurrent runs and the counter separates copies within one run; the
  // removal below clears what an earlier process with the same id may have left.
  dossier_ = fs::temp_directory_path() / ("kemora-banc-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(dossier_);
  fs::create_directories(dossier_);
  fichier_ = dossier_ / "kemora.sqlite";
  // The store closes with a checkpoint, so the main file holds everything.
  fs::copy_file(source, fichier_);
}

CopieJeu::~CopieJeu() {
  std::error_code ec;
  // The error_code form reports a failure without throwing, which a destructor must not do.
  fs::remove_all(dossier_, ec);
}

}  // namespace kemora::banc
