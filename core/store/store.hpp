#pragma once
// The record store: one JSON text per key, read whole, parsed once and kept until the file
// changes underneath; writes go through one transaction, all keys or none.
#include <boost/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/horloge.hpp"
#include "core/store/support.hpp"

namespace kemora {

namespace json = boost::json;

using Lignes = std::shared_ptr<const json::array>;

struct TableControlee {
  Lignes lignes;
  bool erreur = false;
};

// One key of a commit: its new value, or nothing to remove the key.
struct Ecriture {
  std::string cle;
  std::optional<json::value> valeur;
};

struct Validation {
  bool ok = false;
  // Set when a damaged register stopped the commit: the notice naming it.
  std::string motif;
};

class Store {
 public:
  Store(std::unique_ptr<Support> support, const Horloge& horloge);

  // Forgets the parsed tables when another process changed the file; called before each command.
  void rafraichir();

  // Lenient reader: the objects with a text id, in order; damaged or missing reads as empty.
  Lignes lireTable(std::string_view cle);
  // Checked reader: every object of a stored array; erreur when the text is not an array.
  TableControlee lireTableControlee(std::string_view cle);
  // Every element of the stored array, untouched, for writers that must keep what they do not show.
  Lignes lireTableEntiere(std::string_view cle);
  // A settings object; missing, damaged or not an object reads as an empty object.
  json::object lireObjet(std::string_view cle);
  // Stored text as it stands (backups).
  std::optional<std::string> lireTexte(std::string_view cle);
  // The stored text exists but cannot be read as the table it should be.
  bool estEndommagee(std::string_view cle);

  bool ecrireTable(std::string_view cle, json::value valeur);
  // All keys or none, in one transaction; refused before anything is written when one of
  // the keys holds a damaged table (a write built from its empty reading would erase it).
  Validation validerEcritures(std::vector<Ecriture> ecritures);
  // validerEcritures, throwing Refus with the damaged-register notice or noticeRefus.
  void enregistrer(std::vector<Ecriture> ecritures, std::string_view noticeRefus);
  // Raw texts in one transaction (restore): no shape check, nothing is parsed.
  bool ecrireTextes(const std::vector<std::pair<std::string, std::optional<std::string>>>& textes);

  // Every stored key except the backup bookkeeping keys, in ascending order.
  std::vector<std::string> clesSauvegardees();

  std::string maintenantIso() const;
  const Horloge& horloge() const { return horloge_; }
  Support& support() { return *support_; }

 private:
  struct Entree {
    bool present = false;  // a non-empty text is stored
    bool lisible = true;   // the text parsed as JSON
    std::shared_ptr<const json::value> valeur;
    Lignes souple, controlee, entiere;
  };
  Entree& entree(std::string_view cle);

  std::unique_ptr<Support> support_;
  const Horloge& horloge_;
  std::map<std::string, Entree, std::less<>> cache_;
  std::int64_t version_ = -1;
};

}  // namespace kemora
