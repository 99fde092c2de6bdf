#pragma once
// The record store: one key per table. A list table in the application's own form is kept one
// row per record, any other text verbatim. A table is parsed once and kept: a commit applies its
// record changes to the parsed table, and only a change of the file by another process makes it
// read again. A write touches only the records it changes; every commit is one transaction, all
// keys or none; each table's change counter keeps derived values (garder) until it moves.
#include <boost/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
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

// One change of a list table, by record: a new record goes to the head (tables are newest
// first) or, for a stored format kept oldest first, to the end; a replaced record keeps its
// place, a removed one leaves the table.
struct Modification {
  enum class Type { Ajouter, Remplacer, Retirer };
  Type type = Type::Ajouter;
  std::string id;      // Remplacer, Retirer: the text value of the record's identity field
  json::object fiche;  // Ajouter, Remplacer: the whole record
  // The field a record is found by: "id", or "code" / "matricule" for formats without id.
  std::string champ = "id";
  bool enFin = false;  // Ajouter: after the last record
};

// One key of a commit: its new value, or nothing to remove the key; or, when modifications is
// not empty, the record changes of a list table (only those records are written).
struct Ecriture {
  std::string cle;
  std::optional<json::value> valeur;
  std::vector<Modification> modifications = {};

  static Ecriture ajouter(std::string cle, json::object fiche, bool enFin = false);
  static Ecriture remplacer(std::string cle, std::string id, json::object fiche, std::string champ = "id");
  static Ecriture retirer(std::string cle, std::string id, std::string champ = "id");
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
  // Elements of the stored array without parsing a table kept as rows; 0 when not an array.
  std::int64_t nombreElements(std::string_view cle);
  // The stored text in consecutive pieces, never assembled (backups); answers nombreElements.
  std::int64_t parcourirTexte(std::string_view cle, const std::function<void(std::string_view)>& lecteur);
  // The stored text exists but cannot be read as the table it should be.
  bool estEndommagee(std::string_view cle);

  bool ecrireTable(std::string_view cle, json::value valeur);
  // All keys or none, in one transaction; refused before anything is written when one of
  // the keys holds a damaged table (a write built from its empty reading would erase it).
  Validation validerEcritures(std::vector<Ecriture> ecritures);
  // validerEcritures, throwing Refus with the damaged-register notice or noticeRefus.
  void enregistrer(std::vector<Ecriture> ecritures, std::string_view noticeRefus);
  // Raw texts in one transaction (restore): no shape check; a text in the application's own
  // form is kept as rows, any other verbatim.
  bool ecrireTextes(const std::vector<std::pair<std::string, std::optional<std::string>>>& textes);
  // Writes straight to the medium in one transaction (a restore written as it is read, never
  // held whole): whatever was derived from any table is rebuilt; nothing stays written when
  // ecrire answers false or the commit fails.
  bool ecrireEnFlux(const std::function<bool(Support&)>& ecrire);

  // Every stored key except the backup bookkeeping keys, in ascending order.
  std::vector<std::string> clesSauvegardees();

  // Change counter of a table: grows with every commit that writes it; every counter grows
  // when a restore or another process changes the file. Kept views compare them.
  std::uint64_t compteur(std::string_view cle);

  // A value derived from tables, computed once and kept until one of those tables changes.
  template <class T, class Calcul>
  std::shared_ptr<const T> garder(std::string_view nom, std::initializer_list<std::string_view> cles, Calcul&& calcul) {
    return garder<T>(nom, std::span<const std::string_view>(cles.begin(), cles.size()), {}, std::forward<Calcul>(calcul));
  }
  // The same, computed again also when autres (the day, a search) is not what it was. The value
  // is let go as soon as one of its tables changes, so what it holds of them is never copied.
  template <class T, class Calcul>
  std::shared_ptr<const T> garder(std::string_view nom, std::span<const std::string_view> cles, std::string_view autres,
                                  Calcul&& calcul) {
    std::vector<std::uint64_t> versions;
    versions.reserve(cles.size());
    for (std::string_view c : cles) versions.push_back(compteur(c));
    auto it = derives_.find(nom);
    if (it != derives_.end() && it->second.versions == versions && it->second.autres == autres)
      return std::static_pointer_cast<const T>(it->second.valeur);
    // The stale value goes first: it may hold a table the computation is about to read.
    if (it != derives_.end()) derives_.erase(it);
    auto valeur = std::make_shared<const T>(calcul());
    derives_.insert_or_assign(std::string(nom),
                              Derive{std::move(versions), {cles.begin(), cles.end()}, std::string(autres), valeur});
    return valeur;
  }

  // Drops every derived value, keeping the parsed tables (benchmarks of a view computed again).
  void oublierDerives() { derives_.clear(); }

  std::string maintenantIso() const;
  const Horloge& horloge() const { return horloge_; }
  Support& support() { return *support_; }

 private:
  // A change of a parsed table not applied yet: applied at the next read, in place when no
  // reader still holds the table (a copy otherwise), so a commit never copies a large table.
  struct Attente {
    Modification::Type type;
    std::size_t rang;
    json::value fiche;
  };
  struct Entree {
    bool present = false;  // a non-empty text is stored
    bool lisible = true;   // the text parsed as JSON
    bool enFiches = false; // kept one row per record; positions[i] is element i's
    std::vector<std::int64_t> positions;
    std::shared_ptr<json::value> valeur;
    std::vector<Attente> attente;
    Lignes souple, controlee, entiere;
  };
  Entree& entree(std::string_view cle);
  static void appliquer(Entree& e);
  // What one key of a commit becomes, built before the transaction ends.
  struct Travail;
  bool ecrireValeur(Travail& t, json::value valeur);
  bool ecrireTexteBrut(std::string_view cle, std::string_view texte);

  std::unique_ptr<Support> support_;
  const Horloge& horloge_;
  struct Derive {
    std::vector<std::uint64_t> versions;
    std::vector<std::string> cles;
    std::string autres;
    std::shared_ptr<const void> valeur;
  };
  void toutChange();
  void changement(const std::string& cle);

  std::map<std::string, Entree, std::less<>> cache_;
  std::int64_t version_ = -1;
  // Counters: sequence_ grows with every change; a table's counter is its last change, but
  // never below epoque_, the last change of everything.
  std::uint64_t sequence_ = 1, epoque_ = 1;
  std::map<std::string, std::uint64_t, std::less<>> changements_;
  std::map<std::string, Derive, std::less<>> derives_;
};

}  // namespace kemora
