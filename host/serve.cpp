#include "host/serve.hpp"

#include <httplib.h>
#include <sodium.h>

#include <iostream>

#include "core/store/json_texte.hpp"
#include "host/ressources.hpp"

namespace kemora {

namespace {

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

}  // namespace

bool hoteAutorise(const std::string& hote, int port) {
  const std::string p = std::to_string(port);
  return hote == "127.0.0.1:" + p || hote == "localhost:" + p;
}

int servir(Application& application, int portDemande) {
  httplib::Server serveur;
  // Small answers leave at once instead of waiting out Nagle's delay for the next write.
  serveur.set_tcp_nodelay(true);
  const std::string jeton = jetonAleatoire();
  int port = 0;

  serveur.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (!hoteAutorise(req.get_header_value("Host"), port)) {
      erreur(res, 403, "Accès refusé : adresse d’origine non autorisée.");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  serveur.Post(R"(/api/([A-Za-z0-9_.\-]+))", [&](const httplib::Request& req, httplib::Response& res) {
    if (!memeJeton(req.get_header_value(enteteJeton), jeton)) {
      erreur(res, 403, "Accès refusé : jeton de session absent ou invalide.");
      return;
    }
    Reponse r = application.executer(req.matches[1].str(), req.body);
    if (r.ok) {
      res.set_content(r.texte, "application/json; charset=utf-8");
    } else {
      erreur(res, 400, r.texte);
    }
    res.set_header("Cache-Control", "no-store");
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
  std::cout << "KEMORA Dizururadozu Duz est prêt : http://127.0.0.1:" << port << "/?jeton=" << jeton << std::endl;
  serveur.listen_after_bind();
  return 0;
}

}  // namespace kemora
