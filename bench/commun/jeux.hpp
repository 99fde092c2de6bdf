#pragma once
// The benchmarks' data sets: generated once into <build>/bench-donnees/<taille>/ and reused.
//   Store store = ouvrir(fichierJeu(Taille::L));           // read-only use
//   CopieJeu copie(Taille::L);  ouvrir(copie.fichier())    // for the benchmarks that write
#include <filesystem>
#include <memory>

#include "bench/generateur/generateur.hpp"
#include "core/store/horloge.hpp"
#include "core/store/store.hpp"

namespace kemora::banc {

using generateur::Taille;
inline constexpr Taille tailles[] = {Taille::S, Taille::M, Taille::L};

// The clock the data were generated for.
const Horloge& horlogeJeux();
// The store file of a size; generated (about a minute for L) when missing or out of date.
std::filesystem::path fichierJeu(Taille taille);
// The store on a file, as the application opens it (SQLite, WAL, synchronous FULL).
std::unique_ptr<Store> ouvrir(const std::filesystem::path& fichier);

// A private copy of a data set, removed at the end.
class CopieJeu {
 public:
  explicit CopieJeu(Taille taille);
  ~CopieJeu();
  CopieJeu(const CopieJeu&) = delete;
  CopieJeu& operator=(const CopieJeu&) = delete;
  const std::filesystem::path& fichier() const { return fichier_; }

 private:
  std::filesystem::path dossier_, fichier_;
};

}  // namespace kemora::banc
