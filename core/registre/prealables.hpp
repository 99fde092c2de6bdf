#pragma once
// Work run before every command of the registry, once the store is refreshed: a write-ahead
// journal replayed before any reading of its tables. Registered by name, so registering again
// (every registry a test builds) replaces instead of adding.
//   avantChaqueCommande("ventes.journal", [](Noyau& n) { reprendreJournalEncaissement(n.store); });
#include <functional>
#include <string>

#include "core/registre/registre.hpp"

namespace kemora {

// The work must not throw: a failure it cannot mend is left for the command that needs it.
void avantChaqueCommande(std::string nom, std::function<void(Noyau&)> travail);
// Runs them all, in the order of their names.
void executerPrealables(Noyau& noyau);

}  // namespace kemora
