/*
 * Grows a file on disk one piece per call, its size on disk being the only progress kept between
 * calls. The caller must therefore send the pieces in order, with `premier` set on the first.
 */
#include "core/sauvegarde/reception.hpp"

#include <fstream>

#include "core/sauvegarde/document.hpp"
#include "core/store/refus.hpp"

namespace kemora {

std::uint64_t recevoirMorceau(const std::filesystem::path& fichier, std::string_view morceau, bool premier) {
  std::error_code ec;
  // A missing file sets `ec`, which must be tested before `deja` is used in the sum.
  const std::uint64_t deja = premier ? 0 : std::filesystem::file_size(fichier, ec);
  if (ec) throw Refus("Aucun fichier de sauvegarde reçu : choisissez-le à nouveau.");
  if (deja + morceau.size() > tailleMaxSauvegarde) {
    std::filesystem::remove(fichier, ec);
    throw Refus("Fichier trop volumineux.");
  }
  std::ofstream f(fichier, std::ios::binary | (premier ? std::ios::trunc : std::ios::app));
  f.write(morceau.data(), static_cast<std::streamsize>(morceau.size()));
  // Closing flushes the buffer, so a full disk shows in the stream's state tested next.
  f.close();
  if (!f) {
    std::filesystem::remove(fichier, ec);
    throw Refus("Réception du fichier impossible : le dossier des données refuse l’écriture.");
  }
  return deja + morceau.size();
}

}  // namespace kemora
