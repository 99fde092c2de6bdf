// Writes on the real file with its fsync: a change to one table, and a commit of three tables,
// each writing whole tables as the registers do. The baseline writes the same texts straight
// into SQLite, so the ratio shows what the JSON text costs beside the disk.
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::banc {
namespace {

// A new record at the head of a table (newest first), as a register's creation builds it.
json::value avecUnDePlus(const json::array& table, int n) {
  json::array copie;
  copie.reserve(table.size() + 1);
  json::object neuf = table.front().as_object();
  neuf["id"] = "banc-" + std::to_string(n);
  copie.push_back(std::move(neuf));
  for (const auto& v : table) copie.push_back(v);
  return copie;
}

std::vector<Ecriture> ecritures(Store& store, std::initializer_list<std::string_view> noms, int n) {
  std::vector<Ecriture> e;
  for (auto nom : noms) e.push_back({std::string(cle(nom)), avecUnDePlus(*store.lireTableEntiere(cle(nom)), n)});
  return e;
}

// The store as a page left it: the tables it writes already parsed.
std::unique_ptr<Store> ouvertEtLu(const CopieJeu& copie) {
  auto store = ouvrir(copie.fichier());
  for (auto nom : {"lots", "echantillonnages", "eau"}) store->lireTableEntiere(cle(nom));
  return store;
}

void uneTable(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvertEtLu(copie);
  int n = 0;
  for (auto _ : etat)
    if (!store->validerEcritures(ecritures(*store, {"eau"}, ++n)).ok) etat.SkipWithError("écriture refusée");
}

void troisTables(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvertEtLu(copie);
  int n = 0;
  for (auto _ : etat)
    if (!store->validerEcritures(ecritures(*store, {"lots", "echantillonnages", "eau"}, ++n)).ok)
      etat.SkipWithError("écriture refusée");
}

// The same three texts, already made, in one SQLite transaction: the disk's share.
void troisTablesSqliteSeul(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvrir(copie.fichier());
  std::vector<std::pair<std::string, std::string>> textes;
  for (auto& e : ecritures(*store, {"lots", "echantillonnages", "eau"}, 0)) textes.emplace_back(e.cle, texteJson(*e.valeur));
  Support& support = store->support();
  for (auto _ : etat) {
    bool ok = support.commencer();
    for (const auto& [c, t] : textes) ok = ok && support.ecrire(c, t);
    if (!ok || !support.valider()) etat.SkipWithError("écriture refusée");
  }
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (Taille t : tailles) {
    const std::string s(kemora::generateur::texteTaille(t));
    benchmark::RegisterBenchmark(("ecriture/une-table/" + s).c_str(), uneTable, t)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ecriture/trois-tables/" + s).c_str(), troisTables, t)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ecriture/trois-tables-sqlite-seul/" + s).c_str(), troisTablesSqliteSeul, t)
        ->Unit(benchmark::kMillisecond);
    comparer("ecriture/trois-tables/" + s, "ecriture/trois-tables-sqlite-seul/" + s);
    objectif("ecriture/trois-tables/" + s, 10);
  }
  return executer(argc, argv);
}
