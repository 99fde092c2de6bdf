#include <sqlite3.h>

#include <stdexcept>

#include "core/store/fiches.hpp"
#include "core/store/support.hpp"

namespace kemora {

namespace {
// A prepared statement for one use: bound, stepped, then reset for the next.
struct Usage {
  sqlite3_stmt* st;
  explicit Usage(sqlite3_stmt* s) : st(s) {}
  // The reset ends a read still open; clearing the bindings drops pointers to the caller's texts
  // and turns parameters the next use leaves unbound into NULL.
  ~Usage() {
    if (st) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
  explicit operator bool() const { return st != nullptr; }
  // SQLITE_STATIC makes no copy: the bytes behind t must outlive this Usage, so bind no temporary
  // string.
  void texte(int i, std::string_view t) { sqlite3_bind_text(st, i, t.data(), static_cast<int>(t.size()), SQLITE_STATIC); }
  void entier(int i, std::int64_t n) { sqlite3_bind_int64(st, i, n); }
  bool fait() { return sqlite3_step(st) == SQLITE_DONE; }
  // The view points into SQLite's memory and ends with the next step or reset, so callers copy
  // what they keep. The text is fetched before its byte count, which then measures that same form.
  std::string_view colonne(int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string_view();
  }
};

// Taken by reference so that the member ends up null. The constructor is still running when this
// throws, so the destructor will not run and the connection must be released here.
[[noreturn]] void echec(sqlite3*& db, const std::string& message) {
  // A connection with statements still prepared does not close: finalize them first.
  while (sqlite3_stmt* st = db ? sqlite3_next_stmt(db, nullptr) : nullptr) sqlite3_finalize(st);
  sqlite3_close(db);
  db = nullptr;
  throw std::runtime_error(message);
}
}  // namespace

SupportSqlite::SupportSqlite(const std::filesystem::path& fichier) {
  if (sqlite3_open_v2(fichier.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK)
    echec(db_, "impossible d’ouvrir " + fichier.string() + " : " + (db_ ? sqlite3_errmsg(db_) : "mémoire insuffisante"));
  sqlite3_busy_timeout(db_, 5000);
  if (!executer("PRAGMA journal_mode=WAL") || !executer("PRAGMA synchronous=FULL"))
    echec(db_, "le fichier " + fichier.string() + " n’est pas une base KEMORA lisible : " + sqlite3_errmsg(db_));
  convertir(fichier);
}

SupportSqlite::~SupportSqlite() {
  for (auto& [sql, st] : requetes_) sqlite3_finalize(st);
  sqlite3_close(db_);
}

// Runs at each opening. A new file has user_version 0 and follows the same path as format 1:
// tables created, no kv found, version set to 2. All changes sit in one transaction, so an
// interrupted conversion leaves the old format whole.
void SupportSqlite::convertir(const std::filesystem::path& fichier) {
  auto versionDuFichier = [&] {
    Usage r(requete("PRAGMA user_version"));
    return r && sqlite3_step(r.st) == SQLITE_ROW ? sqlite3_column_int(r.st, 0) : -1;
  };
  auto refuserPlusRecent = [&](int v) {
    if (v > versionFormatMagasin)
      echec(db_, "Les données de " + fichier.string() +
                     " ont été enregistrées par une version plus récente de KEMORA Dizururadozu Duz : installez "
                     "cette version pour les ouvrir. Le fichier n’a pas été modifié.");
  };
  const int lue = versionDuFichier();
  if (lue < 0) echec(db_, "le fichier " + fichier.string() + " n’est pas une base KEMORA lisible : " + sqlite3_errmsg(db_));
  refuserPlusRecent(lue);
  if (lue == versionFormatMagasin) return;

  // Another process may be converting the same file: the version is read again once locked.
  if (!executer("BEGIN IMMEDIATE"))
    echec(db_, "le fichier " + fichier.string() + " n’est pas une base KEMORA lisible : " + sqlite3_errmsg(db_));
  const int v = versionDuFichier();
  refuserPlusRecent(v);
  if (v == versionFormatMagasin) {
    executer("COMMIT");
    return;
  }
  bool ok = executer("CREATE TABLE IF NOT EXISTS cles(cle TEXT PRIMARY KEY, texte TEXT)") &&
            executer("CREATE TABLE IF NOT EXISTS fiches(cle TEXT NOT NULL, position INTEGER NOT NULL, id TEXT, "
                     "texte TEXT NOT NULL, PRIMARY KEY(cle, position)) WITHOUT ROWID");
  bool ancien = false;
  {
    Usage r(requete("SELECT 1 FROM sqlite_master WHERE type='table' AND name='kv'"));
    ancien = r && sqlite3_step(r.st) == SQLITE_ROW;
  }
  if (ok && ancien) {
    sqlite3_stmt* st = nullptr;
    ok = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK;
    Usage r(st);
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
      const std::string cle(r.colonne(0));
      const std::string_view texte = r.colonne(1);
      // A text that cannot be split into records stays verbatim. The writes go to cles and fiches,
      // not to kv, so the open SELECT keeps its row and texte stays valid.
      if (auto fiches = decouperEnFiches(texte)) {
        ok = viderEnFiches(cle);
        std::int64_t position = 0;
        for (const auto& f : *fiches) {
          ok = ok && ecrireFiche(cle, position, f.id, f.texte);
          position += ecartPositions;
        }
      } else {
        ok = ecrire(cle, texte);
      }
    }
    // Usage must let go first, or its destructor would reset a finalized statement. The SELECT
    // must be gone before DROP TABLE, which SQLite refuses while the table is being read.
    r.st = nullptr;
    sqlite3_finalize(st);
    ok = ok && executer("DROP TABLE kv");
  }
  ok = ok && executer(("PRAGMA user_version=" + std::to_string(versionFormatMagasin)).c_str()) && executer("COMMIT");
  if (!ok) {
    // Copied before ROLLBACK, which replaces the connection's last error.
    const std::string message = sqlite3_errmsg(db_);
    executer("ROLLBACK");
    echec(db_, "impossible de convertir les données de " + fichier.string() + " : " + message);
  }
}

bool SupportSqlite::executer(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The map compares the address of sql, not its characters: pass a literal or a constant that
// outlives the connection, never a temporary buffer. A failed prepare is not cached, so the next
// call tries again.
sqlite3_stmt* SupportSqlite::requete(const char* sql) {
  auto it = requetes_.find(sql);
  if (it != requetes_.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) return nullptr;
  requetes_.emplace(sql, st);
  return st;
}

// NULL in cles.texte is what marks a table kept as rows. False covers a failed prepare or step as
// well as an absent key.
bool SupportSqlite::entete(std::string_view cle, std::string* texte, bool* enFiches) {
  Usage r(requete("SELECT texte FROM cles WHERE cle=?1"));
  if (!r) return false;
  r.texte(1, cle);
  if (sqlite3_step(r.st) != SQLITE_ROW) return false;
  *enFiches = sqlite3_column_type(r.st, 0) == SQLITE_NULL;
  if (!*enFiches) *texte = r.colonne(0);
  return true;
}

std::optional<Contenu> SupportSqlite::contenu(std::string_view cle) {
  Contenu c;
  if (!entete(cle, &c.texte, &c.enFiches)) return std::nullopt;
  if (!c.enFiches) return c;
  Usage r(requete("SELECT position, texte FROM fiches WHERE cle=?1 ORDER BY position"));
  if (!r) return std::nullopt;
  r.texte(1, cle);
  // Records {"a":1} and {"a":2} at positions 0 and 10 give [{"a":1},{"a":2}] and positions 0, 10;
  // no row gives []. An empty positions marks the first record, which takes no comma.
  c.texte = "[";
  while (sqlite3_step(r.st) == SQLITE_ROW) {
    if (!c.positions.empty()) c.texte += ',';
    c.positions.push_back(sqlite3_column_int64(r.st, 0));
    c.texte += r.colonne(1);
  }
  c.texte += ']';
  return c;
}

std::optional<std::string> SupportSqlite::lire(std::string_view cle) {
  auto c = contenu(cle);
  if (!c) return std::nullopt;
  return std::move(c->texte);
}

std::optional<std::int64_t> SupportSqlite::nombreFiches(std::string_view cle) {
  std::string texte;
  bool enFiches = false;
  if (!entete(cle, &texte, &enFiches) || !enFiches) return std::nullopt;
  Usage r(requete("SELECT count(*) FROM fiches WHERE cle=?1"));
  if (!r) return std::nullopt;
  r.texte(1, cle);
  if (sqlite3_step(r.st) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(r.st, 0);
}

// Each view is valid only during its call. lecteur must not start another parcourir on this
// connection: both would share one cached statement, and the inner one would reset it mid-read.
std::optional<std::int64_t> SupportSqlite::parcourir(std::string_view cle,
                                                     const std::function<void(std::string_view)>& lecteur) {
  std::string texte;
  bool enFiches = false;
  if (!entete(cle, &texte, &enFiches)) return std::nullopt;
  if (!enFiches) {
    lecteur(texte);
    return -1;
  }
  Usage r(requete("SELECT texte FROM fiches WHERE cle=?1 ORDER BY position"));
  if (!r) return std::nullopt;
  r.texte(1, cle);
  std::int64_t n = 0;
  lecteur("[");
  while (sqlite3_step(r.st) == SQLITE_ROW) {
    if (n++ > 0) lecteur(",");
    lecteur(r.colonne(0));
  }
  lecteur("]");
  return n;
}

std::vector<std::string> SupportSqlite::cles() {
  std::vector<std::string> liste;
  Usage r(requete("SELECT cle FROM cles"));
  if (!r) return liste;
  while (sqlite3_step(r.st) == SQLITE_ROW) liste.emplace_back(r.colonne(0));
  return liste;
}

namespace {
// Removes the key's rows, then runs the statement on its entry (?1 the key, ?2 the text when given).
bool sansFiches(sqlite3_stmt* retrait, sqlite3_stmt* entree, std::string_view cle, std::optional<std::string_view> texte) {
  Usage lignes(retrait);
  Usage r(entree);
  // Both statements are checked before either runs, so one that cannot be prepared leaves the rows
  // in place.
  if (!lignes || !r) return false;
  lignes.texte(1, cle);
  r.texte(1, cle);
  if (texte) r.texte(2, *texte);
  return lignes.fait() && r.fait();
}
}  // namespace

// One text, so the statement is prepared once for every caller.
constexpr const char* retraitFiches = "DELETE FROM fiches WHERE cle=?1";

bool SupportSqlite::ecrire(std::string_view cle, std::string_view texte) {
  return sansFiches(requete(retraitFiches),
                    requete("INSERT INTO cles(cle, texte) VALUES(?1, ?2) ON CONFLICT(cle) DO UPDATE SET texte=excluded.texte"),
                    cle, texte);
}

bool SupportSqlite::supprimer(std::string_view cle) {
  return sansFiches(requete(retraitFiches), requete("DELETE FROM cles WHERE cle=?1"), cle, std::nullopt);
}

// The NULL put in cles.texte, not the presence of rows, makes the key a table: with no record yet
// it already reads as [].
bool SupportSqlite::viderEnFiches(std::string_view cle) {
  return sansFiches(requete(retraitFiches),
                    requete("INSERT INTO cles(cle, texte) VALUES(?1, NULL) ON CONFLICT(cle) DO UPDATE SET texte=NULL"),
                    cle, std::nullopt);
}

// Does not touch cles: the record is read only once viderEnFiches has marked the key. The primary
// key is (cle, position), so a taken position is replaced.
bool SupportSqlite::ecrireFiche(std::string_view cle, std::int64_t position, const std::optional<std::string>& id,
                                std::string_view texte) {
  Usage r(requete("INSERT OR REPLACE INTO fiches(cle, position, id, texte) VALUES(?1, ?2, ?3, ?4)"));
  if (!r) return false;
  r.texte(1, cle);
  r.entier(2, position);
  // Without an id, ?3 stays unbound and the column gets NULL.
  if (id) r.texte(3, *id);
  r.texte(4, texte);
  return r.fait();
}

bool SupportSqlite::retirerFiche(std::string_view cle, std::int64_t position) {
  Usage r(requete("DELETE FROM fiches WHERE cle=?1 AND position=?2"));
  if (!r) return false;
  r.texte(1, cle);
  r.entier(2, position);
  return r.fait();
}

// IMMEDIATE takes the write lock now, so a competing writer shows here and not at a later write.
// Transactions do not nest.
bool SupportSqlite::commencer() { return executer("BEGIN IMMEDIATE"); }
bool SupportSqlite::valider() { return executer("COMMIT"); }
void SupportSqlite::annuler() {
  // Autocommit is off only inside a transaction. SQLite ends one by itself after some errors, such
  // as a full disk, and nothing is then left to roll back.
  if (!sqlite3_get_autocommit(db_)) executer("ROLLBACK");
}

// Compare answers for equality only: this connection's own commits leave the number unchanged, and
// -1 means it could not be read.
std::int64_t SupportSqlite::version() {
  Usage r(requete("PRAGMA data_version"));
  if (!r || sqlite3_step(r.st) != SQLITE_ROW) return -1;
  return sqlite3_column_int64(r.st, 0);
}

bool SupportSqlite::tableFonds() {
  // Only success is remembered: after a failure the next call tries again.
  if (!fondsPrets_)
    fondsPrets_ = executer("CREATE TABLE IF NOT EXISTS fonds(cle TEXT PRIMARY KEY, nom TEXT NOT NULL, texte TEXT NOT NULL)");
  return fondsPrets_;
}

std::optional<std::vector<Support::Fond>> SupportSqlite::fonds() {
  if (!tableFonds()) return std::nullopt;
  Usage r(requete("SELECT cle, nom FROM fonds ORDER BY cle"));
  if (!r) return std::nullopt;
  std::vector<Fond> liste;
  int etat;
  while ((etat = sqlite3_step(r.st)) == SQLITE_ROW) liste.push_back({std::string(r.colonne(0)), std::string(r.colonne(1))});
  if (etat != SQLITE_DONE) return std::nullopt;
  return liste;
}

std::optional<std::optional<std::string>> SupportSqlite::lireFond(std::string_view cle) {
  if (!tableFonds()) return std::nullopt;
  Usage r(requete("SELECT texte FROM fonds WHERE cle=?1"));
  if (!r) return std::nullopt;
  r.texte(1, cle);
  const int etat = sqlite3_step(r.st);
  // A row gives the text; DONE without a row means the key is absent; any other state means the
  // read failed.
  if (etat == SQLITE_ROW) return std::optional<std::string>(std::string(r.colonne(0)));
  if (etat == SQLITE_DONE) return std::optional<std::string>();
  return std::nullopt;
}

bool SupportSqlite::ecrireFond(std::string_view cle, std::string_view nom, std::string_view texte) {
  if (!tableFonds()) return false;
  Usage r(requete("INSERT OR REPLACE INTO fonds(cle, nom, texte) VALUES(?1, ?2, ?3)"));
  if (!r) return false;
  r.texte(1, cle);
  r.texte(2, nom);
  r.texte(3, texte);
  return r.fait();
}

bool SupportSqlite::supprimerFond(std::string_view cle) {
  if (!tableFonds()) return false;
  Usage r(requete("DELETE FROM fonds WHERE cle=?1"));
  if (!r) return false;
  r.texte(1, cle);
  return r.fait();
}

}  // namespace kemora
