#pragma once
// HTTPS requests of the update service (libcurl): HTTPS only, redirections included; the server's
// certificate and host name are always checked. Failures are thrown as Refus with a short French
// reason ("certificat du serveur refusé", "téléchargement interrompu"…).
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kemora::maj {

struct ReglagesReseau {
  // A certificate authority trusted instead of the system's: the one a channel names for its own
  // servers, or a test's local HTTPS double.
  std::optional<std::filesystem::path> autorite;
  long delaiConnexionS = 15;
  long delaiManifesteS = 30;
  // Set when the application closes: a transfer under way stops at once.
  const std::atomic<bool>* annule = nullptr;
};

bool adresseHttps(std::string_view adresse);

// The body of a 200 answer, at most `limite` bytes.
std::string lireTexte(const std::string& adresse, const ReglagesReseau& reglages, std::size_t limite);

// Streams a 200 answer's body: `debut` once with the announced length (none when unknown),
// then `morceau` for each piece received. A body longer than `limite` stops the download.
void telecharger(const std::string& adresse, const ReglagesReseau& reglages, std::uint64_t limite,
                 const std::function<void(std::optional<std::uint64_t>)>& debut,
                 const std::function<void(const char*, std::size_t)>& morceau);

}  // namespace kemora::maj
