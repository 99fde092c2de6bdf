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
#include "core/oversight/alertes/alertes.hpp"
#include "core/oversight/tableau_de_bord/tableau_de_bord.hpp"
#include "core/production/eau/controle.hpp"
#include "core/production/figures/figures.hpp"
#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora::banc {
namespace {

// The pages by their command; later pages add their line here.
constexpr std::string_view pages[] = {
    "pisciculteurs", "fermes",       "bassins",      "lots",       "echantillonnages", "eau",            "finances",
    "stocks",        "alimentation", "production",   "meteo",      "carte",            "geniteurs",      "sante",
    "reproduction",  "equipements",  "maintenances", "personnel",  "presences",        "formations",     "qualite",
    "logistique",    "transformation", "utilisateurs", "ventes",     "clients",          "achats",
    "decision",      "conseiller",   "previsions",   "national",
    "rapports"};

// Pages whose whole view is kept by the store (Store::garder) rather than by the register machinery:
// their `calcul` computes the view again from the parsed tables by calling the computation itself.
constexpr std::string_view pagesCalculees[] = {"alertes", "dashboard"};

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

// The view computed again, warm: the tables are parsed once before timing (as after the frame's
// start), then each run has a new registry and no derived value kept, so nothing of the view is
// kept but the parsed tables — a page after a change, not a cold first opening.
void calcul(benchmark::State& etat, Taille taille, std::string commande) {
  auto store = ouvrir(fichierJeu(taille));
  {
    Registre registre;
    enregistrerCommandes(registre);
    afficher(registre, *store, commande, etat);
  }
  std::size_t octets = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    auto registre = std::make_unique<Registre>();
    enregistrerCommandes(*registre);
    store->oublierDerives();
    etat.ResumeTiming();
    octets = afficher(*registre, *store, commande, etat);
    etat.PauseTiming();
    registre.reset();
    etat.ResumeTiming();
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

// The alert list or the dashboard's cards computed again from the parsed tables, as after a change.
void recalcul(benchmark::State& etat, Taille taille, std::string page) {
  auto store = ouvrir(fichierJeu(taille));
  const std::string jour = dateDuJour(store->horloge());
  auto calculer = [&] { return page == "alertes" ? calculerAlertes(*store, jour).size() : tableau::vue(*store, jour).size(); };
  std::size_t n = calculer();  // the tables parsed once, as after the frame's start
  for (auto _ : etat) benchmark::DoNotOptimize(n = calculer());
  etat.counters["elements"] = static_cast<double>(n);
}

// The badge after one new water reading, on a private copy of L: the write is not timed, the
// alerts read again are (only the water rule runs again, the other rules are kept).
void apresReleve(benchmark::State& etat, Taille taille) {
  CopieJeu copie(taille);
  auto store = ouvrir(copie.fichier());
  Registre registre;
  enregistrerCommandes(registre);
  afficher(registre, *store, "cadre.etat", etat);
  const Lignes bassins = store->lireTable(cle("bassins"));
  std::size_t n = 0;
  for (auto _ : etat) {
    etat.PauseTiming();
    const json::object& bassin = (*bassins)[n++ % bassins->size()].get_object();
    store->validerEcritures({Ecriture::ajouter(std::string(cle("eau")),
                                               json::object{{"id", "banc-" + std::to_string(n)},
                                                            {"bassinId", texteChamp(bassin, "id")},
                                                            {"date", dateDuJour(store->horloge())},
                                                            {"heure", "06:00"},
                                                            {"oxygene", 1.5}})});
    etat.ResumeTiming();
    benchmark::DoNotOptimize(afficher(registre, *store, "cadre.etat", etat));
  }
}

// The engine's batch and pond figures read straight from the tables, without id maps or grouped
// records: each batch's state, growth and withdrawal over whole tables, each pond's species and
// latest reading by a scan of every batch and reading. What the maps of the kept context save.
void sansIndex(benchmark::State& etat, Taille taille) {
  const auto fichier = fichierJeu(taille);
  for (auto _ : etat) {
    auto store = ouvrir(fichier);
    const std::string jour = dateDuJour(store->horloge());
    const Fiches lots = fiches(*store->lireTable(cle("lots"))), sante = fiches(*store->lireTable(cle("sante")));
    const Fiches ech = fiches(*store->lireTable(cle("echantillonnages")));
    const Fiches recoltes = fiches(*store->lireTableControlee(cle("production")).lignes);
    const Fiches ventes = fiches(*store->lireTableControlee(cle("ventes")).lignes);
    const Fiches releves = fiches(*store->lireTable(cle("eau")));
    double somme = 0;
    for (const auto* lot : lots) {
      if (!memeStatut(texteChamp(*lot, "statut"), "En cours")) continue;
      somme += etatDuLot(*lot, sante, ech, recoltes, ventes).biomasse;
      somme += croissanceDuLot(*lot, ech).gmqRecent.value_or(0);
      somme += static_cast<double>(finDelaiAttente(*lot, sante, jour).size());
    }
    for (const auto& v : *store->lireTable(cle("bassins"))) {
      const std::string_view id = texteChamp(v.get_object(), "id");
      const json::object* dernier = nullptr;
      for (const auto* r : releves)
        if (texteChamp(*r, "bassinId") == id && (!dernier || texteChamp(*r, "date") > texteChamp(*dernier, "date"))) dernier = r;
      if (dernier) somme += static_cast<double>(controlerEau(*dernier, especeDominante(id, lots)).size());
    }
    benchmark::DoNotOptimize(somme);
  }
}

// The four readings of a page at a size and the goals they are held to; `calcul` as given.
template <class Calcul, class Argument>
void inscrire(const std::string& base, Taille t, const std::string& commande, Calcul calcul, Argument argument) {
  benchmark::RegisterBenchmark((base + "/vue").c_str(), vue, t, commande, "{}")->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((base + "/calcul").c_str(), calcul, t, argument)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((base + "/servi").c_str(), servi, t, commande, "{}")->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((base + "/naif").c_str(), naif, t, commande)->Unit(benchmark::kMillisecond);
  comparer(base + "/naif", base + "/vue");
  comparer(base + "/naif", base + "/calcul");
  objectif(base + "/vue", 16);
  objectif(base + "/calcul", 16);
  objectif(base + "/servi", 30);
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  for (Taille t : tailles) {
    const std::string s(kemora::generateur::texteTaille(t));
    for (auto page : pages) {
      const std::string base = "page/" + std::string(page) + "/" + s, commande = std::string(page) + ".page";
      inscrire(base, t, commande, calcul, commande);
    }
    for (auto page : pagesCalculees) {
      const std::string base = "page/" + std::string(page) + "/" + s, commande = std::string(page) + ".page";
      inscrire(base, t, commande, recalcul, std::string(page));
      if (page == "alertes") {
        benchmark::RegisterBenchmark((base + "/sansIndex").c_str(), sansIndex, t)->Unit(benchmark::kMillisecond);
        comparer(base + "/sansIndex", base + "/calcul");
        benchmark::RegisterBenchmark((base + "/apresReleve").c_str(), apresReleve, t)->Unit(benchmark::kMillisecond);
        comparer(base + "/calcul", base + "/apresReleve");
        objectif(base + "/apresReleve", 16);
      }
    }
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
