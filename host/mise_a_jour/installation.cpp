/*
 * Puts an unpacked version in the place of the installed folder, undoes that, reads the mark that
 * tells an installation from another folder, and starts the program that follows. The working,
 * previous and rejected folders are siblings of the installation, so moving between them is a
 * rename within one parent folder. `remplacer` leaves the old version in D.precedente, from where
 * `revenir` can bring it back until `nettoyerVersionPrecedente` deletes it.
 */
#include "host/mise_a_jour/installation.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
extern char** environ;
#endif

#include "core/store/refus.hpp"
#include "host/erreur_systeme.hpp"
#include "host/mise_a_jour/minisign.hpp"
#include "host/mise_a_jour/reseau.hpp"

namespace kemora::maj {

namespace {

fs::path voisin(const fs::path& installation, const char* suffixe) {
  fs::path d = installation;
  // A trailing separator leaves a path without a file name: "/opt/kemora/" first becomes
  // "/opt/kemora", so that ".maj" gives "/opt/kemora.maj" and not a name inside the folder.
  if (!d.has_filename()) d = d.parent_path();
  return d.parent_path() / (d.filename().string() + suffixe);
}

std::string raisonSysteme(int code) { return texteErreurSysteme(std::error_code(code, std::generic_category())); }

// One atomic exchange of the two names; false when the file system cannot do it.
bool echanger(const fs::path& a, const fs::path& b) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
  // These three codes say that the exchange itself is not supported, and send the caller to its
  // plain renames; another failure, such as a missing folder, is thrown.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw Refus("remplacement de la version installée : " + raisonSysteme(errno));
#else
  (void)a;
  (void)b;
#endif
  return false;
}

}  // namespace

fs::path dossierTravail(const fs::path& installation) { return voisin(installation, ".maj"); }
fs::path dossierPrecedent(const fs::path& installation) { return voisin(installation, ".precedente"); }

std::optional<std::string> versionInstallee(const fs::path& installation) {
  auto marque = lireMarque(installation);
  if (!marque) return std::nullopt;
  return std::move(marque->version);
}

namespace {

std::string sansBlancs(std::string t) {
  const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!t.empty() && blanc(t.back())) t.pop_back();
  std::size_t debut = 0;
  while (debut < t.size() && blanc(t[debut])) ++debut;
  return t.substr(debut);
}

// The channel lines after the version; throws Refus with the first fault found.
void lireCanal(std::istream& f, const fs::path& installation, Marque& m) {
  std::string ligne;
  while (std::getline(f, ligne)) {
    ligne = sansBlancs(ligne);
    if (ligne.empty() || ligne.front() == '#') continue;
    const auto egal = ligne.find('=');
    // Only the first "=" separates, so the "=" padding of a Base64 key stays in the value. A line
    // without one is a name with an empty value: "cle" alone is then refused by the key reader.
    const std::string nom = egal == std::string::npos ? ligne : sansBlancs(ligne.substr(0, egal));
    const std::string valeur = egal == std::string::npos ? std::string() : sansBlancs(ligne.substr(egal + 1));
    // One line that is neither blank nor a comment is enough to claim a channel, hence the
    // completeness test after the loop.
    m.canal = true;
    if (nom == "adresse") {
      if (!adresseHttps(valeur)) throw Refus("adresse « " + valeur + " » refusée : seules les adresses HTTPS sont acceptées");
      // Repeated addresses add up in the order of the file, whereas a second key or authority
      // replaces the first.
      m.adresses.push_back(valeur);
    } else if (nom == "cle") {
      lireClePublique(valeur);  // refused here rather than at the first installation
      m.clePublique = valeur;
    } else if (nom == "autorite") {
      const fs::path relatif(valeur);
      // A file of the installed folder itself, as trusted as the rest of it.
      if (valeur.empty() || relatif.is_absolute() || *relatif.lexically_normal().begin() == "..")
        throw Refus("autorité « " + valeur + " » refusée : un fichier du dossier installé est attendu");
      std::error_code ec;
      if (!fs::is_regular_file(installation / relatif, ec)) throw Refus("autorité « " + valeur + " » introuvable");
      m.autorite = installation / relatif;
    } else {
      throw Refus("ligne « " + ligne + " » inconnue");
    }
  }
  if (m.canal && (m.adresses.empty() || m.clePublique.empty())) throw Refus("canal incomplet : une adresse et une clé sont nécessaires");
}

}  // namespace

std::optional<Marque> lireMarque(const fs::path& installation) {
  std::error_code ec;
  if (!fs::is_regular_file(installation / nomMarque, ec)) return std::nullopt;
  std::ifstream f(installation / nomMarque);
  Marque m;
  std::getline(f, m.version);
  // An empty mark file still makes the folder an installation, with an empty version.
  m.version = sansBlancs(m.version);
  try {
    lireCanal(f, installation, m);
  } catch (const Refus& r) {
    // The version is kept, so the folder still counts as an installation. What was read before the
    // faulty line is dropped too, so that half a channel is not taken for a whole one, and `canal`
    // stays true beside the reason.
    m.canal = true;
    m.adresses.clear();
    m.clePublique.clear();
    m.autorite.reset();
    m.canalIllisible = std::string(nomMarque) + " : " + r.what();
  }
  return m;
}

void remplacer(const fs::path& nouvelle, const fs::path& installation) {
  const fs::path precedente = dossierPrecedent(installation);
  std::error_code ec;
  // The name must be free, since a folder cannot be renamed onto one that is not empty. An absent
  // folder is no error here.
  fs::remove_all(precedente, ec);
  if (ec) throw Refus("suppression de l’ancienne version précédente : " + texteErreurSysteme(ec));
  if (echanger(nouvelle, installation)) {
    // `nouvelle` now holds the previous version.
    fs::rename(nouvelle, precedente, ec);
    if (ec) {
      echanger(nouvelle, installation);  // back as it was: the update did not happen
      throw Refus("remplacement de la version installée : " + texteErreurSysteme(ec));
    }
    return;
  }
  // No exchange on this file system: two renames, the first one undone if the second fails.
  fs::rename(installation, precedente, ec);
  if (ec) throw Refus("remplacement de la version installée : " + texteErreurSysteme(ec));
  fs::rename(nouvelle, installation, ec);
  if (ec) {
    // The undo has a code of its own, so that the reason thrown remains that of the second rename.
    std::error_code retour;
    fs::rename(precedente, installation, retour);
    throw Refus("remplacement de la version installée : " + texteErreurSysteme(ec));
  }
}

void revenir(const fs::path& installation) {
  const fs::path precedente = dossierPrecedent(installation);
  // With no previous version kept, the installation is left as it is.
  if (!fs::exists(precedente)) return;
  if (echanger(precedente, installation)) {
    std::error_code ec;
    // After the exchange this name holds the rejected version, so the new one is deleted here. An
    // error is ignored, as the return is already done.
    fs::remove_all(precedente, ec);
    return;
  }
  // Without an exchange, the rejected version first steps aside to free the name; it is deleted
  // only once the previous one is in place.
  const fs::path rejetee = voisin(installation, ".rejetee");
  std::error_code ec;
  fs::remove_all(rejetee, ec);
  fs::rename(installation, rejetee, ec);
  if (ec) throw Refus("retour à la version précédente : " + texteErreurSysteme(ec));
  fs::rename(precedente, installation, ec);
  if (ec) throw Refus("retour à la version précédente : " + texteErreurSysteme(ec));
  fs::remove_all(rejetee, ec);
}

void nettoyerVersionPrecedente(const fs::path& installation) {
  // Without a mark the folder is no installation, and nothing beside it is deleted.
  if (!versionInstallee(installation)) return;
  std::error_code ec;
  // D.maj stays: another window of the application may be updating (the next update empties it).
  fs::remove_all(dossierPrecedent(installation), ec);
}

void RelanceSysteme::relancer(const fs::path& executable, const std::vector<std::string>& arguments) {
#ifdef _WIN32
  (void)executable;
  (void)arguments;  // the passive installer starts the new version itself
#else
  // The pointers in argv lead into these strings, so the list must be complete before they are
  // taken, because growing it could move the strings, and it must live until the spawn has
  // returned.
  std::vector<std::string> textes{executable.string()};
  textes.insert(textes.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& t : textes) argv.push_back(t.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  // Its own session: the new version outlives this process and its terminal.
  posix_spawnattr_setflags(&attributs, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, executable.c_str(), nullptr, &attributs, argv.data(), environ);
  posix_spawnattr_destroy(&attributs);
  // posix_spawn returns its error code instead of setting errno.
  if (r != 0) throw Refus(raisonSysteme(r));
#endif
}

#ifdef _WIN32
void lancerInstallateurPassif(const fs::path& installateur) {
  // The spawn functions join their arguments with spaces and add no quotes: without these, a path
  // such as C:\Mes fichiers\a.msi would reach msiexec as two arguments.
  const std::wstring cible = L"\"" + installateur.wstring() + L"\"";
  // Does not wait for the installer: -1 tells only that it could not be started, not how the
  // installation ended.
  const intptr_t r = _wspawnlp(_P_NOWAIT, L"msiexec.exe", L"msiexec.exe", L"/i", cible.c_str(), L"/passive", nullptr);
  if (r == -1) throw Refus("installateur : " + raisonSysteme(errno));
}
#endif

}  // namespace kemora::maj
