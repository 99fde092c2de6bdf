// Writes on the real file with its fsync (WAL, synchronous FULL): one new record in the largest
// table, one record more in each of three tables in one commit, and the whole largest table
// handed over as older callers do (only its changed record is written). The baseline writes the
// same three record texts straight into SQLite, so the ratio shows what the store adds.
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/store/cles.hpp"
#include "core/store/fiches.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::banc {
namespace {

constexpr std::string_view troisTables[] = {"lots", "echantillonnages", "eau"};

// A new record as a register's creation builds it: here a copy of the table's newest one.
json::object nouvelle(Store& store, std::string_view nom, int n) {
  json::object fiche = store.lireTableEntiere(cle(nom))->front().as_object();
  fiche["id"] = "banc-" + std::to_string(n);
  return fiche;
}

// The store as a page left it: the tables it writes already parsed.
std::unique_ptr<Store> ouvertEtLu(const CopieJeu& copie) {
  auto store = ouvrir(copie.fichier());
  for (auto nom : troisTables) store->lireTableEntiere(cle(nom));
  return store;
}

// One record added, then the table read again as the page that redraws does.
void uneFiche(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvertEtLu(copie);
  int n = 0;
  for (auto _ : etat) {
    if (!store->validerEcritures({Ecriture::ajouter(std::string(cle("eau")), nouvelle(*store, "eau", ++n))}).ok)
      etat.SkipWithError("écriture refusée");
    benchmark::DoNotOptimize(store->lireTableEntiere(cle("eau"))->size());
  }
}

void troisFiches(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvertEtLu(copie);
  int n = 0;
  for (auto _ : etat) {
    std::vector<Ecriture> e;
    ++n;
    for (auto nom : troisTables) e.push_back(Ecriture::ajouter(std::string(cle(nom)), nouvelle(*store, nom, n)));
    if (!store->validerEcritures(std::move(e)).ok) etat.SkipWithError("écriture refusée");
    for (auto nom : troisTables) benchmark::DoNotOptimize(store->lireTableEntiere(cle(nom))->size());
  }
}

// The whole table with one record more, as a caller that rebuilds the array writes it.
void tableEntiere(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvertEtLu(copie);
  int n = 0;
  for (auto _ : etat) {
    json::array table = *store->lireTableEntiere(cle("eau"));
    table.insert(table.begin(), nouvelle(*store, "eau", ++n));
    if (!store->ecrireTable(cle("eau"), std::move(table))) etat.SkipWithError("écriture refusée");
  }
}

// The three new record texts, already made, put in one SQLite transaction: the disk's share.
void troisFichesSqliteSeul(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvrir(copie.fichier());
  Support& support = store->support();
  struct Ligne {
    std::string cle, texte;
    std::int64_t position;
  };
  std::vector<Ligne> lignes;
  for (auto nom : troisTables)
    lignes.push_back({std::string(cle(nom)), texteJson(nouvelle(*store, nom, 0)), support.contenu(cle(nom))->positions.front()});
  for (auto _ : etat) {
    bool ok = support.commencer();
    for (auto& l : lignes) ok = ok && support.ecrireFiche(l.cle, l.position -= ecartPositions, std::nullopt, l.texte);
    if (!ok || !support.valider()) etat.SkipWithError("écriture refusée");
  }
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (Taille t : tailles) {
    const std::string s(kemora::generateur::texteTaille(t));
    benchmark::RegisterBenchmark(("ecriture/une-fiche/" + s).c_str(), uneFiche, t)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ecriture/trois-tables/" + s).c_str(), troisFiches, t)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ecriture/trois-tables-sqlite-seul/" + s).c_str(), troisFichesSqliteSeul, t)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ecriture/table-entiere/" + s).c_str(), tableEntiere, t)->Unit(benchmark::kMillisecond);
    comparer("ecriture/trois-tables/" + s, "ecriture/trois-tables-sqlite-seul/" + s);
    objectif("ecriture/une-fiche/" + s, 5);
    objectif("ecriture/trois-tables/" + s, 10);
  }
  return executer(argc, argv);
}
