#pragma once
// --serve: the same core and interface over HTTP on 127.0.0.1, for a browser and the tests.
#include <cstdint>
#include <optional>
#include <string>

#include "host/application.hpp"

namespace kemora {

// Header that carries the session token on every command request.
inline constexpr const char* enteteJeton = "X-Kemora-Jeton";

// Above the largest restore a browser sends: a backup of 60 MB (the backup limit) grows by about a
// quarter once quoted again inside the command's JSON (the L data set sends 72.6 MB).
inline constexpr std::uint64_t tailleMaxCorps = 128ull * 1024 * 1024;

// Serves until SIGINT or SIGTERM; prints the address with the session token first.
int servir(Application& application, int port);

// True for the Host values of our own address only (a foreign Host means another site
// reached us through its own name, so it is refused).
bool hoteAutorise(const std::string& hote, int port);

// What a request says before its body: the only things looked at before deciding to read it.
struct EntetesRequete {
  std::string methode;
  std::string hote;
  std::optional<std::string> origine;  // the Origin header, when sent
  std::string jeton;
  std::optional<std::uint64_t> longueur;  // Content-Length, when sent and readable
  bool fragmente = false;                 // Transfer-Encoding sent: a body of unknown size
};

struct RefusHttp {
  int statut;
  std::string texte;
};

// The refusal owed to a request from its headers alone, or nothing when it may go on.
std::optional<RefusHttp> controlerEntetes(const EntetesRequete& entetes, int port, const std::string& jeton);

}  // namespace kemora
