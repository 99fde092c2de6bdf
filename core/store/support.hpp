#pragma once
// The medium under the store: text keys, text values, transactions. SQLite in the
// application; tests wrap it to refuse writes on demand.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace kemora {

class Support {
 public:
  virtual ~Support() = default;
  virtual std::optional<std::string> lire(std::string_view cle) = 0;
  // false when the medium refuses the write; the previous text stays.
  virtual bool ecrire(std::string_view cle, std::string_view texte) = 0;
  virtual bool supprimer(std::string_view cle) = 0;
  virtual std::vector<std::string> cles() = 0;
  virtual bool commencer() = 0;
  virtual bool valider() = 0;
  virtual void annuler() = 0;
  // Changes whenever another connection changed the file since the last call.
  virtual std::int64_t version() = 0;
};

// One SQLite file, table kv(key, value), WAL journal, synchronous FULL.
class SupportSqlite final : public Support {
 public:
  explicit SupportSqlite(const std::filesystem::path& fichier);
  ~SupportSqlite() override;
  SupportSqlite(const SupportSqlite&) = delete;
  SupportSqlite& operator=(const SupportSqlite&) = delete;

  std::optional<std::string> lire(std::string_view cle) override;
  bool ecrire(std::string_view cle, std::string_view texte) override;
  bool supprimer(std::string_view cle) override;
  std::vector<std::string> cles() override;
  bool commencer() override;
  bool valider() override;
  void annuler() override;
  std::int64_t version() override;

  sqlite3* connexion() { return db_; }

 private:
  bool executer(const char* sql);
  sqlite3* db_ = nullptr;
};

}  // namespace kemora
