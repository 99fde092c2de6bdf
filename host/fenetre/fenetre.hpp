#pragma once
// The desktop window: the only Qt entry point seen by the rest of the host.
#include "host/application.hpp"

namespace kemora {

// Opens the main window on the interface and runs until it is closed; answers the exit code.
// A failure to start is said ("Erreur pendant le démarrage de KEMORA Dizururadozu Duz: …") and answers 1.
int lancerFenetre(const Options& options, int argc, char** argv);

}  // namespace kemora
