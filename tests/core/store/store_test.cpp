/*
 * Exercises the Store on top of its storage support: tolerant and checked reads, commits of
 * several writes, cached parses, derived values, keys and timestamps. Many tests plant raw text
 * through support, act through store, then compare the raw text left behind. The support can be
 * told to refuse the nth write, which shows that a failed commit leaves nothing. Parsed tables
 * stay in memory, so changes made by another Store on the same file appear after rafraichir.
 */
#include "core/store/store.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora {
namespace {

using test::AvecMagasin;
using namespace std::string_literals;

// Owned strings, because the write lists take std::string keys and the result of cle needs an
// explicit conversion.
const std::string lots{cle("lots")};
const std::string stocks{cle("stocks")};

struct CasLecture {
  const char* nom;
  std::optional<const char*> texte;  // nothing: key absent
  std::size_t souples;               // lireTable
  std::size_t controlees;            // lireTableControlee.lignes
  // Tells a damaged table from an empty one: both readers return zero rows in either case, and
  // this flag alone separates them.
  bool erreur;
};

// AvecMagasin is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class Lecteurs : public AvecMagasin, public ::testing::WithParamInterface<CasLecture> {};

TEST_P(Lecteurs, lecteurSoupleEtLecteurControle) {
  const auto& cas = GetParam();
  if (cas.texte) {
    ASSERT_TRUE(support->ecrire(lots, *cas.texte));
  }
  EXPECT_EQ(store->lireTable(lots)->size(), cas.souples);
  const TableControlee c = store->lireTableControlee(lots);
  EXPECT_EQ(c.lignes->size(), cas.controlees);
  EXPECT_EQ(c.erreur, cas.erreur);
}

// An empty text counts as an absent table, while null, {} and broken JSON are errors. Of the six
// elements in idNombreOuAbsent, the tolerant reader keeps the one object whose id is a text; the
// checked reader keeps the three objects, whatever their id, and drops null, [1] and 5 without
// raising the error.
INSTANTIATE_TEST_SUITE_P(
    Cas, Lecteurs,
    ::testing::Values(CasLecture{"absente", std::nullopt, 0, 0, false}, CasLecture{"vide", "", 0, 0, false},
                      CasLecture{"null", "null", 0, 0, true}, CasLecture{"objet", "{}", 0, 0, true},
                      CasLecture{"pasJson", "[{\"id\":", 0, 0, true}, CasLecture{"tableauVide", "[]", 0, 0, false},
                      CasLecture{"idNombreOuAbsent", R"([{"id":"a"},{"id":3},{"code":"X"},null,[1],5])", 1, 3, false},
                      CasLecture{"tousValides", R"([{"id":"a"},{"id":"b"}])", 2, 2, false}),
    [](const auto& info) { return std::string(info.param.nom); });

// A table read, changed and written back must keep fields the code knows nothing about, in their
// order. The new field goes last, and 1.25e1 is rewritten as 12.5 because numbers are normalised
// on writing.
TEST_F(AvecMagasin, champsInconnusEtOrdreConservesALecriture) {
  ASSERT_TRUE(support->ecrire(lots, R"([{"id":"a","zeta":1.25e1,"inconnu":{"x":[1,"é"]},"code":"LOT-0001"}])"));
  json::array t = *store->lireTable(lots);
  t[0].as_object()["statut"] = "Clôturé";
  ASSERT_TRUE(store->ecrireTable(lots, t));
  EXPECT_EQ(*support->lire(lots),
            R"([{"id":"a","zeta":12.5,"inconnu":{"x":[1,"é"]},"code":"LOT-0001","statut":"Clôturé"}])");
}

TEST_F(AvecMagasin, commitRefuseALaTroisiemeEcritureRestaureTout) {
  ASSERT_TRUE(support->ecrire(cle("stocks"), R"([{"id":"s1"}])"));
  ASSERT_TRUE(support->ecrire(cle("mouvements"), R"([{"id":"m1"}])"));
  store->lireTable(cle("stocks"));  // the previous value is also in the parsed cache
  // The first two writes go through before the third is refused, so restoring them takes a real
  // rollback and not just an early stop.
  support->refuserEcriture(3);
  Validation v = store->validerEcritures({{std::string(cle("stocks")), json::parse(R"([{"id":"s2"}])")},
                                          {std::string(cle("mouvements")), json::parse(R"([{"id":"m2"}])")},
                                          {std::string(cle("ventes")), json::parse(R"([{"id":"v1"}])")}});
  EXPECT_FALSE(v.ok);
  // A failure of the storage itself gives no reason, unlike a damaged table or an invalid text.
  // enregistrer then uses the notice supplied by its caller.
  EXPECT_TRUE(v.motif.empty());
  EXPECT_EQ(support->ecrituresTentees(), 3);
  EXPECT_EQ(*support->lire(cle("stocks")), R"([{"id":"s1"}])");
  EXPECT_EQ(*support->lire(cle("mouvements")), R"([{"id":"m1"}])");
  // The key did not exist before the commit, so it must be absent again, not present with an empty
  // table.
  EXPECT_FALSE(support->lire(cle("ventes")).has_value());
  // The cached parse must agree with the restored text: serving "s2" here would show a change that
  // was never kept.
  EXPECT_EQ(store->lireTable(cle("stocks"))->at(0).at("id"), "s1");
  EXPECT_TRUE(store->lireTable(cle("ventes"))->empty());
}

TEST_F(AvecMagasin, chaqueRangDeRefusLaisseLeMagasinIntact) {
  // There are three writes in the commit, so the ranks cover a failure at the first, middle and
  // last one. Nothing may remain after a round, since the next one starts from the same store.
  for (int rang = 1; rang <= 3; ++rang) {
    support->refuserEcriture(rang);
    EXPECT_THROW(store->enregistrer({{std::string(cle("stocks")), json::array{json::object{{"id", "s"}}}},
                                     {std::string(cle("mouvements")), json::array{}},
                                     {std::string(cle("distributions")), json::array{}}},
                                    "Enregistrement impossible : aucune ration validée"),
                 Refus);
    EXPECT_TRUE(store->clesSauvegardees().empty()) << "rang " << rang;
  }
  // Lifts the refusal to show that the store still saves normally after three failed commits.
  support->accepterTout();
  store->enregistrer({{std::string(cle("stocks")), json::array{}}}, "refus");
  EXPECT_EQ(store->clesSauvegardees(), std::vector<std::string>{std::string(cle("stocks"))});
}

TEST_F(AvecMagasin, noticeDuRefusEstCelleDeLAppelant) {
  support->refuserEcriture(1);
  try {
    store->enregistrer({{lots, json::array{}}}, "Enregistrement impossible : aucun achat validé");
    // Reached when enregistrer does not throw, which would otherwise let the test pass without
    // checking anything.
    FAIL();
  } catch (const Refus& r) {
    EXPECT_STREQ(r.what(), "Enregistrement impossible : aucun achat validé");
  }
}

// A damaged table reads as empty, so a caller that reads, adds a row and saves would wipe the
// unreadable text. The guard therefore sits in the write path, for commits and for ecrireTable
// alike.
TEST_F(AvecMagasin, tableIllisibleJamaisEcraseeParUneListeVide) {
  ASSERT_TRUE(support->ecrire(lots, "[{\"id\":\"a\",tronqué"));
  EXPECT_TRUE(store->estEndommagee(lots));
  EXPECT_TRUE(store->lireTable(lots)->empty());
  // The healthy table comes first on purpose: it must stay unwritten because a later entry of the
  // same commit is refused.
  Validation v = store->validerEcritures({{std::string(cle("stocks")), json::array{}},
                                          {lots, json::array{json::object{{"id", "b"}}}}});
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.motif,
            "Le registre « lots de poissons » est illisible sur cet ordinateur : la modification est refusée pour "
            "ne pas effacer son contenu.");
  EXPECT_EQ(*support->lire(lots), "[{\"id\":\"a\",tronqué");
  EXPECT_FALSE(support->lire(cle("stocks")).has_value());
  EXPECT_FALSE(store->ecrireTable(lots, json::array{}));
}

// A text that is not well-formed UTF-8, wherever it sits in a commit, refuses the whole commit
// before anything reaches the file: a backup could not carry it.
struct CasTexteInvalide {
  const char* nom;
  // A factory rather than a value: the test builds the write twice, once for the commit it moves
  // away and once for enregistrer.
  std::function<Ecriture()> ecriture;
  std::string registre;
};

class TexteInvalide : public AvecMagasin, public ::testing::WithParamInterface<CasTexteInvalide> {};

TEST_P(TexteInvalide, commitEntierRefuseRienNEstEcrit) {
  ASSERT_TRUE(store->ecrireTextes({{lots, R"([{"id":"a","nom":"Étang 1"},{"id":"b"}])"}}));
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("structure")), R"({"nom":"Coopérative"})"}}));
  store->lireTable(lots);  // parsed and kept before the commit
  // Reads the raw texts straight from support, bypassing parsed tables. An absent key is recorded
  // as an empty optional, so comparing two snapshots also reveals a key that was created.
  const auto avant = [&] {
    std::map<std::string, std::optional<std::string>> t;
    for (const auto& c : {lots, stocks, std::string(cle("structure"))}) t[c] = support->lire(c);
    return t;
  };
  const auto textes = avant();
  std::vector<Ecriture> commit;
  // A valid write placed ahead of the invalid one, to show that the refusal covers the whole
  // commit.
  commit.push_back(Ecriture::ajouter(stocks, json::object{{"id", "s1"}, {"produit", "Granulé"}}));
  commit.push_back(GetParam().ecriture());
  const Validation v = store->validerEcritures(std::move(commit));
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.motif, "Enregistrement refusé : un texte du registre « " + GetParam().registre +
                         " » contient des caractères illisibles. Rien n’a été enregistré.");
  EXPECT_EQ(avant(), textes);
  EXPECT_EQ(store->lireTable(lots)->size(), 2u);
  EXPECT_EQ(store->lireTable(lots)->at(0).at("nom"), "Étang 1");
  EXPECT_TRUE(store->lireTable(stocks)->empty());
  try {
    store->enregistrer({GetParam().ecriture()}, "refus de l’appelant");
    ADD_FAILURE() << "accepté";
  } catch (const Refus& r) {
    // When the store has a reason of its own, it takes precedence over the notice passed by the
    // caller.
    EXPECT_EQ(std::string(r.what()), v.motif) << "la notice dit pourquoi, pas l’échec générique";
  }
}

// The s suffix keeps the length of the literal; as a plain C string it would end at the zero byte
// and leave a valid "kg". B2 and 8F are UTF-8 continuation bytes with no lead byte before them,
// which makes the text ill-formed.
const std::string libere = "kg\x00\xB2\x8F"s;

// The bad bytes are placed in an added record, a replaced record, a field name, a whole table and
// a single object, so the check has to cover keys as well as values in each form of write.
INSTANTIATE_TEST_SUITE_P(
    Cas, TexteInvalide,
    ::testing::Values(
        CasTexteInvalide{"ficheAjoutee", [] { return Ecriture::ajouter(lots, json::object{{"id", "c"}, {"nom", libere}}); },
                         "lots de poissons"},
        CasTexteInvalide{"ficheRemplacee",
                         [] { return Ecriture::remplacer(lots, "b", json::object{{"id", "b"}, {"nom", libere}}); },
                         "lots de poissons"},
        CasTexteInvalide{"nomDeChamp", [] { return Ecriture::ajouter(lots, json::object{{"id", "c"}, {libere, 1}}); },
                         "lots de poissons"},
        CasTexteInvalide{"tableEntiere",
                         [] {
                           return Ecriture{lots, json::array{json::object{{"id", "a"}, {"nom", "Étang 1"}},
                                                             json::object{{"id", "b"}, {"nom", libere}}}};
                         },
                         "lots de poissons"},
        CasTexteInvalide{"objet", [] { return Ecriture{std::string(cle("structure")), json::object{{"nom", libere}}}; },
                         "structure"}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(AvecMagasin, textesRaresMaisValidesAcceptesEtRelusALIdentique) {
  // Unusual but well-formed text: a four-byte character, line separators, a control character, a
  // zero byte and a long run. The UTF-8 check must not turn any of these away.
  const std::string rares = "é 🐟 \u2028 \u0085 "s + std::string(1, '\0') + " fin" + std::string(100'000, 'x');
  store->enregistrer({Ecriture::ajouter(lots, json::object{{"id", "a"}, {"nom", rares}})}, "refus");
  // A new Store on the same file has no parsed copy yet, so the comparison covers what was really
  // stored.
  Store relu(std::make_unique<SupportSqlite>(fichier()), horloge);
  EXPECT_EQ(relu.lireTable(lots)->at(0).at("nom").as_string(), rares);
}

TEST_F(AvecMagasin, textesBrutsInvalidesRefusesAvantToutEcriture) {
  ASSERT_TRUE(support->ecrire(lots, "[]"));
  // Raw texts get the UTF-8 check too, before the first write: the valid entry ahead of the bad
  // one must not reach storage.
  EXPECT_FALSE(store->ecrireTextes({{stocks, "[]"}, {lots, "[{\"id\":\"a\",\"nom\":\"kg\xB2\"}]"}}));
  EXPECT_FALSE(support->lire(stocks).has_value());
  EXPECT_EQ(*support->lire(lots), "[]");
}

TEST_F(AvecMagasin, formeAttendueParTable) {
  ASSERT_TRUE(support->ecrire(cle("structure"), "[]"));
  ASSERT_TRUE(support->ecrire(lots, "{}"));
  // Both texts are valid JSON of the wrong kind: "structure" must hold an object and "lots" an
  // array. A mismatch counts as damage, just like unreadable text.
  EXPECT_TRUE(store->estEndommagee(cle("structure")));
  EXPECT_TRUE(store->estEndommagee(lots));
  EXPECT_TRUE(store->lireObjet(cle("structure")).empty());
  ASSERT_TRUE(support->ecrire(cle("structure"), R"({"nom":"Coop"})"));
  store->rafraichir();
  Store autre(std::make_unique<SupportSqlite>(fichier()), horloge);
  EXPECT_EQ(autre.lireObjet(cle("structure")).at("nom"), "Coop");
  EXPECT_FALSE(autre.estEndommagee(cle("structure")));
}

// Two Stores on one file play the part of two processes. Each keeps its own parsed tables, so
// rafraichir has to run before reading what the other has written.
TEST_F(AvecMagasin, unSecondProcessusEstVuALaCommandeSuivante) {
  Store autre(std::make_unique<SupportSqlite>(fichier()), horloge);
  ASSERT_TRUE(store->ecrireTable(lots, json::parse(R"([{"id":"a"}])")));
  autre.rafraichir();
  EXPECT_EQ(autre.lireTable(lots)->size(), 1u);
  ASSERT_TRUE(autre.ecrireTable(lots, json::parse(R"([{"id":"b"},{"id":"a"}])")));
  EXPECT_EQ(store->lireTable(lots)->size(), 1u) << "sans rafraîchir, la copie analysée sert encore";
  store->rafraichir();
  EXPECT_EQ(store->lireTable(lots)->size(), 2u);
}

TEST_F(AvecMagasin, suppressionDansUnCommit) {
  const std::string journal{cle("productionJournal")};
  ASSERT_TRUE(store->ecrireTable(journal, json::object{{"ids", json::array{"a"}}}));
  // An empty optional in place of a value deletes the key, in the same commit as ordinary writes.
  // The key then disappears from storage, and lireObjet gives an empty object.
  ASSERT_TRUE(store->validerEcritures({{lots, json::array{}}, {journal, std::nullopt}}).ok);
  EXPECT_FALSE(support->lire(journal).has_value());
  EXPECT_TRUE(store->lireObjet(journal).empty());
}

// The three "sauvegarde" keys hold backup tracking and must stay out of the list. The keys are
// written out of order to show that the result is sorted.
TEST_F(AvecMagasin, clesSauvegardeesTrieesSansSuivi) {
  for (const char* c : {"kemora-pisci-ventes-v1", "kemora-pisci-sauvegarde-derniere", "kemora-pisci-bassins-v1",
                        "kemora-pisci-sauvegarde-auto-active", "kemora-pisci-sauvegarde-derniere-auto",
                        "kemora-pisci-structure"})
    ASSERT_TRUE(support->ecrire(c, "[]"));
  EXPECT_EQ(store->clesSauvegardees(),
            (std::vector<std::string>{"kemora-pisci-bassins-v1", "kemora-pisci-structure", "kemora-pisci-ventes-v1"}));
}

TEST_F(AvecMagasin, ecrituresTextesBrutesEnUneTransaction) {
  ASSERT_TRUE(support->ecrire(lots, "[]"));
  // "[1]" is written first and the second write is refused, so finding "[]" again proves that the
  // two share one transaction.
  support->refuserEcriture(2);
  EXPECT_FALSE(store->ecrireTextes({{lots, "[1]"}, {std::string(cle("stocks")), "[]"}}));
  EXPECT_EQ(*support->lire(lots), "[]");
  support->accepterTout();
  // ecrireTextes does not require JSON: the text is stored as it is, and the damage shows on
  // reading. Deleting a key that is already absent is not a failure.
  EXPECT_TRUE(store->ecrireTextes({{lots, "pas du json"}, {std::string(cle("stocks")), std::nullopt}}));
  EXPECT_TRUE(store->estEndommagee(lots));
}

TEST_F(AvecMagasin, maintenantIsoAvecMillisecondes) {
  EXPECT_EQ(store->maintenantIso(), "2025-06-14T10:00:00.000Z");
  // Adds 1234 ms, that is 1 second and 234 ms. The store was built before this change, so it must
  // consult the clock at each call.
  horloge.regler(test::instantDeReference + 1234);
  EXPECT_EQ(store->maintenantIso(), "2025-06-14T10:00:01.234Z");
}

TEST(Cles, trenteCinqTablesAuxClesExactes) {
  EXPECT_EQ(clesTables().size(), 35u);
  for (const auto& t : clesTables()) {
    EXPECT_TRUE(t.cle.starts_with("kemora-pisci-")) << t.cle;
    // An equality between two conditions: "structure" must lack the "-v1" suffix and each other
    // table must have it.
    EXPECT_EQ(t.cle.ends_with("-v1"), t.nom != "structure") << t.cle;
  }
  // These keys differ from the table names, so a key has to come from cle() and cannot be
  // assembled from the name.
  EXPECT_EQ(cle("eau"), "kemora-pisci-qualite-eau-v1");
  EXPECT_EQ(cle("personnel"), "kemora-pisci-rh-v1");
  EXPECT_EQ(cle("journalEncaissement"), "kemora-pisci-encaissement-journal-v1");
}

struct CasInstant {
  const char* texte;
  std::optional<std::int64_t> attendu;
};

class InstantsIso : public ::testing::TestWithParam<CasInstant> {};

TEST_P(InstantsIso, lecture) { EXPECT_EQ(lireInstantIso(GetParam().texte), GetParam().attendu); }

// A zone is required, while seconds and their fraction are optional. 11:00+01:00 is the same
// instant as 10:00Z, and ".5" is a fraction of a second, hence 500 ms and not 5. A bare date, a
// missing zone or month 13 gives no value.
INSTANTIATE_TEST_SUITE_P(Cas, InstantsIso,
                         ::testing::Values(CasInstant{"2025-06-14T10:00:00.000Z", test::instantDeReference},
                                           CasInstant{"2025-06-14T11:00:00+01:00", test::instantDeReference},
                                           CasInstant{"2025-06-14T10:00Z", test::instantDeReference},
                                           CasInstant{"1970-01-01T00:00:00.5Z", 500},
                                           CasInstant{"2025-06-14", std::nullopt},
                                           CasInstant{"2025-13-14T10:00:00Z", std::nullopt},
                                           CasInstant{"2025-06-14T10:00:00", std::nullopt}));


// Edits to one table within a commit build on each other. From [a, b], adding c gives [c, a, b],
// replacing b keeps its place, and removing a leaves [c, b].
TEST_F(AvecMagasin, modificationsParFicheAjoutentEnTeteRemplacentEnPlaceEtRetirent) {
  ASSERT_TRUE(support->ecrire(lots, R"([{"id":"a","n":1},{"id":"b","n":2}])"));
  std::vector<Ecriture> e;
  e.push_back(Ecriture::ajouter(lots, json::object{{"id", "c"}}));
  e.push_back(Ecriture::remplacer(lots, "b", json::object{{"id", "b"}, {"n", 3}}));
  e.push_back(Ecriture::retirer(lots, "a"));
  ASSERT_TRUE(store->validerEcritures(std::move(e)).ok);
  EXPECT_EQ(*support->lire(lots), R"([{"id":"c"},{"id":"b","n":3}])");

  // A record that is not there refuses the whole commit.
  std::vector<Ecriture> absent;
  absent.push_back(Ecriture::ajouter(stocks, json::object{{"id", "s"}}));
  // No record has the id "zz", so the addition to stocks queued before it must be dropped as well.
  absent.push_back(Ecriture::retirer(lots, "zz"));
  EXPECT_FALSE(store->validerEcritures(std::move(absent)).ok);
  EXPECT_FALSE(support->lire(stocks).has_value());
  EXPECT_EQ(*support->lire(lots), R"([{"id":"c"},{"id":"b","n":3}])");
}

// garder keeps a computed value under a name, together with the tables it depends on. A write to
// an unlisted table does not trigger a new computation, so the list must name each table that the
// function reads.
TEST_F(AvecMagasin, valeurDeriveeGardeeJusquAuChangementDeSesTables) {
  ASSERT_TRUE(support->ecrire(lots, R"([{"id":"a"}])"));
  int calculs = 0;
  // Counts its own runs, which is how the test tells a kept value from one that was computed again
  // with the same result.
  auto taille = [&] {
    ++calculs;
    return store->lireTable(lots)->size();
  };
  EXPECT_EQ(*store->garder<std::size_t>("taille", {lots}, taille), 1u);
  EXPECT_EQ(*store->garder<std::size_t>("taille", {lots}, taille), 1u);
  EXPECT_EQ(calculs, 1);

  ASSERT_TRUE(store->ecrireTable(stocks, json::array{}));  // another table: still kept
  EXPECT_EQ(*store->garder<std::size_t>("taille", {lots}, taille), 1u);
  EXPECT_EQ(calculs, 1);

  ASSERT_TRUE(store->ecrireTable(lots, json::array{json::object{{"id", "a"}}, json::object{{"id", "b"}}}));
  EXPECT_EQ(*store->garder<std::size_t>("taille", {lots}, taille), 2u);
  EXPECT_EQ(calculs, 2);

  // A restore rewrites texts underneath: everything derived is rebuilt.
  ASSERT_TRUE(store->ecrireTextes({{lots, std::string("[]")}}));
  EXPECT_EQ(*store->garder<std::size_t>("taille", {lots}, taille), 0u);
  EXPECT_EQ(calculs, 3);
}

}  // namespace
}  // namespace kemora
