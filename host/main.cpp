#include <iostream>
#include <string>
#include <vector>

#include "host/application.hpp"
#include "host/serve.hpp"

int main(int argc, char** argv) {
  try {
    const kemora::Options options = kemora::lireOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.serve) {
      kemora::Application application(options, false);
      return kemora::servir(application, options.port);
    }
    std::cerr << "La fenêtre de bureau n’est pas encore disponible : lancez kemora --serve." << std::endl;
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "Erreur pendant le démarrage de KEMORA Dizururadozu Duz: " << e.what() << std::endl;
    return 1;
  }
}
