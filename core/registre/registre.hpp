#pragma once
// The command registry: "<register>.<action>" → handler(JSON arguments) → JSON result,
// or one French text on failure. Commands run one at a time on the core; a deferred command's
// network request runs off it, and its last step runs on the core again.
#include <boost/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/reseau.hpp"
#include "core/store/store.hpp"

namespace kemora {

namespace json = boost::json;

class HoteSauvegardes;
class HoteRapports;

// What every command works with.
struct Noyau {
  Store& store;
  // True only inside the desktop window: the host's file features are there.
  bool hoteDisponible = false;
  // The host's backup folder; none in a browser, where backups are downloads.
  HoteSauvegardes* sauvegardes = nullptr;
  // The host's Downloads folder for reports; none in a browser, where reports are downloads.
  HoteRapports* rapports = nullptr;
  // Where a backup file chosen for a restore is received, piece by piece; none in tests that
  // hand the document whole.
  std::filesystem::path reception = {};
  // Where a backup is put for the browser to fetch as a file download (--serve); none: the
  // answer carries the document.
  std::filesystem::path telechargements = {};
  // Where the network services are (the public ones unless a test points them at a double).
  ReglagesReseau reseau = {};
  // The number of the latest request of each kind ("meteo.previsions"…): an answer to an older
  // one arrives late and is dropped.
  std::map<std::string, std::uint64_t, std::less<>> dernieresDemandes = {};
};

// A deferred command: its first step runs like any command and answers the slow work (a network
// request) that then runs off the core, which in turn answers the last step, run on the core again.
using Finition = std::function<json::value(Noyau&)>;
using TravailDiffere = std::function<Finition(const std::atomic<bool>& abandon)>;
using CommandeDifferee = std::function<TravailDiffere(Noyau&, const json::object&)>;

using Commande = std::function<json::value(Noyau&, const json::object&)>;

struct Reponse {
  bool ok = false;
  std::string texte;  // the JSON result, or the French error text
};

class Registre {
 public:
  // A name registered twice is a programming error: it stops the start instead of silently
  // replacing the first command.
  void ajouter(std::string nom, Commande commande);
  void ajouterDifferee(std::string nom, CommandeDifferee commande);
  ~Registre();
  bool connait(std::string_view nom) const;
  // Every registered name, in ascending order.
  std::vector<std::string> noms() const;
  // Runs one command after the previous one has finished; never throws.
  // A deferred command's slow work runs on the caller's thread, the core being free meanwhile.
  Reponse executer(Noyau& noyau, std::string_view nom, std::string_view argumentsJson);
  // The same, except that a deferred command's slow work runs on a thread of its own: the
  // caller's thread (the window's one core thread) goes on with the next command, and fin is
  // called with the answer from that thread.
  void executerEnFond(Noyau& noyau, std::string_view nom, std::string_view argumentsJson,
                      std::function<void(Reponse)> fin);
  // Stops the slow work under way and waits for it: called before the store closes.
  void arreter();

 private:
  struct Entree {
    Commande commande;
    CommandeDifferee differee;
  };
  // The first step of a command: the answer, or the deferred work.
  Reponse premierePartie(Noyau& noyau, std::string_view nom, std::string_view argumentsJson, TravailDiffere* travail);
  Reponse dernierePartie(Noyau& noyau, const TravailDiffere& travail);
  std::map<std::string, Entree, std::less<>> commandes_;
  std::mutex unSeul_;
  std::atomic<bool> abandon_ = false;
  std::mutex fond_;
  std::condition_variable finFond_;
  int enFond_ = 0;
};

// Every command of the application.
void enregistrerCommandes(Registre& registre);

}  // namespace kemora
