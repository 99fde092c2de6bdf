#pragma once
// --serve: the same core and interface over HTTP on 127.0.0.1, for a browser and the tests.
#include <string>

#include "host/application.hpp"

namespace kemora {

// Header that carries the session token on every command request.
inline constexpr const char* enteteJeton = "X-Kemora-Jeton";

// Serves until the process is stopped; prints the address with the session token first.
int servir(Application& application, int port);

// True for the Host values of our own address only (a foreign Host means another site
// reached us through its own name, so it is refused).
bool hoteAutorise(const std::string& hote, int port);

}  // namespace kemora
