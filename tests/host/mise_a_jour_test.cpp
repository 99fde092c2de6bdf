// The update service against a local HTTPS double: manifests, offers, download events, signature,
// installation into a temporary install folder, restart.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <fstream>

#include "core/store/refus.hpp"
#include "host/mise_a_jour/archive.hpp"
#include "host/mise_a_jour/extension.hpp"
#include "host/mise_a_jour/minisign.hpp"
#include "host/mise_a_jour/service.hpp"
#include "host/mise_a_jour/version.hpp"
#include "tests/support/double_https.hpp"
#include "tests/support/hote_test.hpp"
#include "tests/support/minisign_essai.hpp"

namespace kemora::test {
namespace {

namespace json = boost::json;
using maj::Evenement;

// Stands in for the real restart: it notes what would be started and starts nothing. The call is
// noted before the refusal is thrown, so a failed attempt is counted in appels too.
class RelanceEssai final : public maj::Relance {
 public:
  void relancer(const fs::path& executable, const std::vector<std::string>& arguments) override {
    appels.push_back({executable, arguments});
    if (echec) throw Refus("programme introuvable");
  }
  std::vector<std::pair<fs::path, std::vector<std::string>>> appels;
  bool echec = false;
};

// The only platform listed is linux-x86_64, the one configuration() asks for. An empty or invented
// signature is written as given, which lets a test choose where the update must stop.
std::string manifeste(const std::string& version, const std::string& adresse, const std::string& signature,
                      const std::string& notes = "Corrections et nouvelles alertes") {
  return boost::json::serialize(json::object{
      {"version", version},
      {"notes", notes},
      {"pub_date", "2026-12-01T10:00:00Z"},
      {"platforms", json::object{{"linux-x86_64", json::object{{"url", adresse}, {"signature", signature}}}}}});
}

// Every file of a folder with its content, to see that nothing changed.
std::map<std::string, std::string> contenuDe(const fs::path& dossier) {
  // Keys are paths relative to the folder, so the installed folder and the previous version kept
  // elsewhere compare equal when their trees match. Folders are entered as "(dossier)", which
  // makes an added or lost empty folder visible.
  std::map<std::string, std::string> c;
  for (const auto& e : fs::recursive_directory_iterator(dossier))
    c[fs::relative(e.path(), dossier).string()] = e.is_regular_file() ? lireFichier(e.path()) : "(dossier)";
  return c;
}

// Members are initialised in declaration order: racine must stay first because installation and
// the server's TLS folder are built from its path. The constructor's body then writes version
// 1.0.4 and keeps its image in avant, the reference for the tests where nothing may change.
class MiseAJour : public ::testing::Test {
 protected:
  MiseAJour() {
    ecrireFichier(installation / "kemora", "#!/bin/sh\necho ancienne\n");
    ecrireFichier(installation / "kemora.installation", "1.0.4\n");
    ecrireFichier(installation / "lib" / "donnees.txt", "ancienne bibliothèque");
    avant = contenuDe(installation);
  }

  // A package of the given version, as the maker's build would publish it.
  std::string paquet(const std::string& version, const std::string& programme = "#!/bin/sh\necho nouvelle\n") {
    const fs::path source = racine.chemin() / ("source-" + version);
    // The folder is named after the version alone, so a second package of the same version would
    // otherwise inherit files from the first.
    fs::remove_all(source);
    ecrireFichier(source / "kemora", programme);
    // tar records the permissions, and the installation test later expects the program to be
    // executable.
    fs::permissions(source / "kemora", fs::perms::owner_all);
    ecrireFichier(source / "kemora.installation", version + "\n");
    ecrireFichier(source / "lib" / "donnees.txt", "nouvelle bibliothèque");
    const fs::path archive = racine.chemin() / ("paquet-" + version + ".tar.gz");
    // Archiving "." from inside the source puts kemora and its mark at the root of the archive,
    // with no enclosing folder. The quotes keep the paths whole for the shell.
    const std::string commande = "tar -czf '" + archive.string() + "' -C '" + source.string() + "' .";
    EXPECT_EQ(std::system(commande.c_str()), 0);
    return lireFichier(archive);
  }

  // The running version is set to 1.0.4, like the mark written by the constructor, so 1.0.5 counts
  // as newer. The server's own certificate serves as the authority, without which the double would
  // be refused.
  maj::ConfigurationMiseAJour configuration(std::vector<std::string> adresses) {
    maj::ConfigurationMiseAJour c;
    c.adresses = std::move(adresses);
    c.clePublique = cle.texteClePublique();
    c.versionCourante = "1.0.4";
    c.plateforme = "linux-x86_64";
    c.dossierInstallation = installation;
    c.argumentsRelance = {"--data-dir", "/tmp/donnees essai"};
    c.reseau.autorite = serveur.certificat();
    c.reseau.delaiConnexionS = 5;
    return c;
  }

  // Publishes a manifest of `version` and its package, signed with `signataire`.
  void publier(const std::string& version, const CleEssai& signataire, ReponseDouble reponsePaquet = {}) {
    // The signature is made on the complete package, whatever the response does with it. The
    // caller's response keeps its other settings and only its body is replaced: a truncated
    // download therefore still comes with a good signature.
    const std::string octets = paquet(version);
    reponsePaquet.corps = octets;
    serveur.repondre("/paquet.tar.gz", reponsePaquet);
    serveur.repondre("/latest.json", {200, manifeste(version, serveur.adresse("/paquet.tar.gz"), signataire.signature(octets))});
  }

  // Returns the refusal's text so that a table of cases can compare it. When there is no offer,
  // the distinct text "(aucune offre)" makes the comparison fail readably. Only the installation
  // is covered by erreur: an exception from the check itself goes up to the test.
  std::string installerRefus(maj::ServiceMiseAJour& service) {
    const auto offre = service.verifier();
    if (!offre) return "(aucune offre)";
    return erreur([&] { service.installer(*offre, [](const Evenement&) {}); });
  }

  // A refusal must leave three things: the installed tree identical to avant, no work folder, and
  // no copy of a previous version.
  void rienNAChange() {
    EXPECT_EQ(contenuDe(installation), avant);
    EXPECT_FALSE(fs::exists(maj::dossierTravail(installation)));
    EXPECT_FALSE(fs::exists(maj::dossierPrecedent(installation)));
  }

  DossierTemporaire racine;
  fs::path installation = racine.chemin() / "applications" / "kemora";
  std::map<std::string, std::string> avant;
  DoubleHttps serveur{racine.chemin() / "tls"};
  CleEssai cle;
  RelanceEssai relance;
};

TEST_F(MiseAJour, UneVersionEgaleOuPlusAncienneNEstJamaisProposee) {
  // 1.0.4-rc.1 comes before 1.0.4 in semantic versioning. The last value, with its leading v, must
  // give no offer without raising an error, since an exception here would fail the test.
  for (const std::string version : {"1.0.4", "1.0.3", "0.9.12", "1.0.4-rc.1", "v1.0.4"}) {
    serveur.repondre("/latest.json", {200, manifeste(version, serveur.adresse("/p"), "sig")});
    maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
    EXPECT_EQ(service.verifier().has_value(), false) << version;
  }
}

TEST_F(MiseAJour, UneVersionPlusRecenteEstProposeeAvecSesNotes) {
  // "sig" is no real signature: the offer is made from the manifest alone, and the signature
  // matters only when installing.
  serveur.repondre("/latest.json", {200, manifeste("1.0.5", serveur.adresse("/p"), "sig", "Nouvelle page Météo")});
  maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
  maj::ExtensionMiseAJour extension(service, [] {});
  const Reponse r = extension.executer("update_check", "{}", [](const std::string&) {});
  ASSERT_TRUE(r.ok) << r.texte;
  const json::object offre = json::parse(r.texte).as_object();
  EXPECT_EQ(offre.at("version").as_string(), "1.0.5");
  EXPECT_EQ(offre.at("notes").as_string(), "Nouvelle page Météo");
}

TEST_F(MiseAJour, LesAdressesSontEssayeesDansLOrdre) {
  // The first address is never published, the second answers 200 with broken JSON, and the third
  // is valid. Neither kind of failure may stop the search, so the offer must carry the third one's
  // 1.1.0.
  serveur.repondre("/cassee.json", {200, "{pas du json"});
  serveur.repondre("/latest.json", {200, manifeste("1.1.0", serveur.adresse("/p"), "sig")});
  maj::ServiceMiseAJour service(configuration({serveur.adresse("/absente.json"), serveur.adresse("/cassee.json"),
                                               serveur.adresse("/latest.json")}),
                                relance);
  const auto offre = service.verifier();
  ASSERT_TRUE(offre);
  EXPECT_EQ(offre->version, "1.1.0");
}

TEST_F(MiseAJour, SansManifesteValideLaVerificationEchoueEnFrancaisAvecLaDerniereRaison) {
  // This manifest is well-formed JSON, so its refusal comes from the version and not from parsing.
  serveur.repondre("/cassee.json", {200, "{\"version\": \"pas une version\"}"});
  serveur.repondre("/latest.json", {200, manifeste("1.0.5", serveur.adresse("/p"), "sig")});
  // This second server works but its certificate is issued for ailleurs.example, which is not the
  // host its address uses.
  DoubleHttps ailleurs(racine.chemin() / "tls-ailleurs", "DNS:ailleurs.example");
  ailleurs.repondre("/latest.json", {200, manifeste("1.0.5", ailleurs.adresse("/p"), "sig")});
  // Dropping the five characters of "https" and putting "http" in front gives the same host, port
  // and path under the plain scheme.
  const std::string http = "http" + serveur.adresse("/latest.json").substr(5);
  struct Cas {
    const char* nom;
    std::vector<std::string> adresses;
    std::string attendu;
    bool autoriteEssai = true;
  };
  // The parenthesis opened here is closed by each case after its own reason. With several
  // addresses the reason is that of the last one tried: in the first case the 404 gives way to the
  // manifest without a version.
  const std::string aucun = "aucun serveur de mise à jour n’a donné de réponse valide (";
  const std::vector<Cas> cas = {
      {"404 puis manifeste sans version", {serveur.adresse("/absente.json"), serveur.adresse("/cassee.json")},
       aucun + "manifeste sans version valide)"},
      {"404 seul", {serveur.adresse("/absente.json")}, aucun + "le serveur a répondu 404)"},
      {"adresse HTTP", {http}, aucun + "adresse refusée : seules les adresses HTTPS sont acceptées)"},
      {"certificat d’une autre autorité", {serveur.adresse("/latest.json")}, aucun + "certificat du serveur refusé)", false},
      {"certificat d’un autre nom", {ailleurs.adresse("/latest.json")}, aucun + "certificat du serveur refusé)"},
      {"aucun serveur à l’écoute", {"https://127.0.0.1:1/latest.json"}, aucun + "connexion au serveur impossible)"},
      {"aucune adresse configurée", {}, "cette copie n’est reliée à aucun canal de mise à jour"},
  };
  for (const Cas& c : cas) {
    auto conf = configuration(c.adresses);
    // Without the double's authority its certificate can no longer be recognised, although the
    // address and the manifest are good.
    if (!c.autoriteEssai) conf.reseau.autorite.reset();
    // Here the other server's authority is trusted, so the wrong name is the only ground left for
    // refusing it. Building a std::string makes the comparison one of text and not of pointers.
    if (c.nom == std::string("certificat d’un autre nom")) conf.reseau.autorite = ailleurs.certificat();
    maj::ServiceMiseAJour service(conf, relance);
    EXPECT_EQ(erreur([&] { service.verifier(); }), c.attendu) << c.nom;
  }
  EXPECT_EQ(ailleurs.requetes(), 0);  // the handshake failed: no request was ever sent
}

// The installation mark of the running copy gives its version and, when it names one, its
// channel (addresses, key, the authority of its servers), in place of the build's, which has none.
TEST_F(MiseAJour, LaMarqueDeLInstallationDonneLaVersionEtLeCanal) {
  // The certificate is copied into the installed folder because the mark may only name a file
  // there: "../autorite.pem" is among the refused cases.
  ecrireFichier(installation / "autorite.pem", lireFichier(serveur.certificat()));
  const std::string cleLigne = "cle=" + cle.texteClePublique();
  const std::string adresse = "adresse=" + serveur.adresse("/latest.json");
  struct Cas {
    const char* nom;
    std::string marque;  // none: no mark at all
    std::string version;
    bool relie;
    std::string raison;
  };
  // Reasons about the channel start with the mark's file name. A mark with no channel, or with an
  // unreadable version, is not an error: its reason stays empty.
  const std::string illisible = "kemora.installation : ";
  const std::vector<Cas> cas = {
      {"sans marque", "", "1.0.4", false, ""},
      {"version seule : le canal de la construction", "1.0.7\n", "1.0.7", false, ""},
      {"version illisible", "pas une version\n", "1.0.4", false, ""},
      {"canal complet", "1.0.4\n# Canal\n\n" + adresse + "\n" + cleLigne + "\nautorite=autorite.pem\n", "1.0.4", true, ""},
      {"adresse HTTP", "1.0.4\nadresse=http://127.0.0.1:1/m.json\n" + cleLigne + "\n", "1.0.4", false,
       illisible + "adresse « http://127.0.0.1:1/m.json » refusée : seules les adresses HTTPS sont acceptées"},
      {"adresse sans clé", "1.0.4\n" + adresse + "\n", "1.0.4", false,
       illisible + "canal incomplet : une adresse et une clé sont nécessaires"},
      {"clé illisible", "1.0.4\n" + adresse + "\ncle=RWQ=\n", "1.0.4", false, illisible + "clé publique de mise à jour illisible"},
      {"autorité hors du dossier", "1.0.4\n" + adresse + "\n" + cleLigne + "\nautorite=../autorite.pem\n", "1.0.4", false,
       illisible + "autorité « ../autorite.pem » refusée : un fichier du dossier installé est attendu"},
      {"autorité absente", "1.0.4\n" + adresse + "\n" + cleLigne + "\nautorite=absente.pem\n", "1.0.4", false,
       illisible + "autorité « absente.pem » introuvable"},
      {"ligne inconnue", "1.0.4\n" + cleLigne + "\nadresses=https://a.example/m.json\n", "1.0.4", false,
       illisible + "ligne « adresses=https://a.example/m.json » inconnue"},
  };
  serveur.repondre("/latest.json", {200, manifeste("1.0.5", serveur.adresse("/p"), "sig")});
  for (const Cas& c : cas) {
    // Removed before each case so that "sans marque" really runs without a mark and no case
    // inherits the previous one's.
    fs::remove(installation / "kemora.installation");
    if (!c.marque.empty()) ecrireFichier(installation / "kemora.installation", c.marque);
    const auto conf = maj::configurationDeLaCopie(installation, {});
    // Without a readable version the build's 1.0.4 is expected. The case at 1.0.7 shows that the
    // mark wins when it can be read, even without a channel of its own.
    EXPECT_EQ(conf.versionCourante, c.version) << c.nom;
    EXPECT_EQ(conf.relie(), c.relie) << c.nom;
    EXPECT_EQ(conf.canalIllisible, c.raison) << c.nom;
    maj::ServiceMiseAJour service(conf, relance);
    maj::ExtensionMiseAJour extension(service, [] {});
    const Reponse canal = extension.executer("update_channel", "{}", [](const std::string&) {});
    ASSERT_TRUE(canal.ok) << c.nom;
    // The channel command succeeds even for a copy that is not linked: the state and its reason
    // are data for the page, while the refusal comes from update_check below.
    EXPECT_EQ(json::parse(canal.texte), (json::object{{"relie", c.relie}, {"raison", c.raison}})) << c.nom;
    // Linked: the check reaches the mark's server, trusted through the mark's authority alone.
    // Not linked: it is refused before any request, with the mark's reason when there is one.
    const Reponse r = extension.executer("update_check", "{}", [](const std::string&) {});
    if (c.relie) {
      ASSERT_TRUE(r.ok) << r.texte;
      EXPECT_EQ(json::parse(r.texte).at("version"), "1.0.5");
    } else {
      EXPECT_FALSE(r.ok) << c.nom;
      EXPECT_EQ(r.texte, c.raison.empty() ? "cette copie n’est reliée à aucun canal de mise à jour" : c.raison) << c.nom;
    }
  }
  // Of the ten cases only "canal complet" is linked, and its check makes one request. A higher
  // total would mean that an unlinked copy, or update_channel, had contacted the server.
  EXPECT_EQ(serveur.requetes(), 1);
}

TEST_F(MiseAJour, UnBonPaquetEstInstalleEtLaNouvelleVersionRelancee) {
  publier("1.0.5", cle);
  maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
  bool ferme = false;
  maj::ExtensionMiseAJour extension(service, [&] { ferme = true; });
  // The check must come first: the extension installs only a version it has itself offered.
  ASSERT_TRUE(extension.executer("update_check", "{}", [](const std::string&) {}).ok);
  std::vector<json::object> evenements;
  const Reponse r = extension.executer("update_download_and_install", R"({"version":"1.0.5"})",
                                       [&](const std::string& e) { evenements.push_back(json::parse(e).as_object()); });
  ASSERT_TRUE(r.ok) << r.texte;
  // The least possible sequence is Started, one Progress and Finished. The number of Progress
  // events depends on how the bytes arrive, so only a lower bound is set.
  ASSERT_GE(evenements.size(), 3u);
  EXPECT_EQ(evenements.front().at("evenement").as_string(), "Started");
  // The announced length must be that of the archive publier left on the disk under this version's
  // name.
  EXPECT_EQ(evenements.front().at("contentLength").as_int64(), static_cast<std::int64_t>(lireFichier(racine.chemin() / "paquet-1.0.5.tar.gz").size()));
  EXPECT_EQ(evenements.back().at("evenement").as_string(), "Finished");
  EXPECT_EQ(evenements.back().at("pourcentage").as_int64(), 100);
  // By the last piece everything has been received, yet the percentage is held at 99: 100 is kept
  // for Finished.
  EXPECT_EQ(evenements[evenements.size() - 2].at("pourcentage").as_int64(), 99);
  std::int64_t recu = 0;
  for (const auto& e : evenements)
    if (e.at("evenement").as_string() == "Progress") recu += e.at("chunkLength").as_int64();
  // The pieces must add up to the announced length, which shows that none was left out or reported
  // twice.
  EXPECT_EQ(recu, evenements.front().at("contentLength").as_int64());

  EXPECT_EQ(lireFichier(installation / "kemora"), "#!/bin/sh\necho nouvelle\n");
  EXPECT_EQ(lireFichier(installation / "lib" / "donnees.txt"), "nouvelle bibliothèque");
  EXPECT_EQ(maj::versionInstallee(installation), "1.0.5");
  // A program copied without its execute permission would pass the content checks above but could
  // not be started.
  EXPECT_TRUE((fs::status(installation / "kemora").permissions() & fs::perms::owner_exec) != fs::perms::none);
  // The previous version waits beside until the new one has started.
  EXPECT_EQ(contenuDe(maj::dossierPrecedent(installation)), avant);
  EXPECT_FALSE(fs::exists(maj::dossierTravail(installation)));

  ASSERT_TRUE(extension.executer("restart", "{}", [](const std::string&) {}).ok);
  ASSERT_EQ(relance.appels.size(), 1u);
  // The path is the same as before the update, since the new version has taken the place of the
  // old one in the same folder.
  EXPECT_EQ(relance.appels[0].first, installation / "kemora");
  // The second option contains a space and must remain a single argument.
  EXPECT_EQ(relance.appels[0].second, (std::vector<std::string>{"--data-dir", "/tmp/donnees essai"}));
  // Starting the new program is not enough: the restart must also call the callback by which the
  // running application closes.
  EXPECT_TRUE(ferme);

  // The new version, once started, removes the previous one.
  maj::nettoyerVersionPrecedente(installation);
  EXPECT_FALSE(fs::exists(maj::dossierPrecedent(installation)));
  EXPECT_EQ(maj::versionInstallee(installation), "1.0.5");
}

TEST_F(MiseAJour, UneLongueurInconnueResteA0PourCentJusquALaFin) {
  // The last value leaves the length out of the response. The empty body is only a placeholder,
  // which publier replaces with the package.
  publier("1.0.5", cle, {200, "", false, std::nullopt});
  maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
  maj::ExtensionMiseAJour extension(service, [] {});
  ASSERT_TRUE(extension.executer("update_check", "{}", [](const std::string&) {}).ok);
  std::vector<json::object> evenements;
  const Reponse r = extension.executer("update_download_and_install", R"({"version":"1.0.5"})",
                                       [&](const std::string& e) { evenements.push_back(json::parse(e).as_object()); });
  ASSERT_TRUE(r.ok) << r.texte;
  ASSERT_GE(evenements.size(), 3u);
  EXPECT_TRUE(evenements.front().at("contentLength").is_null());
  // With no total there is nothing to divide by, so the percentage waits at 0. The bound i + 1
  // leaves out the last event, checked separately below.
  for (std::size_t i = 0; i + 1 < evenements.size(); ++i) EXPECT_EQ(evenements[i].at("pourcentage").as_int64(), 0) << i;
  EXPECT_EQ(evenements.back().at("evenement").as_string(), "Finished");
  EXPECT_EQ(evenements.back().at("pourcentage").as_int64(), 100);
}

// Pieces accumulate against the 1000 announced at the start: 4 gives 0.4 %, 4 + 501 = 505 gives
// 50.5 %, and 505 + 495 = 1000 would give 100 % but is held at 99 until the end event.
TEST(Pourcentage, SuitLesMorceauxSansAtteindre100AvantLaFin) {
  maj::Pourcentage p;
  EXPECT_EQ(p.recevoir({Evenement::Debut, 1000, 0}), 0);
  EXPECT_EQ(p.recevoir({Evenement::Progression, std::nullopt, 4}), 0);    // 0.4 % rounds to 0
  EXPECT_EQ(p.recevoir({Evenement::Progression, std::nullopt, 501}), 51);  // 50.5 % rounds up
  EXPECT_EQ(p.recevoir({Evenement::Progression, std::nullopt, 495}), 99);  // everything received, not finished
  EXPECT_EQ(p.recevoir({Evenement::Fin, std::nullopt, 0}), 100);
}

// The cases share one server and one installed folder. Each prepares its own manifest, and
// rienNAChange after each one shows that the next starts from an untouched 1.0.4.
TEST_F(MiseAJour, UnPaquetRefuseLaisseLaVersionInstallee) {
  CleEssai autre;
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
    std::string attendu;
  };
  const std::vector<Cas> cas = {
      {"signé d’une autre clé", [&] { publier("1.0.5", autre); }, "signature de la mise à jour invalide : rien n’a été installé"},
      {"téléchargement tronqué", [&] { publier("1.0.5", cle, {200, "", true, 100}); },
       "téléchargement de la mise à jour : téléchargement interrompu"},
      {"signature absente",
       [&] {
         // The package itself is good and downloadable, so the empty signature in the manifest is
         // the only thing wrong.
         serveur.repondre("/paquet.tar.gz", {200, paquet("1.0.5")});
         serveur.repondre("/latest.json", {200, manifeste("1.0.5", serveur.adresse("/paquet.tar.gz"), "")});
       },
       "paquet sans signature : rien n’a été installé"},
      {"paquet en HTTP",
       [&] {
         // The signature is right for these bytes: the refusal must come from the package's
         // address, even though the manifest arrived over HTTPS.
         const std::string octets = paquet("1.0.5");
         serveur.repondre("/latest.json", {200, manifeste("1.0.5", "http" + serveur.adresse("/paquet.tar.gz").substr(5), cle.signature(octets))});
       },
       "adresse du paquet refusée : seules les adresses HTTPS sont acceptées"},
      {"ancienne version signée sous un nouveau numéro",
       [&] {
         // The signature covers the package's bytes, not the number written in the manifest, so it
         // is valid here. Only the version carried inside the package, 1.0.3 against the 1.0.5
         // offered, reveals the mismatch.
         const std::string octets = paquet("1.0.3");
         serveur.repondre("/paquet.tar.gz", {200, octets});
         serveur.repondre("/latest.json", {200, manifeste("1.0.5", serveur.adresse("/paquet.tar.gz"), cle.signature(octets))});
       },
       "installation : le paquet ne contient pas la version 1.0.5"},
      {"paquet absent du serveur",
       [&] {
         // A real signature, though of other content, keeps this case apart from the one without a
         // signature: the reason expected is the download's.
         serveur.repondre("/paquet.tar.gz", {404, "introuvable"});
         serveur.repondre("/latest.json", {200, manifeste("1.0.5", serveur.adresse("/paquet.tar.gz"), cle.signature("x"))});
       },
       "téléchargement de la mise à jour : le serveur a répondu 404"},
  };
  for (const Cas& c : cas) {
    c.preparer();
    maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
    EXPECT_EQ(installerRefus(service), c.attendu) << c.nom;
    rienNAChange();
  }
  // No refused package may lead to a restart, in any of the cases above.
  EXPECT_TRUE(relance.appels.empty());
}

TEST_F(MiseAJour, UneCopieQuiNEstPasInstalleeNeSeRemplacePas) {
  fs::remove(installation / "kemora.installation");
  // The reference is taken again because removing the mark has itself changed the folder. With the
  // constructor's image rienNAChange would fail.
  avant = contenuDe(installation);
  publier("1.0.5", cle);
  maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
  const int requetes = serveur.requetes();
  EXPECT_EQ(installerRefus(service),
            "cette copie du logiciel n’est pas une installation (« kemora.installation » absent) : elle ne se met pas à jour "
            "d’elle-même");
  EXPECT_EQ(serveur.requetes(), requetes + 1);  // the manifest only: the package was never fetched
  rienNAChange();
}

// The installation succeeds first and the failure is switched on only afterwards, so the new
// version is already in place when the restart is refused. The check at the end therefore tests
// the way back: the old files are restored and the copy kept beside is gone.
TEST_F(MiseAJour, UnRedemarrageImpossibleRemetLaVersionPrecedente) {
  publier("1.0.5", cle);
  maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
  const auto offre = service.verifier();
  ASSERT_TRUE(offre);
  service.installer(*offre, [](const Evenement&) {});
  relance.echec = true;
  EXPECT_EQ(erreur([&] { service.redemarrer(); }), "redémarrage impossible : programme introuvable");
  rienNAChange();
}

TEST_F(MiseAJour, LExtensionNInstallePasUneVersionQuElleNAPasProposee) {
  publier("1.0.5", cle);
  maj::ServiceMiseAJour service(configuration({serveur.adresse("/latest.json")}), relance);
  maj::ExtensionMiseAJour extension(service, [] {});
  // The server does publish 1.0.5, but no update_check came before, so this extension has offered
  // nothing. The number sent by the page is not enough to install.
  const Reponse r = extension.executer("update_download_and_install", R"({"version":"1.0.5"})", [](const std::string&) {});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.texte, "cette version n’est pas proposée : recherchez de nouveau les mises à jour");
  rienNAChange();
}

TEST(Minisign, LaSignatureTientPourLeFichierLaCleEtLeCommentaire) {
  CleEssai cle, autre;
  const std::string contenu = "contenu du paquet";
  const auto clePublique = maj::lireClePublique(cle.texteClePublique());
  EXPECT_EQ(cle.texteClePublique().size(), 152u);
  // Builds a new verification for each call, because the bytes added belong to one file. An
  // unreadable signature would raise an error instead of returning false, so the false results
  // below come from signatures that could be read.
  auto verifier = [&](const std::string& signature, const std::string& fichier) {
    maj::VerificationMinisign v(clePublique, maj::lireSignature(signature));
    v.ajouter(fichier.data(), fichier.size());
    return v.valide();
  };
  EXPECT_TRUE(verifier(cle.signature(contenu), contenu));
  EXPECT_TRUE(verifier(cle.signature(contenu, false), contenu));  // "Ed": on the file itself
  // One byte added, then one letter changed: both forms of signature must notice a difference in
  // the content.
  EXPECT_FALSE(verifier(cle.signature(contenu), contenu + "!"));
  EXPECT_FALSE(verifier(cle.signature(contenu, false), "Contenu du paquet"));
  EXPECT_FALSE(verifier(autre.signature(contenu), contenu));
  // The trusted comment changed after signing.
  std::string fichier = *maj::decoderBase64(cle.signature(contenu));
  // Both strings have ten characters, so a single byte of the comment changes and the signature's
  // layout stays intact.
  fichier.replace(fichier.find("timestamp:"), 10, "timestamp;");
  // The text is handed over already decoded from base64, so lireSignature must accept that form
  // too. The content and its own signature still agree: what fails is the second signature, which
  // in minisign also covers the trusted comment.
  EXPECT_FALSE(verifier(fichier, contenu));
  EXPECT_EQ(erreur([] { maj::lireSignature("pas une signature"); }), "signature de la mise à jour illisible");
  EXPECT_EQ(erreur([] { maj::lireClePublique("RWQ="); }), "clé publique de mise à jour illisible");
}

TEST(Version, PrecedenceDesVersionsSemantiques) {
  struct Cas {
    const char* offerte;
    const char* courante;
    bool plusRecente;
  };
  // Numbers compare as numbers, so 10 is above 9 and rc.10 above rc.2. Build metadata after + is
  // ignored, a pre-release comes before its release, and a word ranks above a number, so rc is
  // newer than 1. The last three rows are not valid versions (a missing part, a leading zero, a
  // trailing space) and never count as newer.
  for (const Cas& c : std::vector<Cas>{{"1.0.5", "1.0.4", true},
                                       {"1.0.10", "1.0.9", true},
                                       {"2.0.0", "1.99.99", true},
                                       {"1.0.4", "1.0.4", false},
                                       {"1.0.4+build.7", "1.0.4", false},
                                       {"1.0.5-rc.1", "1.0.4", true},
                                       {"1.0.5-rc.1", "1.0.5", false},
                                       {"1.0.5-rc.2", "1.0.5-rc.10", false},
                                       {"1.0.5-rc", "1.0.5-1", true},
                                       {"1.0", "1.0.4", false},
                                       {"01.0.5", "1.0.4", false},
                                       {"1.0.5 ", "1.0.4", false}})
    EXPECT_EQ(maj::plusRecente(c.offerte, c.courante), c.plusRecente) << c.offerte << " / " << c.courante;
}

TEST(Archive, UnLienOuUnCheminHorsDuDossierRefuseLArchive) {
  DossierTemporaire racine;
  const fs::path source = racine.chemin() / "source";
  ecrireFichier(source / "kemora", "programme");
  // The link's target is never opened: tar stores the link itself, and its mere presence must have
  // the archive refused.
  fs::create_symlink("/etc/passwd", source / "lien");
  const fs::path archive = racine.chemin() / "lien.tar.gz";
  ASSERT_EQ(std::system(("tar -czf '" + archive.string() + "' -C '" + source.string() + "' .").c_str()), 0);
  EXPECT_EQ(erreur([&] { maj::deballer(archive, racine.chemin() / "sortie1"); }),
            "archive de mise à jour refusée : lien ou fichier spécial « ./lien »");

  const fs::path dehors = racine.chemin() / "dehors.tar";
  // -P makes tar keep the leading "../", which it would otherwise strip from the entry's name. The
  // cd makes that relative path resolve to the program in the source folder.
  ASSERT_EQ(std::system(("cd '" + source.string() + "' && tar -cf '" + dehors.string() + "' -P ../source/kemora").c_str()), 0);
  EXPECT_EQ(erreur([&] { maj::deballer(dehors, racine.chemin() / "sortie2"); }),
            "archive de mise à jour refusée : chemin hors du dossier");
  EXPECT_FALSE(fs::exists(racine.chemin() / "kemora"));
}

// The real restart: the program starts detached with this process's options, each one argument.
TEST(Relance, LeProgrammeDemarreAvecSesOptionsOuLaRaisonEstDite) {
  DossierTemporaire racine;
  const fs::path programme = racine.chemin() / "kemora";
  const fs::path trace = racine.chemin() / "arguments.txt";
  // The script writes one bracketed line per argument, which shows where each begins and ends. It
  // writes to a .tmp file and renames it at the end, so the trace appears only once complete and
  // the wait below cannot read half of it.
  ecrireFichier(programme, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + trace.string() + ".tmp' && mv '" +
                               trace.string() + ".tmp' '" + trace.string() + "'\n");
  fs::permissions(programme, fs::perms::owner_all);
  maj::RelanceSysteme relance;
  // The space and the semicolon would split this value if a shell read it. It must arrive as one
  // argument, as the single bracketed line expected in the trace shows.
  relance.relancer(programme, {"--data-dir", "/tmp/mes données; rm -rf /"});
  // The program runs detached, so its trace has to be awaited: at most 200 rounds of 25 ms, five
  // seconds, after which the comparison decides.
  for (int i = 0; i < 200 && !fs::exists(trace); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(lireFichier(trace), "[--data-dir]\n[/tmp/mes données; rm -rf /]\n");
  // A program that cannot be started must be reported to the caller despite the detached start.
  // The service depends on this to put the previous version back.
  EXPECT_EQ(erreur([&] { relance.relancer(racine.chemin() / "absent", {}); }), "fichier ou dossier introuvable");
}

}  // namespace
}  // namespace kemora::test
