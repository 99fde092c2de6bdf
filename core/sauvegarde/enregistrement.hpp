#pragma once
// Writing a backup: the document is built here, the file is written by the desktop host
// (save_backup); in a browser the interface downloads the text instead.
#include <boost/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sauvegarde/document.hpp"
#include "core/store/store.hpp"

namespace kemora {

// The host's backup folder, as the core sees it; absent when the interface runs in a browser.
class HoteSauvegardes {
 public:
  virtual ~HoteSauvegardes() = default;
  struct Fichier {
    std::string chemin;
    std::string dossier;
  };
  // Writes the document that `ecrire` puts out, piece by piece, under a name the host builds;
  // throws Refus with the host's text.
  virtual Fichier ecrireSauvegarde(const std::function<void(SortieSauvegarde&)>& ecrire, const std::string& horodatage,
                                   const std::string& motif) = 0;
  // Opens the backup folder and answers it; throws Refus with the host's text.
  virtual std::string ouvrirDossierSauvegardes() = 0;
};

inline constexpr std::string_view motifManuelle = "manuelle";
inline constexpr std::string_view motifAuto = "auto";
inline constexpr std::string_view motifAvantRestauration = "avant-restauration";
inline constexpr std::string_view telechargementsNavigateur = "Téléchargements du navigateur";

struct SauvegardeEnregistree {
  std::string chemin;
  std::string dossier;
  std::int64_t enregistrements = 0;
  std::uint64_t taille = 0;  // bytes of the document
  // Records whose text had to be repaired to be carried (ResumeSauvegarde::reparations).
  std::vector<std::string> reparations;
  // Without the host: the file the browser must download, name and text (the text is empty
  // when the document was written into the download file instead).
  std::optional<std::pair<std::string, std::string>> telechargement;
};

// An instant in the clock's local time.
struct InstantLocal {
  int annee = 1970;
  unsigned mois = 1, jour = 1;
  int heure = 0, minute = 0, seconde = 0;
};
InstantLocal instantLocal(std::int64_t instantMs, const Horloge& horloge);

// Local date YYYY-MM-DD for "auto", local date and time YYYY-MM-DD-HHMMSS otherwise.
std::string horodatageSauvegarde(const Horloge& horloge, std::string_view motif);

// Builds, writes (host) or hands over for download (browser), then records the bookkeeping.
// Throws Refus with the host's text; nothing is recorded then.
// Without the host, the document is written into `telechargement`'s folder under its download
// name when that folder is given (served over HTTP as a file), else kept in the answer.
SauvegardeEnregistree enregistrerSauvegarde(Store& store, std::string_view motif, HoteSauvegardes* hote,
                                            const std::filesystem::path& telechargement = {});

// The daily automatic backup at start: true when a file was written; never throws.
bool sauvegardeAutomatique(Store& store, HoteSauvegardes* hote);

}  // namespace kemora
