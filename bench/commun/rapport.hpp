#pragma once
// Times printed by Google Benchmark, then, in the same run, what they mean: each page view
// against its naive baseline (the page re-reading and re-parsing its tables), each figure
// against its speed goal.
//   comparer("pages/lots/L/naif", "pages/lots/L/vue");   // prints naif ÷ vue
//   objectif("pages/lots/L/vue", 16);                     // prints vue ÷ 16 ms
//   return executer(argc, argv);
#include <string>

namespace kemora::banc {

void comparer(std::string reference, std::string mesure);
void objectif(std::string mesure, double millisecondes);
// Runs the registered benchmarks (modest minimum time unless given), then prints the ratios.
int executer(int argc, char** argv);

}  // namespace kemora::banc
