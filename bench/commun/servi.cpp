/*
 * Starts the server as a child process with its standard output on a pipe, reads its address and
 * session token there, then sends each request as an HTTP POST carrying that token. The
 * constructor returns only once the address is known, so requests can follow at once. The
 * destructor stops the child and waits for its end.
 */
#include "bench/commun/servi.hpp"

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace kemora::banc {

struct ServeurServi::Client {
  httplib::Client http;
  explicit Client(const std::string& adresse) : http(adresse) {
    http.set_tcp_nodelay(true);
    http.set_read_timeout(60, 0);
  }
};

ServeurServi::ServeurServi(const std::filesystem::path& dossier, const std::string& executable) {
  const std::string programme = executable.empty() ? std::string(KEMORA_EXECUTABLE) : executable;
  int tube[2];
  if (pipe(tube) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  // The data sets stop on the generator's reference day: the clock is fixed there.
  std::vector<std::string> args{programme, "--serve", "--port", "0", "--data-dir", dossier.string(),
                                "--now", "2025-06-14T10:00:00Z"};
  // argv points into the strings of args, which must stay unchanged until the spawn; the list must
  // end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int erreur = posix_spawn(&pid_, programme.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up its write end: otherwise a server that died early would never produce an
  // end of file, and the read below would wait forever.
  close(tube[1]);
  if (erreur != 0) throw std::runtime_error("kemora --serve ne démarre pas");

  // The first line names the address and the session token.
  std::string sortie;
  const std::regex adresse(R"((http://127\.0\.0\.1:\d+)/\?jeton=([0-9a-f]+))");
  // m holds iterators into sortie, which is why the search is done again after each added
  // character.
  std::smatch m;
  char c;
  // Whole lines only: a token cut in the middle would match too.
  while (!(std::regex_search(sortie, m, adresse) && sortie.back() == '\n') && read(tube[0], &c, 1) == 1) sortie += c;
  sortie_ = tube[0];
  if (m.empty()) throw std::runtime_error("kemora --serve ne donne pas son adresse : " + sortie);
  jeton_ = m[2];
  client_ = std::make_unique<Client>(m[1]);
}

ServeurServi::~ServeurServi() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waiting reaps the child and ensures it has stopped using the data folder before the caller
    // removes it.
    waitpid(pid_, nullptr, 0);
  }
  if (sortie_ >= 0) close(sortie_);
}

// A transport failure, a timeout and any status but 200 all give an empty string, so an empty body
// with status 200 looks the same to the caller.
std::string ServeurServi::appeler(std::string_view commande, std::string_view corps) {
  const httplib::Headers entetes{{"X-Kemora-Jeton", jeton_}};
  auto r = client_->http.Post("/api/" + std::string(commande), entetes, std::string(corps), "application/json");
  return r && r->status == 200 ? r->body : std::string();
}

}  // namespace kemora::banc

namespace kemora::banc {

// The address is used as the path as it stands, without the /api/ prefix that appeler adds.
std::string ServeurServi::telecharger(std::string_view adresse) {
  const httplib::Headers entetes{{"X-Kemora-Jeton", jeton_}};
  auto r = client_->http.Post(std::string(adresse), entetes, std::string(), "text/plain");
  return r && r->status == 200 ? r->body : std::string();
}

}  // namespace kemora::banc
