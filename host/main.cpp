#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "host/application.hpp"
#include "host/fenetre/fenetre.hpp"
#include "host/serve.hpp"

int main(int argc, char** argv) {
  try {
    const kemora::Options options = kemora::lireOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.serve) {
#ifdef __GLIBC__
      // Commands run one at a time, whatever HTTP worker receives them: one heap for all of them
      // instead of one per worker, which only held freed memory the others could not reuse.
      mallopt(M_ARENA_MAX, 1);
#endif
      kemora::Application application(options, false);
      return kemora::servir(application, options.port);
    }
    // No QApplication in serve mode: it must run on a machine without any display.
    return kemora::lancerFenetre(options, argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "Erreur pendant le démarrage de KEMORA Dizururadozu Duz: " << e.what() << std::endl;
    return 1;
  }
}
