#pragma once
// A file written by the host: created anew (never replacing one) or truncated, written
// whole, flushed to the disk, closed; each step reports the system's error.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kemora {

class FichierSortie {
 public:
  enum class Creation { Remplacer, SansEcraser };
  FichierSortie() = default;
  ~FichierSortie();
  FichierSortie(const FichierSortie&) = delete;
  FichierSortie& operator=(const FichierSortie&) = delete;

  std::error_code ouvrir(const std::filesystem::path& chemin, Creation creation);
  std::error_code ecrire(std::string_view octets);
  // Writes again over the first bytes, then goes on at the end.
  std::error_code ecrireAuDebut(std::string_view octets);
  std::error_code synchroniser();
  std::error_code fermer();

 private:
  int fd_ = -1;
};

}  // namespace kemora
