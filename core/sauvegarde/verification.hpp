#pragma once
// Checks a file chosen for a restore, in a fixed order, refusing with the text of the first
// failed check: size, JSON, format, product, texts only, integrity digest. The file is read as
// a stream: memory does not grow with its size.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/sauvegarde/lecture.hpp"

namespace kemora {

struct SauvegardeVerifiee {
  std::string nom, version, creeLe;  // from the file's header
  std::string controle;              // the digest the file carries, found right
  std::size_t tables = 0;            // members of `donnees`
  std::int64_t enregistrements = 0;
  std::uint64_t taille = 0;          // bytes of the file
  // The file read again from its start (the restore reads it once more as it writes).
  std::function<std::unique_ptr<SourceSauvegarde>()> ouvrir;
};

// Each throws Refus with the text of the failed check.
SauvegardeVerifiee verifierSauvegarde(std::string_view contenu);
SauvegardeVerifiee verifierFichierSauvegarde(const std::filesystem::path& chemin);

// The checks after the size, in their order, over what a reading found.
void controlerLecture(const LectureSauvegarde& l);

}  // namespace kemora
