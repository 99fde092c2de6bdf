#pragma once
// The command registry: "<register>.<action>" → handler(JSON arguments) → JSON result,
// or one French text on failure. Commands run one at a time.
#include <boost/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.hpp"

namespace kemora {

namespace json = boost::json;

class HoteSauvegardes;

// What every command works with.
struct Noyau {
  Store& store;
  // True only inside the desktop window: the host's file features are there.
  bool hoteDisponible = false;
  // The host's backup folder; none in a browser, where backups are downloads.
  HoteSauvegardes* sauvegardes = nullptr;
};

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
  bool connait(std::string_view nom) const;
  // Every registered name, in ascending order.
  std::vector<std::string> noms() const;
  // Runs one command after the previous one has finished; never throws.
  Reponse executer(Noyau& noyau, std::string_view nom, std::string_view argumentsJson);

 private:
  std::map<std::string, Commande, std::less<>> commandes_;
  std::mutex unSeul_;
};

// Every command of the application.
void enregistrerCommandes(Registre& registre);

}  // namespace kemora
