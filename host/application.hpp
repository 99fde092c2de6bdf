#pragma once
// What the window and --serve share: the options, the data folder, the store, the registry.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/registre/registre.hpp"
#include "core/store/horloge.hpp"
#include "core/store/store.hpp"
#include "host/commandes_fichiers.hpp"
#include "host/plateforme.hpp"

namespace kemora {

struct Options {
  bool serve = false;
  int port = 0;  // 0: any free port
  std::optional<std::filesystem::path> dossierDonnees;
  std::optional<std::int64_t> maintenant;  // --now: a fixed instant for tests
  // --service-meteo ADDRESS: the weather and geocoding services at one address (a local double
  // in tests); HTTPS, or plain HTTP on the loopback address only.
  std::optional<std::string> serviceMeteo;
};

// Reads the command line; throws std::invalid_argument with a French text on a bad option.
Options lireOptions(const std::vector<std::string>& arguments);

// --data-dir, else KEMORA_DATA_DIR, else the platform's per-user application data folder.
std::filesystem::path dossierDonnees(const Options& options);

// Where --serve puts the backups the browser downloads; each file is removed once sent.
inline std::filesystem::path dossierTelechargements(const std::filesystem::path& donnees) {
  return donnees / "telechargements";
}

class Application {
 public:
  Application(const Options& options, bool hoteDisponible);
  ~Application() { registre_.arreter(); }
  Reponse executer(std::string_view commande, std::string_view argumentsJson) {
    return registre_.executer(noyau_, commande, argumentsJson);
  }
  // A network command's wait runs off the caller's thread; fin gets the answer.
  void executerEnFond(std::string_view commande, std::string_view argumentsJson, std::function<void(Reponse)> fin) {
    registre_.executerEnFond(noyau_, commande, argumentsJson, std::move(fin));
  }
  void arreterEnFond() { registre_.arreter(); }
  const std::filesystem::path& dossier() const { return dossier_; }

 private:
  std::filesystem::path dossier_;
  HorlogeSysteme horloge_;
  Store store_;
  Registre registre_;
  PlateformeSysteme plateforme_;
  CommandesFichiers fichiers_{plateforme_};
  Noyau noyau_;
};

}  // namespace kemora
