// The file keeps list tables one row per record: the texts every reader sees stay byte for byte
// what they were, an older file is converted once, odd texts stay verbatim until written, a
// write touches only the records it changes, and a refused record write undoes the whole commit.
#include "core/store/fiches.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <sstream>

#include "bench/generateur/generateur.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {
namespace {

using Textes = std::map<std::string, std::string>;

// A store file in the first format: one text per key in table kv.
void ecrireAncienFichier(const std::filesystem::path& fichier, const Textes& textes, int version = 0) {
  sqlite3* db = nullptr;
  // An ASSERT in a helper needs a void function and leaves only that function: the calling test
  // goes on after a failure here.
  ASSERT_EQ(sqlite3_open(fichier.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?1, ?2)", -1, &st, nullptr), SQLITE_OK);
  for (const auto& [c, t] : textes) {
    // SQLITE_STATIC makes SQLite use the bytes in place without copying them. They must stay valid
    // until the step, which holds because the map outlives the loop.
    sqlite3_bind_text(st, 1, c.data(), static_cast<int>(c.size()), SQLITE_STATIC);
    // The length is passed along with a non-null pointer, so an empty text is bound as '' and not
    // as NULL, which the NOT NULL column would refuse.
    sqlite3_bind_text(st, 2, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    // A statement that has been stepped must be reset before new values can be bound. Both
    // parameters are bound again on each turn, so the old ones need no clearing.
    sqlite3_reset(st);
  }
  // Finalised before the close, since sqlite3_close refuses to close a connection that still has a
  // live statement.
  sqlite3_finalize(st);
  const std::string v = "PRAGMA user_version=" + std::to_string(version);
  ASSERT_EQ(sqlite3_exec(db, v.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// One number read straight from the file, outside the store.
std::int64_t requete(const std::filesystem::path& fichier, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(fichier.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  // Kept when the query cannot be prepared or yields no row, so a failed read cannot pass for a
  // count of 0.
  std::int64_t n = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// Takes a snapshot of every key with its text. Comparing two such maps catches missing and extra
// keys as well as changed bytes; a key listed without a text appears as an empty one.
Textes textesDe(Support& support) {
  Textes t;
  for (const std::string& c : support.cles()) t[c] = support.lire(c).value_or("");
  return t;
}

class Conversion : public ::testing::Test {
 protected:
  std::filesystem::path fichier() const { return dossier.chemin() / "kemora.sqlite"; }
  // Converts an old file holding these texts; checks every text came back byte for byte.
  void convertirEtComparer(const Textes& textes) {
    ecrireAncienFichier(fichier(), textes);
    // Opening the support is what converts the file: no other call comes between the old format
    // and the reading below.
    SupportSqlite support(fichier());
    EXPECT_EQ(textesDe(support), textes);
    EXPECT_EQ(requete(fichier(), "PRAGMA user_version"), versionFormatMagasin);
    // The old table must be gone, not merely emptied.
    EXPECT_EQ(requete(fichier(), "SELECT count(*) FROM sqlite_master WHERE name='kv'"), 0);
  }
  DossierTemporaire dossier;
};

TEST_F(Conversion, jeuGenereIdentiqueOctetPourOctet) {
  const generateur::Jeu jeu = generateur::generer(generateur::Taille::S, 1);
  Textes textes;
  std::int64_t enregistrements = 0;
  for (const auto& t : jeu.tables) {
    textes[t.cle] = texteJson(t.valeur);
    // An array is stored as one row per element in fiches, so the sizes add up to the expected row
    // count. The value that is not a list stays in one piece in cles.texte, hence the 1 in the
    // last check.
    if (t.valeur.is_array()) enregistrements += static_cast<std::int64_t>(t.valeur.get_array().size());
  }
  convertirEtComparer(textes);
  EXPECT_EQ(requete(fichier(), "SELECT count(*) FROM fiches"), enregistrements) << "une ligne par fiche";
  EXPECT_EQ(requete(fichier(), "SELECT count(*) FROM cles WHERE texte IS NOT NULL"), 1) << "seule la structure";
}

TEST_F(Conversion, sauvegardeExempleIdentiqueOctetPourOctet) {
  // Three parent_path steps climb from tests/core/store to tests, so moving this source to another
  // depth means changing their number. The path comes from __FILE__, so the sources must be
  // reachable at run time.
  std::ifstream f(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fixtures" /
                  "sauvegarde-exemple.json");
  std::stringstream contenu;
  contenu << f.rdbuf();
  const json::value doc = json::parse(contenu.str());
  Textes textes;
  // Each member of donnees holds a table already serialised as a string. It is taken as raw text,
  // not parsed, so that the comparison is about bytes.
  for (const auto& m : doc.at("donnees").as_object()) textes[m.key()] = std::string(m.value().as_string());
  // Without this check, a backup with no tables would pass the comparison without testing
  // anything.
  ASSERT_FALSE(textes.empty());
  convertirEtComparer(textes);
}

// Texts that are not in the application's own form stay as they are, in one piece.
const Textes textesInsolites{
    {"kemora-pisci-a-v1", R"([ {"id":"a"} ])"},          {"kemora-pisci-b-v1", R"([{"id":"a","n":1.50}])"},
    {"kemora-pisci-c-v1", R"([{"id":"a"},null])"},       {"kemora-pisci-d-v1", R"([1,2])"},
    {"kemora-pisci-e-v1", R"({"nom":"Coop"})"},          {"kemora-pisci-f-v1", R"([{"id":"\u00e9"}])"},
    {"kemora-pisci-g-v1", "[{\"id\":\"a\"},{pas du json"}, {"kemora-pisci-h-v1", R"([{"id":"a"}]   )"},
    {"kemora-pisci-i-v1", R"([{"id":"a"},{"id":"b"}],[])"}, {"kemora-pisci-j-v1", ""},
    {"kemora-pisci-k-v1", R"([{"id":"a","id":"b"}])"},    {"kemora-pisci-l-v1", "oui"}};

TEST_F(Conversion, textesInsolitesGardesTelsQuelsJusquALEcriture) {
  convertirEtComparer(textesInsolites);
  // No text was split, not even those that hold valid records: the application's own form would
  // turn 1.50 into 1.5, so splitting on opening could change what a reader sees.
  EXPECT_EQ(requete(fichier(), "SELECT count(*) FROM fiches"), 0);

  HorlogeFixe horloge(instantDeReference, 60);
  Store store(std::make_unique<SupportSqlite>(fichier()), horloge);
  // A write to one of these tables is the moment it takes the application's form. The new record
  // goes to the head, and the one already there becomes a row as well, which makes two rows.
  ASSERT_TRUE(store.validerEcritures({Ecriture::ajouter("kemora-pisci-b-v1", json::object{{"id", "z"}})}).ok);
  EXPECT_EQ(*store.lireTexte("kemora-pisci-b-v1"), R"([{"id":"z"},{"id":"a","n":1.5}])") << "écrite : forme de l’application";
  EXPECT_EQ(requete(fichier(), "SELECT count(*) FROM fiches WHERE cle='kemora-pisci-b-v1'"), 2);
  Textes restants = textesInsolites;
  // The written key is taken out of both maps, so the comparison shows that the write left all the
  // other odd texts alone.
  restants.erase("kemora-pisci-b-v1");
  Textes lus = textesDe(store.support());
  lus.erase("kemora-pisci-b-v1");
  EXPECT_EQ(lus, restants);
}

TEST_F(Conversion, versionPlusRecenteRefuseeSansToucherAuFichier) {
  ecrireAncienFichier(fichier(), {{"kemora-pisci-lots-v1", "[]"}}, versionFormatMagasin + 1);
  try {
    SupportSqlite support(fichier());
    FAIL() << "un fichier plus récent doit être refusé";
  } catch (const std::runtime_error& e) {
    // The wording is checked as well as the type, because a std::runtime_error could also come
    // from an unrelated failure to open the file.
    EXPECT_NE(std::string(e.what()).find("version plus récente de KEMORA Dizururadozu Duz"), std::string::npos)
        << e.what();
  }
  // The old table with its one row and the version number are both still there, so the refusal
  // came before any conversion.
  EXPECT_EQ(requete(fichier(), "SELECT count(*) FROM kv"), 1);
  EXPECT_EQ(requete(fichier(), "PRAGMA user_version"), versionFormatMagasin + 1);
}

TEST_F(Conversion, uneSeuleFoisPuisRouvertTelQuel) {
  ecrireAncienFichier(fichier(), {{"kemora-pisci-lots-v1", R"([{"id":"a"}])"}});
  { SupportSqlite premier(fichier()); }
  // The first support was destroyed at the end of its block, so this one meets a file that is
  // already converted. It must neither convert again nor double the record.
  SupportSqlite second(fichier());
  EXPECT_EQ(second.lire("kemora-pisci-lots-v1"), R"([{"id":"a"}])");
  EXPECT_EQ(second.nombreFiches("kemora-pisci-lots-v1"), 1);
}

// ---- writes ----

const std::string lots{cle("lots")};

// A whole table written over another: only the records whose text changed are written.
struct CasDiff {
  const char* nom;
  const char* avant;
  const char* apres;
  // Counts deletions as well as inserts and updates: removing both records in toutRetire costs 2.
  int ecritures;
};

// WithParamInterface adds the parameters to the existing AvecMagasin fixture, which TestWithParam
// could not do as it brings its own test base.
class EcritureEntiere : public AvecMagasin, public ::testing::WithParamInterface<CasDiff> {};

TEST_P(EcritureEntiere, seulesLesFichesChangeesSontEcrites) {
  const auto& cas = GetParam();
  ASSERT_TRUE(store->ecrireTextes({{lots, std::string(cas.avant)}}));
  store->lireTable(lots);
  support->refuserEcriture(1000);  // counts without refusing
  ASSERT_TRUE(store->ecrireTable(lots, json::parse(cas.apres)));
  EXPECT_EQ(support->ecrituresTentees(), cas.ecritures);
  EXPECT_EQ(*support->lire(lots), cas.apres);
  // A second store on the same file has to read from it, so this checks what was saved and not
  // what the first store holds in memory.
  Store relu(std::make_unique<SupportSqlite>(fichier()), horloge);
  EXPECT_EQ(texteJson(*relu.lireTableEntiere(lots)), cas.apres);
}

// An insert costs only the new rows, wherever it lands: ajoutEnTete is 1, not 3, because the
// neighbours are not rewritten. Records are compared as text, so a new field order alone counts as
// a change. In devientTexteBrut the 3 is not a record, so the table turns into one raw text, a
// single write.
INSTANTIATE_TEST_SUITE_P(
    Cas, EcritureEntiere,
    ::testing::Values(
        CasDiff{"identique", R"([{"id":"a"},{"id":"b"},{"id":"c"}])", R"([{"id":"a"},{"id":"b"},{"id":"c"}])", 0},
        CasDiff{"milieuModifie", R"([{"id":"a"},{"id":"b"},{"id":"c"}])", R"([{"id":"a"},{"id":"b","n":1},{"id":"c"}])", 1},
        CasDiff{"ajoutEnTete", R"([{"id":"a"},{"id":"b"}])", R"([{"id":"z"},{"id":"a"},{"id":"b"}])", 1},
        CasDiff{"ajoutAuMilieu", R"([{"id":"a"},{"id":"b"}])", R"([{"id":"a"},{"id":"m"},{"id":"n"},{"id":"b"}])", 2},
        CasDiff{"ajoutEnQueue", R"([{"id":"a"}])", R"([{"id":"a"},{"id":"q"}])", 1},
        CasDiff{"retraitAuMilieu", R"([{"id":"a"},{"id":"b"},{"id":"c"}])", R"([{"id":"a"},{"id":"c"}])", 1},
        CasDiff{"toutRetire", R"([{"id":"a"},{"id":"b"}])", "[]", 2},
        CasDiff{"ordreDesChampsCompte", R"([{"id":"a","x":1,"y":2}])", R"([{"id":"a","y":2,"x":1}])", 1},
        CasDiff{"entierDevientDecimal", R"([{"id":"a","x":1}])", R"([{"id":"a","x":1.5}])", 1},
        CasDiff{"devientTexteBrut", R"([{"id":"a"}])", R"([{"id":"a"},3])", 1}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(AvecMagasin, fichesSansPlaceEntreVoisinesRenumerotees) {
  // Positions are spaced by a gap: enough inserts at one spot use it up and the table is renumbered.
  ASSERT_TRUE(store->ecrireTable(lots, json::parse(R"([{"id":"a"},{"id":"z"}])")));
  json::array table = *store->lireTableEntiere(lots);
  // Each insert goes right after a, so the room between a and its next neighbour keeps shrinking.
  // Halving a gap 64 times would use up any 64-bit integer. The final comparison then shows that
  // the order survives renumbering.
  for (int i = 0; i < 64; ++i) {
    table.insert(table.begin() + 1, json::object{{"id", "m" + std::to_string(i)}});
    ASSERT_TRUE(store->ecrireTable(lots, table));
  }
  Store relu(std::make_unique<SupportSqlite>(fichier()), horloge);
  EXPECT_EQ(texteJson(*relu.lireTableEntiere(lots)), texteJson(table));
}

TEST_F(AvecMagasin, fichesEcritesUneAUneRelues) {
  // Record changes as registers make them; a second store reading the file sees the same text.
  ASSERT_TRUE(store->ecrireTextes({{lots, R"([{"id":"a","n":1},{"id":"b","n":2}])"}}));
  std::vector<std::vector<Ecriture>> commits;
  // ajouter puts a record at the head, while remplacer keeps its place: after the second commit d
  // comes first and a is still between c and b.
  commits.push_back({Ecriture::ajouter(lots, {{"id", "c"}})});
  commits.push_back({Ecriture::remplacer(lots, "a", {{"id", "a"}, {"n", 10}}), Ecriture::ajouter(lots, {{"id", "d"}})});
  commits.push_back({Ecriture::retirer(lots, "b"), Ecriture::remplacer(lots, "d", {{"id", "d"}, {"n", 4}})});
  // Writes in one commit apply in order, so e can be added and then removed in the same commit and
  // never appears in the result.
  commits.push_back({Ecriture::ajouter(lots, {{"id", "e"}}), Ecriture::retirer(lots, "c"), Ecriture::retirer(lots, "e")});
  const char* attendus[] = {
      R"([{"id":"c"},{"id":"a","n":1},{"id":"b","n":2}])",
      R"([{"id":"d"},{"id":"c"},{"id":"a","n":10},{"id":"b","n":2}])",
      R"([{"id":"d","n":4},{"id":"c"},{"id":"a","n":10}])",
      R"([{"id":"d","n":4},{"id":"a","n":10}])",
  };
  for (std::size_t i = 0; i < commits.size(); ++i) {
    // Held across the commit, so a change made in place to a shared table would show in the
    // comparison below.
    const Lignes tenue = store->lireTable(lots);  // a reader still holding the table during the commit
    const std::string avant = texteJson(*tenue);
    // The commits build on one another: each runs on the state the previous one left, and the move
    // means its list can be used only once.
    ASSERT_TRUE(store->validerEcritures(std::move(commits[i])).ok) << i;
    EXPECT_EQ(texteJson(*tenue), avant) << "la table tenue par un lecteur ne change pas sous lui";
    EXPECT_EQ(texteJson(*store->lireTableEntiere(lots)), attendus[i]) << i;
    EXPECT_EQ(*support->lire(lots), attendus[i]) << i;
    EXPECT_EQ(store->nombreElements(lots), static_cast<std::int64_t>(json::parse(attendus[i]).as_array().size()));
  }
}

TEST_F(AvecMagasin, refusAChaqueFicheDUnCommitLaisseToutEnPlace) {
  const std::string eau{cle("eau")}, echantillons{cle("echantillonnages")};
  ASSERT_TRUE(store->ecrireTextes({{lots, R"([{"id":"a"},{"id":"b"}])"},
                                   {eau, R"([{"id":"e1","ph":7}])"},
                                   {std::string(cle("structure")), R"({"nom":"Coop"})"}}));
  // Builds the list afresh on each call, because validerEcritures consumes it and the loop below
  // tries the same commit several times.
  auto commit = [&] {
    std::vector<Ecriture> e;
    e.push_back(Ecriture::ajouter(lots, {{"id", "c"}}));
    e.push_back(Ecriture::remplacer(lots, "a", {{"id", "a"}, {"statut", "Récolté"}}));
    e.push_back(Ecriture::retirer(eau, "e1"));
    e.push_back(Ecriture::ajouter(echantillons, {{"id", "x"}}));  // a table not yet in the file
    e.push_back({std::string(cle("structure")), json::object{{"nom", "Coop 2"}}});
    return store->validerEcritures(std::move(e));
  };
  const Textes avant = textesDe(*support);
  // Refused at write 1, 2, … until the commit has fewer writes than the refused rank.
  int total = 0;
  for (int rang = 1;; ++rang) {
    support->refuserEcriture(rang);
    // Loads the table before the attempt, so the checks after a refusal also cover a table the
    // store has already read.
    store->lireTable(lots);
    const Validation v = commit();
    if (v.ok) {
      // The commit passes once the refused rank lies beyond its last write: at rank 7 all six
      // writes go through, and 7 - 1 = 6.
      total = rang - 1;
      break;
    }
    // After a refusal the file, the table as the store reads it and the table that did not exist
    // yet must all be as before, however many writes had already gone through.
    EXPECT_EQ(textesDe(*support), avant) << "refus à l’écriture " << rang;
    EXPECT_EQ(texteJson(*store->lireTableEntiere(lots)), avant.at(lots)) << "refus à l’écriture " << rang;
    EXPECT_TRUE(store->lireTable(echantillons)->empty());
  }
  EXPECT_EQ(total, 6) << "lots : deux fiches ; eau : une ; échantillonnages : la table et une fiche ; structure";
  EXPECT_EQ(*support->lire(lots), R"([{"id":"c"},{"id":"a","statut":"Récolté"},{"id":"b"}])");
  // Removing the last record leaves an empty list, not a missing table.
  EXPECT_EQ(*support->lire(eau), "[]");
  EXPECT_EQ(*support->lire(echantillons), R"([{"id":"x"}])");
}

TEST(DecouperEnFiches, fichesEtIdentifiants) {
  const std::string texte = R"([{"id":"a","n":1},{"code":"X"},{"id":3,"t":"é\n"}])";
  const auto fiches = decouperEnFiches(texte);
  // ASSERT here and on the size, because the lines below dereference the result and index up to 2.
  ASSERT_TRUE(fiches);
  ASSERT_EQ(fiches->size(), 3u);
  EXPECT_EQ((*fiches)[0].texte, R"({"id":"a","n":1})");
  EXPECT_EQ((*fiches)[0].id, "a");
  EXPECT_EQ((*fiches)[1].id, std::nullopt);
  // In a raw literal \n is a backslash and an n: the escape stays as written in the source text
  // and is not decoded.
  EXPECT_EQ((*fiches)[2].texte, R"({"id":3,"t":"é\n"})");
  EXPECT_EQ((*fiches)[2].id, std::nullopt) << "un id nombre n’est pas un identifiant";
  // The same texts that the conversion keeps in one piece must be refused here, so a new odd form
  // added to that list is checked in both places.
  for (const auto& [cle, t] : textesInsolites) EXPECT_FALSE(decouperEnFiches(t)) << cle << " : " << t;
  // An empty list is a valid split into zero records, which is not the same as the refusal shown
  // by an empty optional.
  EXPECT_TRUE(decouperEnFiches("[]"));
}

}  // namespace
}  // namespace kemora::test
