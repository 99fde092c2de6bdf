/*
 * Runs the registered benchmarks and then sets their mean times against references and goals. The
 * pairs and goals are stored by name before executer runs, and a console reporter gathers the
 * times as they are printed. A line whose benchmark was filtered out or failed is left out of the
 * summary, so a partial run still reports the rest.
 */
#include "bench/commun/rapport.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace kemora::banc {

namespace {

struct Comparaison {
  std::string reference, mesure;
};
struct Objectif {
  std::string mesure;
  double ms;
};
// A static inside the function exists from its first use, so registration does not depend on the
// order of global initialisation.
std::vector<Comparaison>& comparaisons() {
  static std::vector<Comparaison> c;
  return c;
}
std::vector<Objectif>& objectifs() {
  static std::vector<Objectif> o;
  return o;
}

double enMillisecondes(double t, benchmark::TimeUnit u) {
  switch (u) {
    case benchmark::kNanosecond: return t / 1e6;
    case benchmark::kMicrosecond: return t / 1e3;
    case benchmark::kMillisecond: return t;
    case benchmark::kSecond: return t * 1e3;
  }
  return t;
}

// The console output as usual, keeping each benchmark's mean real time per iteration.
class Collecte : public benchmark::ConsoleReporter {
 public:
  // Aggregates such as mean and median are skipped because they would count the same runs twice.
  // The key is the registered name without suffixes such as the iteration count, so repetitions of
  // a benchmark are averaged: 12 and 14 ms give 13.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      auto& [somme, n] = temps[r.run_name.function_name];
      somme += enMillisecondes(r.GetAdjustedRealTime(), r.time_unit);
      ++n;
    }
  }
  std::map<std::string, std::pair<double, int>, std::less<>> temps;

  // Leaves ms untouched when it returns false. The map's transparent comparator lets a string_view
  // be looked up without building a string.
  bool connu(std::string_view nom, double& ms) const {
    auto it = temps.find(nom);
    if (it == temps.end() || it->second.second == 0) return false;
    ms = it->second.first / it->second.second;
    return true;
  }
};

}  // namespace

void comparer(std::string reference, std::string mesure) {
  comparaisons().push_back({std::move(reference), std::move(mesure)});
}

void objectif(std::string mesure, double millisecondes) { objectifs().push_back({std::move(mesure), millisecondes}); }

int executer(int argc, char** argv) {
  // Modest by default: the machine is shared; --benchmark_min_time=… overrides.
  std::vector<char*> args(argv, argv + argc);
  static char tempsMin[] = "--benchmark_min_time=0.2";
  // Placed right after the program name, ahead of the caller's own flags, because the last value
  // given for a flag wins.
  args.insert(args.begin() + 1, tempsMin);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  Collecte collecte;
  benchmark::RunSpecifiedBenchmarks(&collecte);
  benchmark::Shutdown();

  double a = 0, b = 0;
  bool titre = false;
  // The reference is the numerator: 40 ms against a measure of 5 ms prints 8.0, meaning eight
  // times faster. A zero measure is skipped, as it would be the divisor.
  for (const auto& c : comparaisons())
    if (collecte.connu(c.reference, a) && collecte.connu(c.mesure, b) && b > 0) {
      if (!titre) std::printf("\nRapports aux références (référence ÷ mesure) :\n"), titre = true;
      std::printf("  %-44s %10.3f ms ÷ %-44s %10.3f ms = %8.1f ×\n", c.reference.c_str(), a, c.mesure.c_str(), b, a / b);
    }
  titre = false;
  for (const auto& o : objectifs())
    if (collecte.connu(o.mesure, a)) {
      if (!titre) std::printf("\nObjectifs (mesure ÷ objectif ; au-dessus de 1 : objectif manqué) :\n"), titre = true;
      // A time equal to the goal is met; 20 ms against 16 prints 1.25 and is missed. A missed goal
      // changes only this text, and the exit code stays 0.
      std::printf("  %-44s %10.3f ms / %8.1f ms = %6.2f %s\n", o.mesure.c_str(), a, o.ms, a / o.ms,
                  a <= o.ms ? "tenu" : "MANQUÉ");
    }
  return 0;
}

}  // namespace kemora::banc
