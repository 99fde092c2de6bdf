#pragma once
// How a new version takes the place of the installed one.
//
// Linux: the installed folder D holds the executable "kemora" and the mark "kemora.installation"
// (the installed version on its first line, then the copy's update channel, if it has its own);
// a copy without that mark (a build folder) never replaces itself. An update unpacks beside it,
// in D.maj/nouvelle, then swaps the two folders in one step (renameat2 RENAME_EXCHANGE; two
// renames where the file system cannot exchange) and keeps the previous version as D.precedente
// until the new one has started, which removes it.
//
// Windows: the verified installer is started in passive mode and the application closes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kemora::maj {

namespace fs = std::filesystem;

inline constexpr const char* nomExecutable = "kemora";
inline constexpr const char* nomMarque = "kemora.installation";

fs::path dossierTravail(const fs::path& installation);     // D.maj
fs::path dossierPrecedent(const fs::path& installation);   // D.precedente

// The version written in the folder's mark; nothing when the folder is no installation.
std::optional<std::string> versionInstallee(const fs::path& installation);

// The mark of an installed copy, written by the release that put it there and as trusted as the
// executable beside it:
//   1.0.5                                      the installed version
//   adresse=https://…/manifeste.json           the channel: its manifest addresses, in order,
//   cle=RWQ…                                   its minisign public key (the key line),
//   autorite=autorite.pem                      and, optionally, the authority its servers'
//                                              certificates come from (a file of the folder)
// Blank lines and lines beginning with "#" are skipped.
struct Marque {
  std::string version;
  bool canal = false;  // the mark gives a channel of its own, which replaces the build's
  std::vector<std::string> adresses;
  std::string clePublique;
  std::optional<fs::path> autorite;
  std::string canalIllisible;  // why the mark's channel cannot be used; the copy then has none
};

// Nothing when the folder is no installation.
std::optional<Marque> lireMarque(const fs::path& installation);

// Puts the unpacked folder in the installation's place; the previous version goes to D.precedente.
// Throws Refus; the installed version is then unchanged.
void remplacer(const fs::path& nouvelle, const fs::path& installation);

// Puts the previous version back (the new one could not be started).
void revenir(const fs::path& installation);

// Run by a version that has started: the previous one is no longer needed.
void nettoyerVersionPrecedente(const fs::path& installation);

// Starts the (new) application, detached from this process.
class Relance {
 public:
  virtual ~Relance() = default;
  // Throws Refus with the system's reason when the program cannot be started.
  virtual void relancer(const fs::path& executable, const std::vector<std::string>& arguments) = 0;
};

class RelanceSysteme final : public Relance {
 public:
  void relancer(const fs::path& executable, const std::vector<std::string>& arguments) override;
};

#ifdef _WIN32
// Starts "msiexec /i {installer} /passive": the installer shows its progress and asks nothing.
void lancerInstallateurPassif(const fs::path& installateur);
#endif

}  // namespace kemora::maj
