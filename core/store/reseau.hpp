#pragma once
// The one HTTP client of the core (libcurl): GET only, HTTPS with the certificates checked, a
// time-out, an answer of bounded size, and a flag that stops a request when the process ends.
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

namespace kemora {

// Where the network services are. The public services by default; a test points them at a
// local double over plain HTTP, which is accepted for the loopback address only.
struct ReglagesReseau {
  std::string adresseMeteo = "https://api.open-meteo.com";
  std::string adresseGeocodage = "https://geocoding-api.open-meteo.com";
  std::chrono::milliseconds delai{15000};
};

// "https://host[:port]" with nothing after, or "http://127.0.0.1|localhost|[::1][:port]".
bool adresseServiceAcceptee(std::string_view adresse);

struct ReponseHttp {
  bool repondu = false;  // false: no answer (refused, unreachable, time-out); see erreur
  long statut = 0;
  std::string corps;
  std::string erreur;  // French, when there was no answer
};

// A GET of the address; never throws.
ReponseHttp requeteGet(const std::string& adresse, std::chrono::milliseconds delai,
                       const std::atomic<bool>* abandon = nullptr);

// A query value percent-encoded: every byte but A-Z a-z 0-9 - . _ ~ becomes %XX.
std::string encoderComposant(std::string_view valeur);

}  // namespace kemora
