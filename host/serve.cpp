#include "host/serve.hpp"

#include <httplib.h>
#include <sodium.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "core/store/json_texte.hpp"
#include "host/arret.hpp"
#include "host/ressources.hpp"

namespace kemora {

namespace {

constexpr const char* texteHote = "Accès refusé : adresse d’origine non autorisée.";
constexpr const char* texteOrigine = "Accès refusé : page d’origine non autorisée.";
constexpr const char* texteJeton = "Accès refusé : jeton de session absent ou invalide.";
constexpr const char* texteTropGros = "Requête refusée : son contenu dépasse 128 Mo.";
constexpr const char* texteSansLongueur = "Requête refusée : la taille de son contenu doit être annoncée.";

std::string jetonAleatoire() {
  if (sodium_init() < 0) throw std::runtime_error("générateur aléatoire indisponible");
  unsigned char octets[24];
  randombytes_buf(octets, sizeof octets);
  char hex[sizeof octets * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, octets, sizeof octets);
  return hex;
}

bool memeJeton(const std::string& recu, const std::string& attendu) {
  return recu.size() == attendu.size() && sodium_memcmp(recu.data(), attendu.data(), attendu.size()) == 0;
}

void erreur(httplib::Response& res, int statut, const std::string& texte) {
  res.status = statut;
  res.set_content(texteJson(boost::json::object{{"erreur", texte}}), "application/json; charset=utf-8");
}

std::optional<std::uint64_t> longueurAnnoncee(const httplib::Request& req) {
  if (!req.has_header("Content-Length")) return std::nullopt;
  const std::string v = req.get_header_value("Content-Length");
  std::uint64_t n = 0;
  const auto [fin, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || fin != v.data() + v.size()) return std::nullopt;
  return n;
}

}  // namespace

bool hoteAutorise(const std::string& hote, int port) {
  const std::string p = std::to_string(port);
  return hote == "127.0.0.1:" + p || hote == "localhost:" + p;
}

std::optional<RefusHttp> controlerEntetes(const EntetesRequete& e, int port, const std::string& jeton) {
  if (!hoteAutorise(e.hote, port)) return RefusHttp{403, texteHote};
  // A page of another site may post to us from the user's own browser: its Origin gives it away.
  if (e.origine && !(e.origine->starts_with("http://") && hoteAutorise(e.origine->substr(7), port)))
    return RefusHttp{403, texteOrigine};
  // Pages and assets are read without the token; everything else carries it.
  if (e.methode == "GET" || e.methode == "HEAD") return std::nullopt;
  if (!memeJeton(e.jeton, jeton)) return RefusHttp{403, texteJeton};
  // The library reads a body of unannounced size to its end, unbounded: only a stated length is read.
  if (!e.longueur || e.fragmente) return RefusHttp{411, texteSansLongueur};
  if (*e.longueur > tailleMaxCorps) return RefusHttp{413, texteTropGros};
  return std::nullopt;
}

int servir(Application& application, int portDemande) {
  httplib::Server serveur;
  const std::string jeton = jetonAleatoire();
  int port = 0;

  // Small answers leave at once instead of waiting for Nagle's delay.
  serveur.set_tcp_nodelay(true);
  // One request per connection: the library cannot drop a connection whose body it left unread,
  // so a refused request's body would otherwise be read as the next request. On loopback a new
  // connection costs a fraction of a millisecond, and a stop never waits for idle connections.
  serveur.set_keep_alive_max_count(1);

  // Runs once the request line and headers are read, before the library reads any body.
  serveur.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    EntetesRequete e{req.method, req.get_header_value("Host"), std::nullopt, req.get_header_value(enteteJeton),
                     longueurAnnoncee(req), req.has_header("Transfer-Encoding")};
    if (req.has_header("Origin")) e.origine = req.get_header_value("Origin");
    if (auto refus = controlerEntetes(e, port, jeton)) {
      erreur(res, refus->statut, refus->texte);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  serveur.Post(R"(/api/([A-Za-z0-9_.\-]+))", [&](const httplib::Request& req, httplib::Response& res) {
    Reponse r = application.executer(req.matches[1].str(), req.body);
    if (r.ok) {
      res.set_content(r.texte, "application/json; charset=utf-8");
    } else {
      erreur(res, 400, r.texte);
    }
    res.set_header("Cache-Control", "no-store");
  });

  // A backup prepared by sauvegarde.enregistrer, sent as a file download read from the disk a
  // piece at a time, then removed.
  serveur.Post(R"(/telechargement/([a-z0-9\-]+\.json))", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string nom = req.matches[1].str();
    const std::filesystem::path prepare = dossierTelechargements(application.dossier()) / nom;
    // Taken out of the folder before it is sent: a second request, even one that comes before this
    // sending has finished, finds nothing.
    const std::filesystem::path fichier = prepare.string() + ".envoi";
    std::error_code ec;
    std::filesystem::rename(prepare, fichier, ec);
    const std::uintmax_t taille = ec ? 0 : std::filesystem::file_size(fichier, ec);
    auto flux = std::make_shared<std::ifstream>(fichier, std::ios::binary);
    if (ec || !*flux) {
      erreur(res, 404, "Téléchargement introuvable : lancez une nouvelle sauvegarde.");
      return;
    }
    res.set_header("Content-Disposition", "attachment; filename=\"" + nom + "\"");
    res.set_header("Cache-Control", "no-store");
    res.set_content_provider(
        static_cast<std::size_t>(taille), "application/json",
        [flux](std::size_t debut, std::size_t longueur, httplib::DataSink& puits) {
          std::vector<char> tampon(std::min<std::size_t>(longueur, std::size_t{1} << 20));
          flux->seekg(static_cast<std::streamoff>(debut));
          flux->read(tampon.data(), static_cast<std::streamsize>(tampon.size()));
          return flux->gcount() > 0 && puits.write(tampon.data(), static_cast<std::size_t>(flux->gcount()));
        },
        [flux, fichier](bool) {
          flux->close();
          std::error_code ignore;
          std::filesystem::remove(fichier, ignore);
        });
  });

  serveur.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    const Ressource& r = trouverRessource(req.path == "/" ? "/index.html" : req.path);
    if (req.get_header_value("Accept-Encoding").find("br") != std::string::npos) {
      // A sized provider is sent as it is: the library would otherwise compress it once more.
      res.set_header("Content-Encoding", "br");
      res.set_content_provider(r.taille, std::string(r.type), [&r](size_t debut, size_t longueur, httplib::DataSink& puits) {
        return puits.write(reinterpret_cast<const char*>(r.donnees) + debut, longueur);
      });
    } else {
      res.set_content(decompresser(r), std::string(r.type));
    }
    res.set_header("Cache-Control", "no-store");
  });

  if (portDemande == 0) {
    port = serveur.bind_to_any_port("127.0.0.1");
  } else {
    port = serveur.bind_to_port("127.0.0.1", portDemande) ? portDemande : -1;
  }
  if (port <= 0) throw std::runtime_error("impossible d’écouter sur 127.0.0.1:" + std::to_string(portDemande));

  std::atomic<bool> fini = false;
  ArretSurSignal arret([&] {
    // A stop asked before the loop has started would be lost: wait for the loop first.
    while (!serveur.is_running() && !fini) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    serveur.stop();
  });
  std::cout << "KEMORA Dizururadozu Duz est prêt : http://127.0.0.1:" << port << "/?jeton=" << jeton << std::endl;
  serveur.listen_after_bind();
  fini = true;
  // The requests under way have ended with the loop; the store closes when the caller returns.
  std::cout << "KEMORA Dizururadozu Duz est arrêté : les données sont enregistrées." << std::endl;
  return 0;
}

}  // namespace kemora
