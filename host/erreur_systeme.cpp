#include "host/erreur_systeme.hpp"

#include <array>
#include <utility>

namespace kemora {

std::string texteErreurSysteme(const std::error_code& erreur) {
  // The failures a user can meet and act on; compared as conditions, so Windows codes match too.
  static const std::array<std::pair<std::errc, const char*>, 14> connues{{
      {std::errc::no_such_file_or_directory, "fichier ou dossier introuvable"},
      {std::errc::permission_denied, "accès refusé"},
      {std::errc::operation_not_permitted, "opération non permise"},
      {std::errc::file_exists, "un fichier de ce nom existe déjà"},
      {std::errc::no_space_on_device, "plus de place sur le disque"},
      {std::errc::read_only_file_system, "le disque est en lecture seule"},
      {std::errc::not_a_directory, "un élément du chemin n’est pas un dossier"},
      {std::errc::is_a_directory, "un dossier porte ce nom"},
      {std::errc::filename_too_long, "nom de fichier trop long"},
      {std::errc::too_many_files_open, "trop de fichiers ouverts"},
      {std::errc::io_error, "erreur de lecture ou d’écriture sur le disque"},
      {std::errc::device_or_resource_busy, "fichier ou disque occupé"},
      {std::errc::not_enough_memory, "mémoire insuffisante"},
      {std::errc::file_too_large, "fichier trop volumineux"},
  }};
  for (const auto& [condition, texte] : connues)
    if (erreur == condition) return texte;
#ifdef _WIN32
  // Windows words its own messages in the language of the system.
  return erreur.message();
#else
  return "erreur du système n° " + std::to_string(erreur.value());
#endif
}

}  // namespace kemora
