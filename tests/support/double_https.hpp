/*
 * Answers HTTPS requests on a loopback port from a thread of its own, while the test's thread sets
 * the answers and reads the request count. The constructor makes the certificate, opens the
 * listening socket and starts the thread last. Connections are served one after another, with one
 * request each: handshake, headers, lookup by path, answer, close. The answers are shared under a
 * mutex; the stop flag and the counter are atomic.
 */
#pragma once
// A local HTTPS server for the update tests: a certificate made at test time by openssl (a
// self-signed one, trusted only as the update service's authority setting), and answers
// chosen per path — status, body, announced length or not, a body cut short.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace kemora::test {

struct ReponseDouble {
  int statut = 200;
  std::string corps;
  // When false no Content-Length is sent, and the closing of the connection marks the end of the
  // body.
  bool longueurAnnoncee = true;
  std::optional<std::size_t> coupeApres;  // only this many bytes of the body are sent
};

class DoubleHttps {
 public:
  // `nomDuCertificat`: the names the certificate is valid for.
  DoubleHttps(const std::filesystem::path& dossier, const std::string& nomDuCertificat = "DNS:localhost,IP:127.0.0.1")
      : certificat_(dossier / "certificat.pem"), cle_(dossier / "cle.pem") {
    // A client that gives up mid-answer must not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    std::filesystem::create_directories(dossier);
    const std::string commande = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=kemora-essai -addext "
                                 "subjectAltName=" + nomDuCertificat + " -keyout '" + cle_.string() + "' -out '" +
                                 certificat_.string() + "' >/dev/null 2>&1";
    // Runs to its end before going on, since both files must exist when the context loads them.
    if (std::system(commande.c_str()) != 0) throw std::runtime_error("openssl n’a pas pu créer le certificat d’essai");
    contexte_ = SSL_CTX_new(TLS_server_method());
    if (!contexte_ || SSL_CTX_use_certificate_file(contexte_, certificat_.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(contexte_, cle_.c_str(), SSL_FILETYPE_PEM) != 1)
      throw std::runtime_error("certificat d’essai illisible");
    prise_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int oui = 1;
    ::setsockopt(prise_, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    // The port stays 0, so the system picks a free one; getsockname reads it back below.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(prise_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(prise_, 8) != 0)
      throw std::runtime_error("le double HTTPS ne peut pas écouter");
    socklen_t l = sizeof a;
    ::getsockname(prise_, reinterpret_cast<sockaddr*>(&a), &l);
    port_ = ntohs(a.sin_port);
    // Started last, because servir uses the context and the listening socket from its first turn.
    fil_ = std::thread([this] { servir(); });
  }
  ~DoubleHttps() {
    // The thread must have ended before the socket and the context it uses are released, hence
    // flag, join, then release.
    arret_ = true;
    fil_.join();
    ::close(prise_);
    SSL_CTX_free(contexte_);
  }

  // May be called while the server runs; a later answer for the same path replaces the earlier
  // one.
  void repondre(const std::string& chemin, ReponseDouble r) {
    std::lock_guard verrou(mutex_);
    reponses_[chemin] = std::move(r);
  }
  // Another host, such as localhost, reaches the same server under a name the certificate may or
  // may not cover.
  std::string adresse(const std::string& chemin, const std::string& hote = "127.0.0.1") const {
    return "https://" + hote + ":" + std::to_string(port_) + chemin;
  }
  const std::filesystem::path& certificat() const { return certificat_; }
  int requetes() const { return requetes_; }

 private:
  void servir() {
    while (!arret_) {
      pollfd p{prise_, POLLIN, 0};
      // The 50 ms limit lets the loop see arret_ even when no client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(prise_, nullptr, nullptr);
      if (client < 0) continue;
      SSL* ssl = SSL_new(contexte_);
      SSL_set_fd(ssl, client);
      // A client that rejects the certificate fails here, so it gets no answer and is not counted.
      if (SSL_accept(ssl) == 1) traiter(ssl);
      // SSL_free leaves the socket open, so it is closed separately.
      SSL_free(ssl);
      ::close(client);
    }
  }

  void traiter(SSL* ssl) {
    std::string requete;
    char tampon[4096];
    while (requete.find("\r\n\r\n") == std::string::npos) {
      const int n = SSL_read(ssl, tampon, sizeof tampon);
      if (n <= 0) return;
      requete.append(tampon, static_cast<std::size_t>(n));
    }
    ++requetes_;
    // In "GET /a.json HTTP/1.1" debut is 4 and the next space is at 11, which gives "/a.json". A
    // query would stay part of the path.
    const auto debut = requete.find(' ') + 1;
    const std::string chemin = requete.substr(debut, requete.find(' ', debut) - debut);
    ReponseDouble r{404, "introuvable", true, std::nullopt};
    {
      // The answer is copied under the lock and sent after it, so a slow client never holds up
      // repondre.
      std::lock_guard verrou(mutex_);
      if (auto it = reponses_.find(chemin); it != reponses_.end()) r = it->second;
    }
    std::string entete = "HTTP/1.1 " + std::to_string(r.statut) + " Essai\r\nConnection: close\r\n";
    // Announces the full size even for a cut body: 1000 bytes with coupeApres at 400 announce 1000
    // and send 400.
    if (r.longueurAnnoncee) entete += "Content-Length: " + std::to_string(r.corps.size()) + "\r\n";
    entete += "\r\n";
    ecrire(ssl, entete);
    ecrire(ssl, r.coupeApres ? r.corps.substr(0, *r.coupeApres) : r.corps);
    SSL_shutdown(ssl);
  }

  static void ecrire(SSL* ssl, const std::string& t) {
    std::size_t fait = 0;
    while (fait < t.size()) {
      // Writes at most 16384 bytes at a time: 40000 go out as 16384, 16384 and 7232.
      const int n = SSL_write(ssl, t.data() + fait, static_cast<int>(std::min<std::size_t>(t.size() - fait, 16384)));
      if (n <= 0) return;
      fait += static_cast<std::size_t>(n);
    }
  }

  std::filesystem::path certificat_, cle_;
  SSL_CTX* contexte_ = nullptr;
  int prise_ = -1;
  int port_ = 0;
  std::atomic<bool> arret_ = false;
  std::atomic<int> requetes_ = 0;
  std::mutex mutex_;
  std::map<std::string, ReponseDouble> reponses_;
  std::thread fil_;
};

}  // namespace kemora::test
