#pragma once
// What the window and --serve share: the options, the data folder, the store, the registry.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/registre/registre.hpp"
#include "core/store/horloge.hpp"
#include "core/store/store.hpp"
#include "host/commandes_fichiers.hpp"
#include "host/demonstration.hpp"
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
    if (auto r = demonstration(commande)) return *r;
    return registre_.executer(actif(), commande, argumentsJson);
  }
  // A network command's wait runs off the caller's thread; fin gets the answer.
  void executerEnFond(std::string_view commande, std::string_view argumentsJson, std::function<void(Reponse)> fin) {
    if (auto r = demonstration(commande)) return fin(std::move(*r));
    registre_.executerEnFond(actif(), commande, argumentsJson, std::move(fin));
  }
  void arreterEnFond() { registre_.arreter(); }
  const std::filesystem::path& dossier() const { return dossier_; }

 private:
  // "open_demonstration" and "close_demonstration" change the records every other command
  // works on: the demonstration cooperative's, or the user's again; "demonstration_state" says
  // which, and whether it is offered. Nothing for another command.
  std::optional<Reponse> demonstration(std::string_view commande);
  Noyau& actif();

  std::filesystem::path dossier_;
  HorlogeSysteme horloge_;
  Store store_;
  Registre registre_;
  PlateformeSysteme plateforme_;
  CommandesFichiers fichiers_{plateforme_};
  Noyau noyau_;
  // Made at the first "open_demonstration" and kept until the end: a command still running on
  // its records never outlives them.
  std::mutex mutexDemonstration_;
  std::unique_ptr<Demonstration> demonstration_;
  std::unique_ptr<Noyau> noyauDemonstration_;
  bool enDemonstration_ = false;
};

}  // namespace kemora
