#include "core/store/support.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace kemora {

namespace {
struct Requete {
  sqlite3_stmt* st = nullptr;
  Requete(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) st = nullptr;
  }
  ~Requete() { sqlite3_finalize(st); }
  explicit operator bool() const { return st != nullptr; }
  void texte(int i, std::string_view t) { sqlite3_bind_text(st, i, t.data(), static_cast<int>(t.size()), SQLITE_STATIC); }
};
}  // namespace

SupportSqlite::SupportSqlite(const std::filesystem::path& fichier) {
  if (sqlite3_open_v2(fichier.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "mémoire insuffisante";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("impossible d’ouvrir " + fichier.string() + " : " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  if (!executer("PRAGMA journal_mode=WAL") || !executer("PRAGMA synchronous=FULL") ||
      !executer("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)")) {
    std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("le fichier " + fichier.string() + " n’est pas une base KEMORA lisible : " + message);
  }
}

SupportSqlite::~SupportSqlite() { sqlite3_close(db_); }

bool SupportSqlite::executer(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::optional<std::string> SupportSqlite::lire(std::string_view cle) {
  Requete r(db_, "SELECT value FROM kv WHERE key=?1");
  if (!r) return std::nullopt;
  r.texte(1, cle);
  if (sqlite3_step(r.st) != SQLITE_ROW) return std::nullopt;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(r.st, 0));
  return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(r.st, 0)));
}

bool SupportSqlite::ecrire(std::string_view cle, std::string_view texte) {
  Requete r(db_, "INSERT INTO kv(key,value) VALUES(?1,?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value");
  if (!r) return false;
  r.texte(1, cle);
  r.texte(2, texte);
  return sqlite3_step(r.st) == SQLITE_DONE;
}

bool SupportSqlite::supprimer(std::string_view cle) {
  Requete r(db_, "DELETE FROM kv WHERE key=?1");
  if (!r) return false;
  r.texte(1, cle);
  return sqlite3_step(r.st) == SQLITE_DONE;
}

std::vector<std::string> SupportSqlite::cles() {
  std::vector<std::string> liste;
  Requete r(db_, "SELECT key FROM kv");
  if (!r) return liste;
  while (sqlite3_step(r.st) == SQLITE_ROW)
    liste.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(r.st, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(r.st, 0)));
  return liste;
}

bool SupportSqlite::commencer() { return executer("BEGIN IMMEDIATE"); }
bool SupportSqlite::valider() { return executer("COMMIT"); }
void SupportSqlite::annuler() {
  if (!sqlite3_get_autocommit(db_)) executer("ROLLBACK");
}

std::int64_t SupportSqlite::version() {
  Requete r(db_, "PRAGMA data_version");
  if (!r || sqlite3_step(r.st) != SQLITE_ROW) return -1;
  return sqlite3_column_int64(r.st, 0);
}

}  // namespace kemora
