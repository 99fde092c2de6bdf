// --serve as a browser meets it: the real executable on a fresh data folder, real HTTP over
// loopback. What is refused is decided from the headers, before any body is read; the host's
// file commands do not exist there; SIGTERM and SIGINT leave every record in kemora.sqlite.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <csignal>
#include <regex>

#include "core/store/cles.hpp"
#include "core/store/horloge.hpp"
#include "core/store/store.hpp"
#include "core/store/support.hpp"
#include "host/serve.hpp"
#include "tests/support/hote_test.hpp"

// POSIX leaves it to the program to declare this variable; the launcher below copies the
// environment from it.
extern char** environ;

namespace kemora::test {
namespace {

namespace json = boost::json;

// These texts are compared byte for byte with the server's answers, so even the typographic
// apostrophes must match.
constexpr const char* texteJeton = "Accès refusé : jeton de session absent ou invalide.";
constexpr const char* texteOrigine = "Accès refusé : page d’origine non autorisée.";
constexpr const char* texteHote = "Accès refusé : adresse d’origine non autorisée.";
constexpr const char* texteTropGros = "Requête refusée : son contenu dépasse 128 Mo.";
constexpr const char* texteSansLongueur = "Requête refusée : la taille de son contenu doit être annoncée.";

// ---- The decision from the headers alone -------------------------------------------------

struct CasEntetes {
  // Becomes the end of the test's name, so it must be unique in the table and hold only characters
  // GoogleTest accepts there.
  const char* nom;
  EntetesRequete entetes;
  int statut;  // 0: the request may go on
  const char* texte;
};

class ControleEntetes : public ::testing::TestWithParam<CasEntetes> {};

TEST_P(ControleEntetes, DecideAvantLeCorps) {
  // The port and the token are the server's side of the comparison; bonJeton and ici below repeat
  // the same values and must change with them.
  const auto refus = controlerEntetes(GetParam().entetes, 8765, std::string(48, 'a'));
  if (GetParam().statut == 0) {
    // The message is evaluated only when the check fails, which is when refus holds a value to
    // read.
    EXPECT_FALSE(refus) << refus->texte;
  } else {
    // Has to stop the test here, since the two checks that follow read through refus.
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->statut, GetParam().statut);
    EXPECT_EQ(refus->texte, GetParam().texte);
  }
}

const std::string bonJeton(48, 'a');
const std::string ici = "127.0.0.1:8765";

// The table also fixes which refusal wins. A foreign origin is refused even with the right token,
// and a missing token is reported before the size is considered. A GET passes without a token
// while a PUT does not. The ceiling itself is allowed: tailleMaxCorps goes on, one byte more gives
// 413. A chunked body gets 411 even when a length of 10 is given as well.
INSTANTIATE_TEST_SUITE_P(
    Serve, ControleEntetes,
    ::testing::Values(
        CasEntetes{"pageSansJeton", {"GET", ici, std::nullopt, "", std::nullopt}, 0, ""},
        CasEntetes{"pageParLocalhost", {"GET", "localhost:8765", std::nullopt, "", std::nullopt}, 0, ""},
        CasEntetes{"scriptModuleDeNotreOrigine", {"GET", ici, "http://127.0.0.1:8765", "", std::nullopt}, 0, ""},
        CasEntetes{"hoteEtranger", {"GET", "exemple.org", std::nullopt, "", std::nullopt}, 403, texteHote},
        CasEntetes{"autrePort", {"GET", "127.0.0.1:9999", std::nullopt, "", std::nullopt}, 403, texteHote},
        CasEntetes{"commande", {"POST", ici, "http://localhost:8765", bonJeton, 2}, 0, ""},
        CasEntetes{"origineEtrangere", {"POST", ici, "http://exemple.org", bonJeton, 2}, 403, texteOrigine},
        CasEntetes{"origineNulle", {"POST", ici, "null", bonJeton, 2}, 403, texteOrigine},
        CasEntetes{"origineHttps", {"POST", ici, "https://127.0.0.1:8765", bonJeton, 2}, 403, texteOrigine},
        CasEntetes{"origineAutrePort", {"POST", ici, "http://127.0.0.1:1", bonJeton, 2}, 403, texteOrigine},
        CasEntetes{"centMoSansJeton", {"POST", ici, std::nullopt, "", 100'000'000}, 403, texteJeton},
        CasEntetes{"fauxJeton", {"POST", ici, std::nullopt, std::string(48, 'b'), 2}, 403, texteJeton},
        CasEntetes{"jetonTronque", {"POST", ici, std::nullopt, std::string(47, 'a'), 2}, 403, texteJeton},
        CasEntetes{"autreMethodeSansJeton", {"PUT", ici, std::nullopt, "", 2}, 403, texteJeton},
        CasEntetes{"sansLongueur", {"POST", ici, std::nullopt, bonJeton, std::nullopt}, 411, texteSansLongueur},
        CasEntetes{"fragmente", {"POST", ici, std::nullopt, bonJeton, 10, true}, 411, texteSansLongueur},
        CasEntetes{"auPlafond", {"POST", ici, std::nullopt, bonJeton, tailleMaxCorps}, 0, ""},
        CasEntetes{"auDelaDuPlafond", {"POST", ici, std::nullopt, bonJeton, tailleMaxCorps + 1}, 413, texteTropGros}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- The real executable -----------------------------------------------------------------

// build/kemora --serve --port 0 on a folder of its own, with HOME in that folder too.
class ServeurLance {
 public:
  // Returns once the server has printed its address, so a test can send its first command straight
  // away.
  explicit ServeurLance(const fs::path& racine) {
    fs::create_directories(racine / "maison" / "Downloads");
    fs::create_directories(racine / "maison" / "Documents");
    int tube[2];
    if (pipe(tube) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, where this constructor reads
    // the address line.
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    // Port 0 lets the system pick a free port, so runs side by side don't collide; the real number
    // is read from the output below.
    std::vector<std::string> args{KEMORA_EXECUTABLE, "--serve", "--port", "0", "--data-dir", (racine / "donnees").string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change or move until the spawn
    // is done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"HOME=" + (racine / "maison").string()};
    // The inherited HOME is left out so that the child sees just the one set above; the other
    // variables pass through unchanged.
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("HOME=")) env.emplace_back(*e);
    // Pointers are taken once env is complete, because growing the vector would move its strings
    // and leave them dangling.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // posix_spawn returns the error number instead of setting errno, so zero means success.
    const int e = posix_spawn(&pid_, KEMORA_EXECUTABLE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or read would never report the end of output
    // after the child has died.
    close(tube[1]);
    sortie_ = tube[0];
    if (e != 0) throw std::runtime_error("kemora ne démarre pas");

    // The first line gives the address and the token.
    std::string lu;
    const std::regex adresse(R"(http://127\.0\.0\.1:(\d+)/\?jeton=([0-9a-f]+))");
    std::smatch m;
    // One read may bring only part of the output, so the pieces are gathered in lu and searched
    // again after each one.
    while (!std::regex_search(lu, m, adresse)) {
      // The 30 seconds apply to each wait for more output, not to the whole start.
      pollfd p{sortie_, POLLIN, 0};
      if (poll(&p, 1, 30000) <= 0) throw std::runtime_error("kemora --serve ne dit pas son adresse : " + lu);
      char tampon[512];
      const ssize_t n = read(sortie_, tampon, sizeof tampon);
      if (n <= 0) throw std::runtime_error("kemora --serve s’est arrêté : " + lu);
      lu.append(tampon, static_cast<std::size_t>(n));
    }
    port = std::stoi(m[1].str());
    jeton = m[2].str();
  }

  // Sends the signal and waits for the end; answers the exit code (128 + signal when killed).
  int arreter(int signal) {
    kill(pid_, signal);
    int etat = 0;
    // An interrupted wait is taken up again, so that etat is filled in before it is read.
    while (waitpid(pid_, &etat, 0) < 0 && errno == EINTR) {
    }
    // Keeps the destructor from signalling a process that has already been reaped and whose number
    // the system may reuse.
    pid_ = 0;
    // A process ended by SIGKILL, signal 9, gives 137; one that handles the signal and exits
    // normally gives its own code.
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
  }

  ~ServeurLance() {
    // Reached when the test did not stop the server itself, including after a failed assertion.
    if (pid_ > 0) arreter(SIGKILL);
    // Kept open until the end: a server writing its last line into a closed pipe would die of it.
    close(sortie_);
  }

  // Each call builds a new client, so no connection is carried from one request to the next.
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(60, 0);
    return c;
  }

  // One command as the interface sends it.
  httplib::Result commande(const std::string& nom, const json::object& args, httplib::Headers entetes = {}) const {
    // The valid token is added to whatever headers the test passes, so a refusal seen through this
    // method has another cause than the token.
    entetes.emplace(enteteJeton, jeton);
    return client().Post(("/api/" + nom).c_str(), entetes, json::serialize(args), "application/json");
  }

  int port = 0;
  std::string jeton;

 private:
  pid_t pid_ = 0;
  int sortie_ = -1;
};

struct ReponseBrute {
  int statut = 0;  // 0: no answer
  std::string entetes;
  std::string corps;
  std::string ensuite;  // whatever came after the first answer before the server closed
};

// Sends exactly these bytes (headers only, or a body announced but never sent) and reads until the
// server closes the connection.
ReponseBrute echanger(int port, const std::string& octets) {
  ReponseBrute r;
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Bounds each recv to 60 seconds: a server that neither answers nor closes ends the loop instead
  // of hanging the test.
  timeval attente{60, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &attente, sizeof attente);
  // If connecting or sending fails, the answer keeps statut 0, which the tests' status checks then
  // report.
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || send(s, octets.data(), octets.size(), 0) < 0) {
    close(s);
    return r;
  }
  std::string lu;
  char tampon[4096];
  // Reads past the first answer on purpose, until the server closes; that is how a second answer
  // would be noticed.
  for (ssize_t n; (n = recv(s, tampon, sizeof tampon, 0)) > 0;) lu.append(tampon, static_cast<std::size_t>(n));
  close(s);
  const std::size_t finEntetes = lu.find("\r\n\r\n");
  if (finEntetes == std::string::npos || !lu.starts_with("HTTP/1.1 ")) return r;
  // In "HTTP/1.1 403 ..." the nine characters before the code are skipped and the next three are
  // read.
  r.statut = std::stoi(lu.substr(9, 3));
  r.entetes = lu.substr(0, finEntetes);
  std::smatch m;
  // Without a Content-Length the length counts as 0: corps stays empty and everything after the
  // headers goes to ensuite.
  const std::size_t longueur =
      std::regex_search(r.entetes, m, std::regex(R"(Content-Length: (\d+))", std::regex::icase)) ? std::stoul(m[1]) : 0;
  r.corps = lu.substr(finEntetes + 4, longueur);
  // With headers ending at 100 and a length of 50, the body starts at 104 and the rest at 154. The
  // min keeps a body shorter than announced from making substr throw.
  r.ensuite = lu.substr(std::min(lu.size(), finEntetes + 4 + longueur));
  return r;
}

std::string erreurDe(const std::string& corps) { return json::value_to<std::string>(json::parse(corps).at("erreur")); }

class ServeReel : public ::testing::Test {
 protected:
  // Each line in autres must carry its own \r\n; the last one added here is the empty line that
  // closes the headers.
  std::string tete(const std::string& ligne, const std::string& autres) const {
    return ligne + "\r\nHost: 127.0.0.1:" + std::to_string(serveur.port) + "\r\n" + autres + "\r\n";
  }
  // The server still answers a plain command after a refusal.
  void repondEncore() const {
    // A fresh connection with a valid token, so the status tells whether the server as a whole is
    // still working.
    auto r = serveur.commande("cadre.etat", {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
  }

  // Must stay declared before serveur, which is built from its path; destruction runs in reverse,
  // so the server is stopped before the folder object goes.
  DossierTemporaire racine;
  ServeurLance serveur{racine.chemin()};
};

TEST_F(ServeReel, CentMoAnnoncesSansJetonRefusesSansAttendreLeCorps) {
  // Only the headers are sent: a server waiting for the body would never answer 403.
  const ReponseBrute r = echanger(serveur.port, tete("POST /api/cadre.etat HTTP/1.1", "Content-Length: 104857600\r\n"));
  EXPECT_EQ(r.statut, 403);
  EXPECT_EQ(erreurDe(r.corps), texteJeton);
  EXPECT_NE(r.entetes.find("Connection: close"), std::string::npos) << r.entetes;
  repondEncore();
}

TEST_F(ServeReel, LeCorpsNonLuDUneRequeteRefuseeNEstPasLuCommeUneAutre) {
  // The refused request's body holds a second request: the connection ends after the refusal.
  const std::string cachee = tete("GET / HTTP/1.1", "");
  const ReponseBrute r = echanger(
      serveur.port, tete("POST /api/cadre.etat HTTP/1.1", "Content-Length: " + std::to_string(cachee.size()) + "\r\n") + cachee);
  EXPECT_EQ(r.statut, 403);
  EXPECT_EQ(r.ensuite, "");
}

TEST_F(ServeReel, CorpsAuDelaDuPlafondOuSansTailleRefuse) {
  const std::string jeton = "X-Kemora-Jeton: " + serveur.jeton + "\r\n";
  // The token is valid and the length is one byte over the ceiling, so size alone decides; no body
  // follows.
  const ReponseBrute gros = echanger(
      serveur.port, tete("POST /api/sauvegarde.restaurer HTTP/1.1", jeton + "Content-Length: " + std::to_string(tailleMaxCorps + 1) + "\r\n"));
  EXPECT_EQ(gros.statut, 413);
  EXPECT_EQ(erreurDe(gros.corps), texteTropGros);

  const ReponseBrute fragmente =
      echanger(serveur.port, tete("POST /api/cadre.etat HTTP/1.1", jeton + "Transfer-Encoding: chunked\r\n") + "2\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(fragmente.statut, 411);
  EXPECT_EQ(erreurDe(fragmente.corps), texteSansLongueur);
  repondEncore();
}

TEST_F(ServeReel, OrigineEtrangereRefuseeLaNotreAcceptee) {
  auto etrangere = serveur.commande("pisciculteurs.enregistrer", {{"fiche", {{"prenom", "Awa"}, {"nom", "Issa"}}}},
                                    {{"Origin", "http://exemple.org"}});
  ASSERT_TRUE(etrangere);
  EXPECT_EQ(etrangere->status, 403);
  EXPECT_EQ(erreurDe(etrangere->body), texteOrigine);
  // The origin counts for the page too, although fetching it takes no token.
  auto page = serveur.client().Get("/", {{"Origin", "http://exemple.org"}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 403);

  // The accepted origin has to be built at run time, because the port is known only once the
  // server has started.
  auto notre = serveur.commande("cadre.etat", {}, {{"Origin", "http://127.0.0.1:" + std::to_string(serveur.port)}});
  ASSERT_TRUE(notre);
  EXPECT_EQ(notre->status, 200);
}

TEST_F(ServeReel, LesCommandesDeFichiersDeLHoteNExistentPas) {
  const std::vector<std::pair<const char*, json::object>> commandes{
      {"save_backup", {{"contenu", R"({"format":"kemora-sauvegarde"})"}, {"horodatage", "2025"}, {"motif", "manuelle"}}},
      {"open_backup_folder", {}},
      {"save_report_csv", {{"filename", "lots-pisciculture.csv"}, {"content", "a;b"}}},
      {"save_report_pdf", {{"filename", "lots-pisciculture.pdf"}, {"contentB64", "JVBERi0="}}},
      {"open_report_document", {{"html", "<!doctype html><p>x</p>"}}},
      {"open_commercial_document", {{"html", "<!doctype html><p>x</p>"}, {"reference", "VTE-0001"}, {"kind", "Facture"}}},
  };
  // The token is valid, so each command gets as far as the lookup of its name and must fail there.
  for (const auto& [nom, args] : commandes) {
    auto r = serveur.commande(nom, args);
    ASSERT_TRUE(r) << nom;
    EXPECT_EQ(r->status, 400) << nom;
    EXPECT_EQ(erreurDe(r->body), std::string("Commande inconnue : ") + nom);
  }
  // The refusals must also have left no file behind in either folder of the child's HOME.
  EXPECT_TRUE(nomsDans(racine.chemin() / "maison" / "Downloads").empty());
  EXPECT_EQ(nomsDans(racine.chemin() / "maison" / "Documents"), std::vector<std::string>{});
}

// A backup is a file download, never text inside the command's JSON; the file leaves the server
// once sent; sent back in pieces it restores, and the window's path stays as it is.
TEST_F(ServeReel, SauvegardeTelechargeeEnFichierPuisRestaureeParMorceaux) {
  auto r = serveur.commande("pisciculteurs.enregistrer", {{"fiche", {{"prenom", "Awa"}, {"nom", "Issa"}}}});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  auto s = serveur.commande("sauvegarde.enregistrer", {});
  ASSERT_TRUE(s);
  ASSERT_EQ(s->status, 200) << s->body;
  const json::value reponse = json::parse(s->body);
  const json::object& t = reponse.at("telechargement").as_object();
  EXPECT_FALSE(t.contains("contenu")) << "le document ne voyage pas dans le JSON";
  const std::string adresse = json::value_to<std::string>(t.at("adresse"));
  const std::string nom = json::value_to<std::string>(t.at("nom"));
  EXPECT_EQ(adresse, "/telechargement/" + nom);

  // The refusal must not use up the file: the same address still has to deliver it in the request
  // that follows.
  EXPECT_EQ(serveur.client().Post(adresse.c_str(), "", "text/plain")->status, 403) << "sans jeton";
  httplib::Headers entetes{{enteteJeton, serveur.jeton}};
  auto fichier = serveur.client().Post(adresse.c_str(), entetes, "", "text/plain");
  ASSERT_TRUE(fichier);
  ASSERT_EQ(fichier->status, 200);
  EXPECT_EQ(fichier->get_header_value("Content-Disposition"), "attachment; filename=\"" + nom + "\"");
  const std::string document = fichier->body;
  EXPECT_TRUE(document.starts_with(R"({"format":"kemora-sauvegarde")"));
  EXPECT_NE(document.find("Awa"), std::string::npos);
  EXPECT_EQ(serveur.client().Post(adresse.c_str(), entetes, "", "text/plain")->status, 404) << "envoyé une fois, retiré";

  // Added after the backup was taken, so a true restore has to make this record disappear again.
  serveur.commande("pisciculteurs.enregistrer", {{"fiche", {{"prenom", "Moussa"}, {"nom", "Ali"}}}});
  const std::size_t moitie = document.size() / 2;
  // Order matters: the first half goes with debut true, the second with false. A document of 1001
  // bytes is cut into 500 and 501.
  for (const auto& [morceau, debut] : {std::pair{document.substr(0, moitie), true}, std::pair{document.substr(moitie), false}}) {
    auto m = serveur.commande("sauvegarde.recevoir", {{"morceau", morceau}, {"debut", debut}});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->status, 200) << m->body;
  }
  // Neither this command nor the restore gets the document again; both work from the pieces
  // received just before.
  auto v = serveur.commande("sauvegarde.verifier", {});
  ASSERT_EQ(v->status, 200) << v->body;
  // One record, Awa, since the backup was taken before Moussa was added.
  EXPECT_TRUE(json::value_to<std::string>(json::parse(v->body).at("contenu")).starts_with("Contenu : 1 enregistrement(s) dans "))
      << v->body;
  auto fait = serveur.commande("sauvegarde.restaurer", {});
  ASSERT_EQ(fait->status, 200) << fait->body;
  auto p = serveur.commande("pisciculteurs.page", {});
  ASSERT_EQ(p->status, 200);
  EXPECT_NE(p->body.find("Awa"), std::string::npos);
  EXPECT_EQ(p->body.find("Moussa"), std::string::npos) << "restauré tel que sauvegardé";
}

// ---- Stopping ----------------------------------------------------------------------------

class ArretParSignal : public ServeReel, public ::testing::WithParamInterface<int> {};

TEST_P(ArretParSignal, LeFichierSeulGardeChaqueEnregistrement) {
  constexpr int pisciculteurs = 30;
  std::string premier;
  for (int i = 0; i < pisciculteurs; ++i) {
    auto r = serveur.commande("pisciculteurs.enregistrer",
                              {{"fiche", {{"prenom", "Awa " + std::to_string(i)}, {"nom", "Issa"}}}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    // The first identifier is kept because the farm below has to refer to an existing
    // pisciculteur.
    if (premier.empty()) premier = json::value_to<std::string>(json::parse(r->body).at("id"));
  }
  auto ferme = serveur.commande("fermes.enregistrer", {{"fiche", {{"nom", "Ferme de Say"}, {"pisciculteurId", premier}}}});
  ASSERT_TRUE(ferme);
  ASSERT_EQ(ferme->status, 200) << ferme->body;

  // Zero shows that the server caught the signal and ended by itself; killed by SIGTERM it would
  // give 143. The call also waits for the end, so nothing is still writing when the file is
  // copied.
  EXPECT_EQ(serveur.arreter(GetParam()), 0);

  // What a user copies to a USB key: the one file, without its -wal or -shm companions.
  DossierTemporaire copie;
  // Records left in the -wal file would be missing from this copy, and the counts below would fall
  // short.
  fs::copy_file(racine.chemin() / "donnees" / "kemora.sqlite", copie.chemin() / "kemora.sqlite");
  HorlogeFixe horloge(0);
  Store store(std::make_unique<SupportSqlite>(copie.chemin() / "kemora.sqlite"), horloge);
  // All 30 must be there, including those saved just before the signal.
  EXPECT_EQ(store.lireTable(cle("pisciculteurs"))->size(), static_cast<std::size_t>(pisciculteurs));
  EXPECT_EQ(store.lireTable(cle("fermes"))->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Serve, ArretParSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

}  // namespace
}  // namespace kemora::test
