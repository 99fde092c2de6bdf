// The application at L as a browser uses it, end to end over HTTP: kemora --serve on a copy of
// the set, the frame's start, every page opened, saves in each heavy register (each followed by
// the badge), a backup downloaded as a file and restored by upload, and a page after the
// restore. The server's CPU time (all its threads, from /proc) is taken around each request,
// beside the wall time; its peak memory (VmHWM) after the pages, after the saves and at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "bench/commun/servi.hpp"
#include "core/registre/registre.hpp"

namespace kemora::banc {
namespace {

namespace json = boost::json;

// CPU time of every thread of the process, in milliseconds, to the nanosecond (schedstat), where
// utime + stime counts whole clock ticks of 10 ms.
double cpuMs(int pid) {
  double ns = 0;
  std::error_code ec;
  for (const auto& tache : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream f(tache.path() / "schedstat");
    double t = 0;
    if (f >> t) ns += t;
  }
  return ns / 1e6;
}

double creteMo(int pid) {
  std::ifstream statut("/proc/" + std::to_string(pid) + "/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.starts_with("VmHWM:")) return std::stod(ligne.substr(6)) / 1024.0;
  return -1;
}

struct Mesure {
  double cpu = 0, mur = 0;
  std::size_t octets = 0;
  std::string corps;
};

// A step measured on the server's side (CPU) and on ours (wall).
template <class F>
Mesure mesurer(ServeurServi& s, F&& f) {
  const double avant = cpuMs(s.pid());
  const auto debut = std::chrono::steady_clock::now();
  Mesure m;
  m.corps = f();
  m.mur = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
  m.cpu = cpuMs(s.pid()) - avant;
  m.octets = m.corps.size();
  return m;
}

double mediane(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The heavy registers: each save sends a row's own record back, as the edit dialog does; a
// register whose records are not edited takes it as a new record (a ration entered again), and
// the water register a new reading of the row's pond.
constexpr std::string_view lourdes[] = {"alimentation", "finances", "eau", "sante", "lots", "production", "ventes"};
constexpr int enregistrementsParRegistre = 6;

// The arguments of the save of row i, or nothing when the page has no such row.
std::vector<std::string> essaisDEnregistrement(std::string_view registre, const json::value& vue, std::size_t i) {
  const json::object* o = vue.if_object();
  const json::array* lignes = o && o->contains("lignes") ? o->at("lignes").if_array() : nullptr;
  if (!lignes || lignes->size() <= i || !lignes->at(i).is_object()) return {};
  const json::object& ligne = lignes->at(i).as_object();
  if (registre == "eau") {
    const json::value* nouveau = o->if_contains("nouveau");
    if (!nouveau || !nouveau->is_object()) return {};
    json::object fiche = nouveau->as_object();
    fiche["bassinId"] = ligne.at("id");
    fiche["temperature"] = 28.5;
    fiche["oxygene"] = 5.2;
    fiche["ph"] = 7.1;
    return {json::serialize(json::object{{"fiche", std::move(fiche)}})};
  }
  const json::value* fiche = ligne.if_contains("fiche");
  const json::value* id = ligne.if_contains("id");
  if (!fiche || !id) return {};
  return {json::serialize(json::object{{"id", *id}, {"fiche", *fiche}}), json::serialize(json::object{{"fiche", *fiche}})};
}

bool accepte(const std::string& reponse) {
  boost::system::error_code ec;
  const json::value v = json::parse(reponse, ec);
  return !ec && v.is_object() && v.as_object().contains("ok") && v.at("ok") == true;
}

void boutEnBout(benchmark::State& etat, Taille taille, std::string executable) {
  for (auto _ : etat) {
    CopieJeu copie(taille);
    ServeurServi serveur(copie.fichier().parent_path(), executable);
    Registre noms;
    enregistrerCommandes(noms);

    const Mesure demarrage = mesurer(serveur, [&] { return serveur.appeler("cadre.demarrage", "{}"); });
    etat.counters["demarrage_cpu_ms"] = demarrage.cpu;

    // Every page, first opening.
    double pirePage = 0, plusGrande = 0;
    std::string piresNoms;
    for (const std::string& nom : noms.noms()) {
      if (!nom.ends_with(".page")) continue;
      const Mesure m = mesurer(serveur, [&] { return serveur.appeler(nom, "{}"); });
      if (m.corps.empty()) etat.SkipWithError(("page refusée : " + nom).c_str());
      std::printf("  %-28s première ouverture %7.1f ms CPU %7.1f ms mur %8zu octets\n", nom.c_str(), m.cpu, m.mur, m.octets);
      pirePage = std::max(pirePage, m.cpu);
      plusGrande = std::max(plusGrande, static_cast<double>(m.octets));
    }
    etat.counters["page_pire_cpu_ms"] = pirePage;
    etat.counters["page_plus_grande_Ko"] = plusGrande / 1000.0;
    etat.counters["crete_pages_Mo"] = creteMo(serveur.pid());

    // Saves, each followed by the badge.
    std::vector<double> saves, badges;
    for (std::string_view registre : lourdes) {
      const std::string page = std::string(registre) + ".page";
      std::vector<double> ici;
      std::size_t refusees = 0;
      for (int i = 0; i < enregistrementsParRegistre; ++i) {
        const json::value vue = json::parse(serveur.appeler(page, "{}"));
        bool fait = false;
        // An edit first; a creation when the register refuses edits. Only accepted saves count.
        for (const std::string& args : essaisDEnregistrement(registre, vue, static_cast<std::size_t>(i))) {
          const Mesure m = mesurer(serveur, [&] { return serveur.appeler(std::string(registre) + ".enregistrer", args); });
          if (!accepte(m.corps)) continue;
          ici.push_back(m.cpu);
          badges.push_back(mesurer(serveur, [&] { return serveur.appeler("cadre.etat", "{}"); }).cpu);
          fait = true;
          break;
        }
        refusees += !fait;
      }
      if (refusees) std::printf("  %-28s %zu enregistrement(s) refusé(s)\n", std::string(registre).c_str(), refusees);
      std::printf("  %-28s %zu enregistrement(s), médiane %7.1f ms CPU\n", std::string(registre).c_str(), ici.size(), mediane(ici));
      etat.counters["save_" + std::string(registre) + "_cpu_ms"] = mediane(ici);
      saves.insert(saves.end(), ici.begin(), ici.end());
    }
    etat.counters["save_mediane_cpu_ms"] = mediane(saves);
    etat.counters["badge_max_cpu_ms"] = badges.empty() ? 0 : *std::max_element(badges.begin(), badges.end());
    etat.counters["crete_saves_Mo"] = creteMo(serveur.pid());

    // A backup: built into a file, then downloaded.
    std::string document;
    const Mesure sauvegarde = mesurer(serveur, [&] {
      const json::value r = json::parse(serveur.appeler("sauvegarde.enregistrer", "{}"));
      document = serveur.telecharger(json::value_to<std::string>(r.at("telechargement").at("adresse")));
      return document;
    });
    if (document.empty()) etat.SkipWithError("sauvegarde non téléchargée");
    etat.counters["sauvegarde_cpu_ms"] = sauvegarde.cpu;
    etat.counters["sauvegarde_ms"] = sauvegarde.mur;
    etat.counters["sauvegarde_Mo"] = static_cast<double>(document.size()) / 1e6;

    // The restore: the file sent in pieces, checked, restored.
    const Mesure restauration = mesurer(serveur, [&] {
      constexpr std::size_t morceau = 4 << 20;
      for (std::size_t debut = 0; debut < document.size(); debut += morceau) {
        const std::string args = json::serialize(
            json::object{{"morceau", document.substr(debut, morceau)}, {"debut", debut == 0}});
        if (serveur.appeler("sauvegarde.recevoir", args).empty()) return std::string();
      }
      if (serveur.appeler("sauvegarde.verifier", "{}").empty()) return std::string();
      return serveur.appeler("sauvegarde.restaurer", "{}");
    });
    if (restauration.corps.empty()) etat.SkipWithError("restauration refusée");
    etat.counters["restauration_cpu_ms"] = restauration.cpu;
    etat.counters["restauration_ms"] = restauration.mur;
    etat.counters["lots_apres_restauration_cpu_ms"] = mesurer(serveur, [&] { return serveur.appeler("lots.page", "{}"); }).cpu;
    etat.counters["crete_fin_Mo"] = creteMo(serveur.pid());
  }
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  // KEMORA_BANC_REFERENCE names another executable (an earlier build) run first, in the same run,
  // so that the two columns compare on the same machine at the same moment.
  if (const char* reference = std::getenv("KEMORA_BANC_REFERENCE"); reference && *reference)
    benchmark::RegisterBenchmark("bout-en-bout/L/reference", boutEnBout, Taille::L, std::string(reference))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("bout-en-bout/L", boutEnBout, Taille::L, std::string())
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  return executer(argc, argv);
}
