#pragma once
// The update service: asks the endpoints, in order, for the manifest of the latest version,
// offers it only when it is newer than the running one, downloads the package with its events,
// checks its minisign signature against the public key fixed at build time before anything
// else is done with it, installs it, and starts the new version.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/mise_a_jour/installation.hpp"
#include "host/mise_a_jour/reseau.hpp"

namespace kemora::maj {

// A copy without a channel: nothing is ever asked of the network.
inline constexpr const char* texteSansCanal = "cette copie n’est reliée à aucun canal de mise à jour";

struct ConfigurationMiseAJour {
  // The channel: HTTPS addresses of the manifest, tried in order, and the minisign public key
  // (the key line, or the Base64 of the key file, 152 characters).
  std::vector<std::string> adresses;
  std::string clePublique;
  std::string canalIllisible;  // the installation names a channel that cannot be used: why
  std::string versionCourante;
  std::string plateforme;             // member of the manifest's `platforms`: "linux-x86_64", "windows-x86_64"
  fs::path dossierInstallation;       // the folder of the running application
  std::vector<std::string> argumentsRelance;  // the new version starts with this process's options
  ReglagesReseau reseau;
  std::uint64_t tailleMaxPaquet = 1ull << 30;

  bool relie() const { return !adresses.empty() && !clePublique.empty() && canalIllisible.empty(); }
};

// The running copy's version: the one its installation mark states, else the build's.
std::string versionEnCours(const fs::path& dossierInstallation);

// The configuration of the running copy: the channel its installation mark gives, else the one
// fixed at build time (which may be none).
ConfigurationMiseAJour configurationDeLaCopie(const fs::path& dossierInstallation, std::vector<std::string> arguments);

struct Offre {
  std::string version;
  std::string notes;
  std::string datePublication;
  std::string adresse;
  std::string signature;
};

struct Evenement {
  enum Type { Debut, Progression, Fin } type;
  std::optional<std::uint64_t> longueurTotale;  // Debut: the announced length, none when unknown
  std::uint64_t longueurMorceau = 0;            // Progression
};

// Whole percentages from the events: min(99, round(received ÷ total × 100)) while the length is
// known, 0 while it is not, 100 at the end.
class Pourcentage {
 public:
  int recevoir(const Evenement& e);

 private:
  std::uint64_t total_ = 0;
  std::uint64_t recu_ = 0;
};

class ServiceMiseAJour {
 public:
  ServiceMiseAJour(ConfigurationMiseAJour configuration, Relance& relance);

  // The offer, or nothing when the running version is the latest; throws Refus when the copy has
  // no channel or when no endpoint answers a valid manifest (with the last endpoint's reason).
  std::optional<Offre> verifier();

  // Downloads, verifies and installs; throws Refus with a French reason, the installed version
  // being then unchanged.
  void installer(const Offre& offre, const std::function<void(const Evenement&)>& evenement);

  // Starts the installed new version (the caller then closes this one); throws Refus, having put
  // the previous version back, when it cannot be started.
  void redemarrer();

  // From any thread: a check or a download under way stops (the application is closing).
  void annuler() { annule_ = true; }

  const ConfigurationMiseAJour& configuration() const { return configuration_; }

 private:
  std::optional<Offre> lireManifeste(const std::string& texte) const;
  void installerArchive(const Offre& offre, const fs::path& paquet);

  ConfigurationMiseAJour configuration_;
  Relance& relance_;
  std::atomic<bool> annule_ = false;
};

}  // namespace kemora::maj
