// Every page view built so far, at each size, as the interface receives it (the command's
// JSON text, its first window of rows): the kept view (`vue`), the view computed again from the
// parsed tables as after a change (`calcul`), the answer served over HTTP by kemora --serve
// (`servi`, with its size), and the naive baseline — a fresh store on every view, re-reading and
// re-parsing every table the page uses.
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "bench/commun/servi.hpp"
#include "core/oversight/national/registres.hpp"
#include "core/oversight/previsions/previsions.hpp"
#include "core/registre/registre.hpp"

namespace kemora::banc {
namespace {

// The pages by their command; later pages add their line here.
constexpr std::string_view pages[] = {
    "pisciculteurs", "fermes",       "bassins",      "lots",       "echantillonnages", "eau",            "finances",
    "stocks",        "alimentation", "production",   "meteo",      "carte",            "geniteurs",      "sante",
    "reproduction",  "equipements",  "maintenances", "personnel",  "presences",        "formations",     "qualite",
    "logistique",    "transformation", "utilisateurs", "previsions", "national"};

// Pages whose choices ask the core again, with a choice made: the view after a filter change.
struct PageChoisie {
  std::string_view page, nom, args;
};
constexpr PageChoisie pagesChoisies[] = {
    {"previsions", "curseurs", R"({"onglet":"stocks","baisse":35,"hausse":60})"},
    {"national", "filtre", R"({"filiere":"silures","region":"Tillabéri","departement":"Kollo"})"}};

std::size_t afficher(Registre& registre, Store& store, const std::string& commande, benchmark::State& etat,
                     std::string_view args = "{}") {
  Noyau noyau{store, false};
  const Reponse r = registre.executer(noyau, commande, args);
  if (!r.ok) etat.SkipWithError(r.texte.c_str());
  return r.texte.size();
}

void vue(benchmark::State& etat, Taille taille, std::string commande, std::string args) {
  Registre registre;
  enregistrerCommandes(registre);
  auto store = ouvrir(fichierJeu(taille));
  afficher(registre, *store, commande, etat);  // the tables parsed once, as after the frame's start
  for (auto _ : etat) benchmark::DoNotOptimize(afficher(registre, *store, commande, etat, args));
}

// A new registry each time: the kept page view is gone, the parsed tables stay.
void calcul(benchmark::State& etat, Taille taille, std::string commande) {
  auto store = ouvrir(fichierJeu(taille));
  std::size_t octets = 0;
  for (auto _ : etat) {
    Registre registre;
    enregistrerCommandes(registre);
    octets = afficher(registre, *store, commande, etat);
  }
  etat.counters["octets"] = static_cast<double>(octets);
}

void servi(benchmark::State& etat, Taille taille, std::string commande, std::string args) {
  ServeurServi serveur(fichierJeu(taille).parent_path());
  std::size_t octets = serveur.appeler(commande, "{}").size();  // the frame's first reading
  if (octets == 0) etat.SkipWithError("aucune réponse");
  for (auto _ : etat) octets = serveur.appeler(commande, args).size();
  etat.counters["octets"] = static_cast<double>(octets);
}

void naif(benchmark::State& etat, Taille taille, std::string commande) {
  Registre registre;
  enregistrerCommandes(registre);
  const auto fichier = fichierJeu(taille);
  for (auto _ : etat) {
    auto store = ouvrir(fichier);
    benchmark::DoNotOptimize(afficher(registre, *store, commande, etat));
  }
}

// Pages that keep their groups with Store::garder: the groups built again from the parsed
// tables, as after a change of one of them (the kept view's "calcul" keeps them).
template <class Calcul>
void regroupement(benchmark::State& etat, Taille taille, Calcul calcul) {
  auto store = ouvrir(fichierJeu(taille));
  calcul(*store);  // the tables parsed once
  for (auto _ : etat) benchmark::DoNotOptimize(calcul(*store));
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (Taille t : tailles)
    for (auto page : pages) {
      const std::string s(kemora::generateur::texteTaille(t)), base = "page/" + std::string(page) + "/" + s;
      const std::string commande = std::string(page) + ".page";
      benchmark::RegisterBenchmark((base + "/vue").c_str(), vue, t, commande, "{}")->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/calcul").c_str(), calcul, t, commande)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/servi").c_str(), servi, t, commande, "{}")->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/naif").c_str(), naif, t, commande)->Unit(benchmark::kMillisecond);
      comparer(base + "/naif", base + "/vue");
      comparer(base + "/naif", base + "/calcul");
      objectif(base + "/vue", 16);
      objectif(base + "/calcul", 16);
      objectif(base + "/servi", 30);
    }
  for (Taille t : tailles)
    for (const PageChoisie& p : pagesChoisies) {
      const std::string s(kemora::generateur::texteTaille(t));
      const std::string base = "page/" + std::string(p.page) + "-" + std::string(p.nom) + "/" + s;
      const std::string commande = std::string(p.page) + ".page", args(p.args);
      benchmark::RegisterBenchmark((base + "/vue").c_str(), vue, t, commande, args)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/servi").c_str(), servi, t, commande, args)->Unit(benchmark::kMillisecond);
      objectif(base + "/vue", 16);
      objectif(base + "/servi", 30);
    }
  for (Taille t : tailles) {
    const std::string s(kemora::generateur::texteTaille(t));
    benchmark::RegisterBenchmark(("page/previsions/" + s + "/groupes").c_str(), regroupement<kemora::previsions::Simulations (*)(kemora::Store&)>, t,
                                 &kemora::previsions::lireSimulations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("page/national/" + s + "/groupes").c_str(), regroupement<kemora::national::Registres (*)(kemora::Store&)>, t,
                                 &kemora::national::lireRegistres)->Unit(benchmark::kMillisecond);
    objectif("page/previsions/" + s + "/groupes", 16);
    objectif("page/national/" + s + "/groupes", 16);
  }
  return executer(argc, argv);
}
