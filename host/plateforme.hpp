#pragma once
// What the file commands need from the operating system: the user's folders, the process
// number, the clock in nanoseconds, and starting the program that opens a folder or file.
// Windows uses the user profile and explorer/rundll32/cmd; Linux uses HOME, the XDG user
// folders and xdg-open. Tests replace the opener.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kemora {

namespace fs = std::filesystem;

// Which opening is asked for; each maps to its own program on Windows.
enum class Ouverture {
  Dossier,             // explorer.exe {dossier}
  FichierAssocie,      // rundll32.exe url.dll,FileProtocolHandler {fichier}
  RapportHtml,         // explorer.exe {fichier}
  DocumentCommercial,  // cmd /C start "" {fichier}
};

struct Lancement {
  bool demarre = false;
  std::string erreur;       // why it could not start
  std::uint32_t statut = 0; // exit status, when waited for
};

class Plateforme {
 public:
  virtual ~Plateforme() = default;
  // USERPROFILE on Windows, HOME elsewhere; nothing when unset or empty.
  virtual std::optional<fs::path> dossierUtilisateur() const = 0;
  // Where Documents and Downloads would be; the commands check that they exist.
  virtual fs::path dossierDocuments(const fs::path& utilisateur) const = 0;
  virtual fs::path dossierTelechargements(const fs::path& utilisateur) const = 0;
  virtual fs::path dossierTemporaire() const = 0;
  virtual std::uint64_t numeroProcessus() const = 0;
  // Nanoseconds since 1970-01-01T00:00:00Z; throws Refus with the clock's error text.
  virtual std::int64_t nanosecondes() const = 0;
  // Starts the program, with the path as a separate argument (never through a shell line).
  virtual Lancement ouvrir(Ouverture ouverture, const fs::path& chemin, bool attendre) = 0;
};

// The running system's folders, clock and programs.
class PlateformeSysteme : public Plateforme {
 public:
  std::optional<fs::path> dossierUtilisateur() const override;
  fs::path dossierDocuments(const fs::path& utilisateur) const override;
  fs::path dossierTelechargements(const fs::path& utilisateur) const override;
  fs::path dossierTemporaire() const override;
  std::uint64_t numeroProcessus() const override;
  std::int64_t nanosecondes() const override;
  Lancement ouvrir(Ouverture ouverture, const fs::path& chemin, bool attendre) override;
};

// A folder named in an XDG user-dirs.dirs text (XDG_DOCUMENTS_DIR, XDG_DOWNLOAD_DIR…):
// "$HOME/…" or an absolute path; nothing when absent or malformed.
std::optional<fs::path> dossierXdg(const std::string& texte, const std::string& variable, const fs::path& maison);

}  // namespace kemora
