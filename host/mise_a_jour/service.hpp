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

// When none of the endpoints gives a valid manifest.
inline constexpr const char* texteAucunManifeste = "Could not fetch a valid release JSON from the remote";

struct ConfigurationMiseAJour {
  std::vector<std::string> adresses;  // HTTPS addresses of the manifest, tried in order
  std::string clePublique;            // minisign public key (Base64 of the key file, 152 characters)
  std::string versionCourante;
  std::string plateforme;             // member of the manifest's `platforms`: "linux-x86_64", "windows-x86_64"
  fs::path dossierInstallation;       // the folder of the running application
  std::vector<std::string> argumentsRelance;  // the new version starts with this process's options
  ReglagesReseau reseau;
  std::uint64_t tailleMaxPaquet = 1ull << 30;
};

// The configuration fixed at build time (endpoints, key) for the running platform.
ConfigurationMiseAJour configurationDeConstruction(const fs::path& dossierInstallation, std::vector<std::string> arguments);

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

  // The offer, or nothing when the running version is the latest; throws Refus with
  // texteAucunManifeste when no endpoint answers a valid manifest.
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
