#pragma once
// The medium under the store: text keys, each holding one verbatim text or one row per record
// of a list table; transactions. SQLite in the application; tests wrap it to refuse writes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kemora {

// A key as the store reads it: its text, and for a table kept as rows, each record's position.
struct Contenu {
  std::string texte;
  bool enFiches = false;
  std::vector<std::int64_t> positions;
};

class Support {
 public:
  virtual ~Support() = default;
  // The key's text as every reader sees it: "[" + record texts joined by "," + "]" for rows.
  virtual std::optional<std::string> lire(std::string_view cle) = 0;
  virtual std::optional<Contenu> contenu(std::string_view cle) = 0;
  // Records of a table kept as rows; nothing for a verbatim text or an absent key.
  virtual std::optional<std::int64_t> nombreFiches(std::string_view cle) = 0;
  // The key's text handed over in consecutive pieces (a table kept as rows: "[", each record,
  // the commas, "]"), never assembled; answers its records, or -1 for a verbatim text, nothing
  // for an absent key.
  virtual std::optional<std::int64_t> parcourir(std::string_view cle,
                                                const std::function<void(std::string_view)>& lecteur) = 0;
  virtual std::vector<std::string> cles() = 0;

  // Each write answers false when the medium refuses it; what was there stays.
  // The key holds this text verbatim (any rows it had go).
  virtual bool ecrire(std::string_view cle, std::string_view texte) = 0;
  virtual bool supprimer(std::string_view cle) = 0;
  // The key becomes a table kept as rows, with no record yet.
  virtual bool viderEnFiches(std::string_view cle) = 0;
  // Puts (or replaces) the record at a position of a table kept as rows.
  virtual bool ecrireFiche(std::string_view cle, std::int64_t position, const std::optional<std::string>& id,
                           std::string_view texte) = 0;
  virtual bool retirerFiche(std::string_view cle, std::int64_t position) = 0;

  virtual bool commencer() = 0;
  virtual bool valider() = 0;
  virtual void annuler() = 0;
  // Changes whenever another connection changed the file since the last call.
  virtual std::int64_t version() = 0;

  // Map background packs: a table of their own beside the records, so no backup carries them
  // and no restore removes them. Each answers nothing (or false) when the medium fails.
  struct Fond {
    std::string cle, nom;
  };
  // Every pack in ascending key order.
  virtual std::optional<std::vector<Fond>> fonds() { return std::nullopt; }
  // The pack's text; an empty optional inside when the key is absent.
  virtual std::optional<std::optional<std::string>> lireFond(std::string_view) { return std::nullopt; }
  virtual bool ecrireFond(std::string_view, std::string_view, std::string_view) { return false; }
  virtual bool supprimerFond(std::string_view) { return false; }
};

// The file's format: 1 was one text per key (table kv); 2 keeps list tables one row per record.
inline constexpr int versionFormatMagasin = 2;

// One SQLite file, WAL journal, synchronous FULL. Tables: cles(cle, texte — null for a table
// kept as rows) and fiches(cle, position, id, texte). An older file is converted on opening,
// in one transaction; a newer one is refused.
class SupportSqlite final : public Support {
 public:
  explicit SupportSqlite(const std::filesystem::path& fichier);
  ~SupportSqlite() override;
  SupportSqlite(const SupportSqlite&) = delete;
  SupportSqlite& operator=(const SupportSqlite&) = delete;

  std::optional<std::string> lire(std::string_view cle) override;
  std::optional<Contenu> contenu(std::string_view cle) override;
  std::optional<std::int64_t> nombreFiches(std::string_view cle) override;
  std::optional<std::int64_t> parcourir(std::string_view cle,
                                        const std::function<void(std::string_view)>& lecteur) override;
  std::vector<std::string> cles() override;
  bool ecrire(std::string_view cle, std::string_view texte) override;
  bool supprimer(std::string_view cle) override;
  bool viderEnFiches(std::string_view cle) override;
  bool ecrireFiche(std::string_view cle, std::int64_t position, const std::optional<std::string>& id,
                   std::string_view texte) override;
  bool retirerFiche(std::string_view cle, std::int64_t position) override;
  bool commencer() override;
  bool valider() override;
  void annuler() override;
  std::int64_t version() override;
  std::optional<std::vector<Fond>> fonds() override;
  std::optional<std::optional<std::string>> lireFond(std::string_view cle) override;
  bool ecrireFond(std::string_view cle, std::string_view nom, std::string_view texte) override;
  bool supprimerFond(std::string_view cle) override;

  sqlite3* connexion() { return db_; }

 private:
  bool executer(const char* sql);
  // Prepared once per connection: a commit of a few records must not pay the SQL compiler.
  sqlite3_stmt* requete(const char* sql);
  // A key's verbatim text, or nothing with *enFiches set for rows; false when absent.
  bool entete(std::string_view cle, std::string* texte, bool* enFiches);
  void convertir(const std::filesystem::path& fichier);
  // The packs' table, created at its first use.
  bool tableFonds();
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> requetes_;
  bool fondsPrets_ = false;
};

}  // namespace kemora
