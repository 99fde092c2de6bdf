#pragma once
// The application as the interface reaches it in a browser: kemora --serve on a data set's
// folder, and a command answered over HTTP (POST /api/<command> with the session token).
//   ServeurServi serveur(fichierJeu(Taille::L).parent_path());
//   const std::string corps = serveur.appeler("lots.page", "{}");
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kemora::banc {

class ServeurServi {
 public:
  // The executable is this build's kemora unless another is named (a reference run beside it).
  explicit ServeurServi(const std::filesystem::path& dossier, const std::string& executable = {});
  ~ServeurServi();
  ServeurServi(const ServeurServi&) = delete;
  ServeurServi& operator=(const ServeurServi&) = delete;
  // The answer's body; empty when the server refused or did not answer.
  std::string appeler(std::string_view commande, std::string_view corps);
  // A file the core prepared for download (POST <adresse> with the token); empty when refused.
  std::string telecharger(std::string_view adresse);
  // The server's process: its CPU time and memory are read from /proc.
  int pid() const { return pid_; }

 private:
  struct Client;
  int pid_ = -1;
  int sortie_ = -1;  // kept open: a server writing to a closed pipe would be stopped by SIGPIPE
  std::string jeton_;
  std::unique_ptr<Client> client_;
};

}  // namespace kemora::banc
