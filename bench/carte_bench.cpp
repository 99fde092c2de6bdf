// The map with a background pack of 30 000 features (10 000 polygons, 10 000 roads, 10 000 named
// villages over Niger): its import (checks and write), its drawing projected once into the pack's
// own frame (`dessin`, what a change of pack costs), the kept drawing answered again (`vue`) and
// its size. Panning and zooming never redraw it: the page moves it by a transform.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/commun/jeux.hpp"
#include "bench/commun/rapport.hpp"
#include "core/registre/registre.hpp"
#include "core/store/json_texte.hpp"
#include "core/support/carte/carte.hpp"

namespace kemora::banc {
namespace {

std::string packNiger() {
  std::string t = R"({"type":"FeatureCollection","features":[)";
  char p[128];
  // p is overwritten on each call, so its text is appended to t at once. Five decimals keep a
  // position well within the 128 characters.
  auto position = [&](double lon, double lat) {
    std::snprintf(p, sizeof p, "[%.5f,%.5f]", lon, lat);
    t += p;
  };
  for (int i = 0; i < 30000; ++i) {
    // A grid of 173 columns: i % 173 gives the column and i / 173 the row, so i = 29999 falls in
    // column 70 of row 173. Longitudes run from 0.2 to 15.68 and latitudes from 11.7 to about
    // 23.46.
    const double lon = 0.2 + (i % 173) * 0.09, lat = 11.7 + (i / 173) * 0.068;
    if (i) t += ',';
    if (i % 3 == 0) {
      t += R"({"type":"Feature","properties":{"name":"Zone )" + std::to_string(i) + R"("},"geometry":{"type":"Polygon","coordinates":[[)";
      for (int k = 0; k < 12; ++k) {
        if (k) t += ',';
        // k % 11 brings the twelfth point back to angle 0, so the ring ends on the very text it
        // began with, as GeoJSON requires of a polygon.
        const double a = 6.283185307 * (k % 11) / 11;
        position(lon + 0.03 * std::cos(a), lat + 0.02 * std::sin(a));
      }
      t += "]]}}";
    } else if (i % 3 == 1) {
      t += R"({"type":"Feature","properties":{"highway":"track"},"geometry":{"type":"LineString","coordinates":[)";
      for (int k = 0; k < 8; ++k) {
        if (k) t += ',';
        // Eight points span 0.07 degrees, less than the 0.09 between columns, and the latitude
        // alternates by 0.005 so the road bends at each inner point.
        position(lon + k * 0.01, lat + (k % 2) * 0.005);
      }
      t += "]}}";
    } else {
      t += R"({"type":"Feature","properties":{"name":"Village )" + std::to_string(i) +
           R"(","place":"village"},"geometry":{"type":"Point","coordinates":)";
      position(lon, lat);
      t += "}}";
    }
  }
  return t + "]}";
}

// Built on the first call and then shared. Each benchmark calls it before its timed loop, which
// keeps the building out of the figures.
const std::string& pack() {
  static const std::string t = packNiger();
  return t;
}

// Runs one command on a fresh Noyau; a refusal marks the benchmark as failed and gives a null
// value. Serialising the arguments and parsing the answer happen here, so a timed call includes
// both.
json::value appeler(Registre& registre, Store& store, std::string_view commande, const json::object& args,
                    benchmark::State& etat, std::size_t* octets = nullptr) {
  Noyau noyau{store, false};
  const Reponse r = registre.executer(noyau, commande, texteJson(args));
  if (!r.ok) etat.SkipWithError(r.texte.c_str());
  // Set on a refusal too, where it is the length of the error text.
  if (octets) *octets = r.texte.size();
  boost::system::error_code ec;
  return r.ok ? analyserJson(r.texte, ec) : json::value();
}

json::object argumentsImport() {
  return {{"nom", "niger-30000.geojson"}, {"taille", pack().size()}, {"contenu", pack()}};
}

// The iterations import the same pack into the same copy, so those after the first work on a store
// that has already received it.
void importer(benchmark::State& etat) {
  CopieJeu copie(Taille::S);
  auto store = ouvrir(copie.fichier());
  Registre registre;
  enregistrerCommandes(registre);
  const json::object args = argumentsImport();
  for (auto _ : etat) appeler(registre, *store, "carte.importerFond", args, etat);
  etat.counters["octets"] = static_cast<double>(pack().size());
}

// The pack is parsed before the loop, so only the drawing is timed, without store or command.
void dessin(benchmark::State& etat) {
  boost::system::error_code ec;
  const json::value v = analyserJson(pack(), ec);
  for (auto _ : etat) benchmark::DoNotOptimize(carte::dessinDuPack(v.get_object(), "niger-30000.geojson"));
}

void vue(benchmark::State& etat) {
  CopieJeu copie(Taille::S);
  auto store = ouvrir(copie.fichier());
  Registre registre;
  enregistrerCommandes(registre);
  const json::value cle = appeler(registre, *store, "carte.importerFond", argumentsImport(), etat).at("cle");
  std::size_t octets = 0;
  appeler(registre, *store, "carte.fond", {{"cle", cle}}, etat);  // drawn once
  for (auto _ : etat) appeler(registre, *store, "carte.fond", {{"cle", cle}}, etat, &octets);
  etat.counters["octets"] = static_cast<double>(octets);
}

}  // namespace
}  // namespace kemora::banc

int main(int argc, char** argv) {
  using namespace kemora::banc;
  // The fixed count of 3 replaces the minimum time set by executer, which still governs the two
  // others.
  benchmark::RegisterBenchmark("carte/fond-30000/import", importer)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("carte/fond-30000/dessin", dessin)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("carte/fond-30000/vue", vue)->Unit(benchmark::kMillisecond);
  return executer(argc, argv);
}
