/*
 * Finds, fetches and installs a newer version of the application, then starts it. The
 * configuration comes first: it settles the channel, the key and the version that offers are
 * compared with. A check turns a manifest into an offer, which the caller hands back to be
 * installed, so its version is compared again there. The package is streamed to a work folder
 * while the same bytes feed the signature check, and installation follows only if that check
 * passes. Restarting comes last and tries to undo the replacement when the program cannot start.
 */
#include "host/mise_a_jour/service.hpp"

#include <boost/json.hpp>

#include <cmath>
#include <fstream>

#include "core/sauvegarde/document.hpp"
#include "core/store/refus.hpp"
#include "host/erreur_systeme.hpp"
#include "host/mise_a_jour/archive.hpp"
#include "host/mise_a_jour/minisign.hpp"
#include "host/mise_a_jour/reglages_construction.hpp"
#include "host/mise_a_jour/version.hpp"

namespace kemora::maj {

namespace json = boost::json;

namespace {

constexpr std::size_t tailleMaxManifeste = 1 << 20;

// A Refus is said as it is; anything else (a file system error) with the system's words.
template <class F>
void avecRaison(const std::string& quoi, F&& f) {
  // Handler order matters: filesystem_error derives from std::exception, so its handler must stand
  // before the general one or the system's words would be lost. The rethrown text begins with
  // `quoi`, as in "installation : erreur inattendue".
  try {
    f();
  } catch (const Refus& r) {
    throw Refus(quoi + " : " + r.what());
  } catch (const fs::filesystem_error& e) {
    throw Refus(quoi + " : " + texteErreurSysteme(e.code()));
  } catch (const std::exception&) {
    throw Refus(quoi + " : erreur inattendue");
  }
}

// Removes the work folder on every way out except success, which removes it itself.
class Nettoyage {
 public:
  explicit Nettoyage(fs::path dossier) : dossier_(std::move(dossier)) {}
  // Removal errors go to `ec` and are dropped, since an exception leaving a destructor would end
  // the process. An empty path means garder() was called.
  ~Nettoyage() {
    std::error_code ec;
    if (!dossier_.empty()) fs::remove_all(dossier_, ec);
  }
  void garder() { dossier_.clear(); }

 private:
  fs::path dossier_;
};

std::string texteOuVide(const json::object& o, std::string_view cle) {
  const json::value* v = o.if_contains(cle);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

}  // namespace

std::string versionEnCours(const fs::path& dossierInstallation) {
  const auto marque = lireMarque(dossierInstallation);
  // A mark whose version cannot be parsed is passed over: plusRecente would be false against it
  // for every offer, and no update would be found.
  if (marque && lireVersion(marque->version)) return marque->version;
  return std::string(produitVersion);
}

ConfigurationMiseAJour configurationDeLaCopie(const fs::path& dossierInstallation, std::vector<std::string> arguments) {
  ConfigurationMiseAJour c;
  const auto marque = lireMarque(dossierInstallation);
  // The mark's channel replaces the build's as a whole, so addresses and key are never mixed
  // between the two. An unusable channel does not fall back to the build's either: its
  // canalIllisible text is carried along and verifier() throws it.
  if (marque && marque->canal) {
    c.adresses = marque->adresses;
    c.clePublique = marque->clePublique;
    c.reseau.autorite = marque->autorite;
    c.canalIllisible = marque->canalIllisible;
  } else {
    for (const char* a : reglages::adresses)
      if (*a) c.adresses.emplace_back(a);
    c.clePublique = reglages::clePublique;
  }
  c.versionCourante = versionEnCours(dossierInstallation);
#ifdef _WIN32
  c.plateforme = "windows-x86_64";
#else
  c.plateforme = "linux-x86_64";
#endif
  c.dossierInstallation = dossierInstallation;
  c.argumentsRelance = std::move(arguments);
  return c;
}

int Pourcentage::recevoir(const Evenement& e) {
  switch (e.type) {
    case Evenement::Debut:
      total_ = e.longueurTotale.value_or(0);
      recu_ = 0;
      return 0;
    case Evenement::Progression:
      recu_ += e.longueurMorceau;
      if (total_ == 0) return 0;
      // The cap keeps 100 for Fin: 2,999 of 3,000 bytes is 99.97 %, which rounds to 100 and is
      // brought back to 99. 1,000 of 3,000 gives 33.
      return static_cast<int>(std::min<double>(99, std::round(static_cast<double>(recu_) / static_cast<double>(total_) * 100)));
    case Evenement::Fin:
      return 100;
  }
  return 0;
}

ServiceMiseAJour::ServiceMiseAJour(ConfigurationMiseAJour configuration, Relance& relance)
    : configuration_(std::move(configuration)), relance_(relance) {
  // Transfers watch this object's own flag, so a pointer set by the caller is replaced. The
  // address holds for the service's whole life because the atomic member makes it neither copyable
  // nor movable.
  configuration_.reseau.annule = &annule_;
}

std::optional<Offre> ServiceMiseAJour::lireManifeste(const std::string& texte) const {
  json::error_code ec;
  const json::value v = json::parse(texte, ec);
  if (ec || !v.is_object()) throw Refus("manifeste illisible");
  const json::object& o = v.get_object();
  const std::string version = texteOuVide(o, "version");
  if (!lireVersion(version)) throw Refus("manifeste sans version valide");
  // Tested before the platforms, so a manifest that is not newer means "up to date" even when it
  // has no package for this system.
  if (!plusRecente(version, configuration_.versionCourante)) return std::nullopt;
  const json::value* plateformes = o.if_contains("platforms");
  if (!plateformes || !plateformes->is_object()) throw Refus("manifeste sans plateformes");
  const json::value* p = plateformes->get_object().if_contains(configuration_.plateforme);
  if (!p || !p->is_object()) throw Refus("manifeste sans paquet pour ce système");
  Offre offre;
  offre.version = version;
  offre.notes = texteOuVide(o, "notes");
  offre.datePublication = texteOuVide(o, "pub_date");
  offre.adresse = texteOuVide(p->get_object(), "url");
  offre.signature = texteOuVide(p->get_object(), "signature");
  if (offre.adresse.empty()) throw Refus("manifeste sans adresse de paquet");
  return offre;
}

std::optional<Offre> ServiceMiseAJour::verifier() {
  // Tested before relie(), which is also false in this case, so that the specific reason is thrown
  // and not the general one.
  if (!configuration_.canalIllisible.empty()) throw Refus(configuration_.canalIllisible);
  if (!configuration_.relie()) throw Refus(texteSansCanal);
  std::string raison;
  for (const std::string& adresse : configuration_.adresses) {
    try {
      // The first endpoint with a valid manifest decides, even when its answer is that nothing
      // newer exists; later ones are then not asked. An unreadable manifest counts as a failed
      // endpoint.
      return lireManifeste(lireTexte(adresse, configuration_.reseau, tailleMaxManifeste));
    } catch (const Refus& r) {
      // The next endpoint is tried; only when none answers is the check a failure.
      raison = r.what();
    }
  }
  throw Refus("aucun serveur de mise à jour n’a donné de réponse valide (" + raison + ")");
}

void ServiceMiseAJour::installer(const Offre& offre, const std::function<void(const Evenement&)>& evenement) {
  // Everything that can be refused without the network is refused first.
  if (!plusRecente(offre.version, configuration_.versionCourante))
    throw Refus("la version " + offre.version + " n’est pas plus récente que la version installée");
  if (!adresseHttps(offre.adresse)) throw Refus("adresse du paquet refusée : seules les adresses HTTPS sont acceptées");
  if (offre.signature.empty()) throw Refus("paquet sans signature : rien n’a été installé");
  ClePublique cle;
  SignatureMinisign signature;
  avecRaison("vérification de la signature", [&] {
    cle = lireClePublique(configuration_.clePublique);
    signature = lireSignature(offre.signature);
  });
#ifndef _WIN32
  if (!versionInstallee(configuration_.dossierInstallation))
    throw Refus("cette copie du logiciel n’est pas une installation (« " + std::string(nomMarque) +
                " » absent) : elle ne se met pas à jour d’elle-même");
#endif

#ifdef _WIN32
  // The version has been parsed by plusRecente, so it holds only ASCII letters, digits, dots,
  // hyphens and plus signs and adds no folder level to the path.
  const fs::path travail = fs::temp_directory_path() / ("kemora-maj-" + offre.version);
#else
  const fs::path travail = dossierTravail(configuration_.dossierInstallation);
#endif
  std::error_code ec;
  fs::remove_all(travail, ec);
  fs::create_directories(travail, ec);
  if (ec) throw Refus("installation : " + texteErreurSysteme(ec));
  Nettoyage nettoyage(travail);

#ifdef _WIN32
  const fs::path paquet = travail / ("KEMORA-" + offre.version + ".msi");
#else
  const fs::path paquet = travail / "paquet";
#endif
  VerificationMinisign verification(cle, signature);
  {
    std::ofstream sortie(paquet, std::ios::binary);
    if (!sortie) throw Refus("téléchargement de la mise à jour : fichier temporaire impossible à créer");
    avecRaison("téléchargement de la mise à jour", [&] {
      telecharger(
          offre.adresse, configuration_.reseau, configuration_.tailleMaxPaquet,
          [&](std::optional<std::uint64_t> longueur) { evenement({Evenement::Debut, longueur, 0}); },
          [&](const char* octets, std::size_t n) {
            sortie.write(octets, static_cast<std::streamsize>(n));
            if (!sortie) throw Refus("écriture du fichier temporaire impossible");
            verification.ajouter(octets, n);
            evenement({Evenement::Progression, std::nullopt, n});
          });
      // Buffered bytes may reach the disk only at closing, so a full disk can first show up here;
      // the stream is therefore tested once more.
      sortie.close();
      if (!sortie) throw Refus("écriture du fichier temporaire impossible");
    });
  }
  // Fin marks the end of the download, not of the installation: the signature can still be refused
  // after 100 has been shown.
  evenement({Evenement::Fin, std::nullopt, 0});
  // Nothing downloaded is unpacked or run before this line.
  if (!verification.valide()) throw Refus("signature de la mise à jour invalide : rien n’a été installé");
#ifdef _WIN32
  avecRaison("installation", [&] { lancerInstallateurPassif(paquet); });
  nettoyage.garder();  // the installer still reads its file
#else
  installerArchive(offre, paquet);
#endif
}

void ServiceMiseAJour::installerArchive(const Offre& offre, const fs::path& paquet) {
  const fs::path nouvelle = paquet.parent_path() / "nouvelle";
  avecRaison("installation", [&] {
    // The package is unpacked inside the work folder and remplacer() comes last, so a refusal at
    // an earlier step leaves the installed folder as it was.
    fs::create_directories(nouvelle);
    deballer(paquet, nouvelle);
    if (!fs::is_regular_file(nouvelle / nomExecutable)) throw Refus("paquet sans programme « " + std::string(nomExecutable) + " »");
    // The version inside the signed package must be the one offered: an old signed package
    // served under a new version number is refused.
    const auto version = versionInstallee(nouvelle);
    // The texts are compared exactly, not by precedence: an offer of "v1.2.0" is refused when the
    // package says "1.2.0".
    if (!version || *version != offre.version)
      throw Refus("le paquet ne contient pas la version " + offre.version);
    remplacer(nouvelle, configuration_.dossierInstallation);
  });
}

void ServiceMiseAJour::redemarrer() {
  const fs::path executable = configuration_.dossierInstallation / nomExecutable;
  try {
    relance_.relancer(executable, configuration_.argumentsRelance);
  } catch (const Refus& r) {
    try {
      // The old version is put back before the error leaves. A Refus from this attempt must not
      // hide the first one.
      revenir(configuration_.dossierInstallation);
    } catch (const Refus&) {
      // The previous version stays in its folder beside; the error below is what the user reads.
    }
    throw Refus(std::string("redémarrage impossible : ") + r.what());
  }
}

}  // namespace kemora::maj
