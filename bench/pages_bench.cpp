// Every page view built so far, at each size, as the interface receives it (the command's
// JSON text, its first window of rows): the kept view (`vue`), the view computed again from the
// parsed tables as after a change (`calcul`), the answer served over HTTP by kemora --serve
// (`servi`, with its size), and the naive baseline — a fresh store on every view, re-reading and
// re-parsing every table the page uses.
#include <benchmark/benchmark.h>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "bench/commun/servi.hpp"
#include "core/registre/registre.hpp"

namespace kemora::banc {
namespace {

// The pages by their command; later pages add their line here.
constexpr std::string_view pages[] = {
    "pisciculteurs", "fermes",       "bassins",      "lots",       "echantillonnages", "eau",            "finances",
    "stocks",        "alimentation", "production",   "meteo",      "carte",            "geniteurs",      "sante",
    "reproduction",  "equipements",  "maintenances", "personnel",  "presences",        "formations",     "qualite",
    "logistique",    "transformation", "utilisateurs", "rapports"};

std::size_t afficher(Registre& registre, Store& store, const std::string& commande, benchmark::State& etat) {
  Noyau noyau{store, false};
  const Reponse r = registre.executer(noyau, commande, "{}");
  if (!r.ok) etat.SkipWithError(r.texte.c_str());
  return r.texte.size();
}

void vue(benchmark::State& etat, Taille taille, std::string commande) {
  Registre registre;
  enregistrerCommandes(registre);
  auto store = ouvrir(fichierJeu(taille));
  afficher(registre, *store, commande, etat);  // the tables parsed once, as after the frame's start
  for (auto _ : etat) benchmark::DoNotOptimize(afficher(registre, *store, commande, etat));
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

void servi(benchmark::State& etat, Taille taille, std::string commande) {
  ServeurServi serveur(fichierJeu(taille).parent_path());
  std::size_t octets = serveur.appeler(commande, "{}").size();  // the frame's first reading
  if (octets == 0) etat.SkipWithError("aucune réponse");
  for (auto _ : etat) octets = serveur.appeler(commande, "{}").size();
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

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (Taille t : tailles)
    for (auto page : pages) {
      const std::string s(kemora::generateur::texteTaille(t)), base = "page/" + std::string(page) + "/" + s;
      const std::string commande = std::string(page) + ".page";
      benchmark::RegisterBenchmark((base + "/vue").c_str(), vue, t, commande)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/calcul").c_str(), calcul, t, commande)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/servi").c_str(), servi, t, commande)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/naif").c_str(), naif, t, commande)->Unit(benchmark::kMillisecond);
      comparer(base + "/naif", base + "/vue");
      comparer(base + "/naif", base + "/calcul");
      objectif(base + "/vue", 16);
      objectif(base + "/calcul", 16);
      objectif(base + "/servi", 30);
    }
  return executer(argc, argv);
}
