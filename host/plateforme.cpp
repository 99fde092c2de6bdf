/*
 * Gives the file commands their folders, clock, process number and a way to open a path, with one
 * set of methods for Windows and one for the other systems. Documents and Downloads are fixed
 * names under the profile on Windows; elsewhere the user's XDG settings are consulted first. Both
 * forms of opening report a failed start in the returned Lancement instead of throwing.
 */
#include "host/plateforme.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "core/store/refus.hpp"
#include "host/erreur_systeme.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace kemora {

std::optional<fs::path> dossierXdg(const std::string& texte, const std::string& variable, const fs::path& maison) {
  std::istringstream lignes(texte);
  std::string ligne;
  std::optional<fs::path> trouve;
  while (std::getline(lignes, ligne)) {
    const std::size_t debut = ligne.find_first_not_of(" \t");
    if (debut == std::string::npos || ligne[debut] == '#') continue;
    // The "=" is part of the comparison, so a longer name with the same beginning does not match,
    // nor does a name followed by a space.
    if (ligne.compare(debut, variable.size() + 1, variable + "=") != 0) continue;
    std::string valeur = ligne.substr(debut + variable.size() + 1);
    while (!valeur.empty() && (valeur.back() == '\r' || valeur.back() == ' ' || valeur.back() == '\t')) valeur.pop_back();
    // The length test comes first because a lone quotation mark would pass as both the opening and
    // the closing one.
    if (valeur.size() < 2 || valeur.front() != '"' || valeur.back() != '"') continue;
    valeur = valeur.substr(1, valeur.size() - 2);
    // The format allows only "$HOME/…" or an absolute path, with \ escaping.
    std::string net;
    // A backslash is dropped and the character after it is taken literally; one at the very end
    // has nothing to escape and is kept.
    for (std::size_t i = 0; i < valeur.size(); ++i) {
      if (valeur[i] == '\\' && i + 1 < valeur.size()) ++i;
      net += valeur[i];
    }
    if (net == "$HOME" || net.rfind("$HOME/", 0) == 0) {
      // "$HOME/" is 6 characters, so "$HOME/Docs" leaves "Docs". Both "$HOME" and "$HOME/" leave
      // nothing and mean the home folder itself.
      const std::string reste = net.size() > 6 ? net.substr(6) : std::string();
      trouve = reste.empty() ? maison : maison / reste;
    } else if (!net.empty() && net.front() == '/') {
      trouve = fs::path(net);
    }
  }
  // The last well-formed line for the variable wins; a malformed one after it does not erase it.
  return trouve;
}

std::int64_t PlateformeSysteme::nanosecondes() const {
  const auto n = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  if (n < 0) throw Refus("L’horloge de l’ordinateur indique une date antérieure au 1er janvier 1970.");
  return static_cast<std::int64_t>(n);
}

fs::path PlateformeSysteme::dossierTemporaire() const { return fs::temp_directory_path(); }

#ifdef _WIN32

std::optional<fs::path> PlateformeSysteme::dossierUtilisateur() const {
  const wchar_t* profil = _wgetenv(L"USERPROFILE");
  if (!profil || !*profil) return std::nullopt;
  return fs::path(profil);
}

fs::path PlateformeSysteme::dossierDocuments(const fs::path& utilisateur) const { return utilisateur / "Documents"; }
fs::path PlateformeSysteme::dossierTelechargements(const fs::path& utilisateur) const { return utilisateur / "Downloads"; }
std::uint64_t PlateformeSysteme::numeroProcessus() const { return GetCurrentProcessId(); }

namespace {
std::wstring entreGuillemets(const std::wstring& t) { return L"\"" + t + L"\""; }
std::string messageSysteme(DWORD code) { return texteErreurSysteme(std::error_code(static_cast<int>(code), std::system_category())); }
}  // namespace

Lancement PlateformeSysteme::ouvrir(Ouverture ouverture, const fs::path& chemin, bool attendre) {
  // Windows paths cannot hold a quotation mark, so quoting keeps the path one argument.
  std::wstring ligne;
  switch (ouverture) {
    case Ouverture::Dossier:
    case Ouverture::RapportHtml: ligne = L"explorer.exe " + entreGuillemets(chemin.wstring()); break;
    case Ouverture::FichierAssocie:
      ligne = L"rundll32.exe url.dll,FileProtocolHandler " + entreGuillemets(chemin.wstring());
      break;
    case Ouverture::DocumentCommercial: ligne = L"cmd /C start \"\" " + entreGuillemets(chemin.wstring()); break;
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  Lancement l;
  // CreateProcessW may write into its command line, hence the modifiable buffer from ligne.data().
  // GetLastError is read at once on failure, before another system call can replace the code.
  if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
    l.erreur = messageSysteme(GetLastError());
    return l;
  }
  l.demarre = true;
  // Without waiting, `statut` keeps its 0, which then says nothing about how the program ended.
  if (attendre) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    l.statut = code;
  }
  // Both handles belong to this process and are closed in either case; closing them does not stop
  // the program started.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return l;
}

#else

std::optional<fs::path> PlateformeSysteme::dossierUtilisateur() const {
  const char* maison = std::getenv("HOME");
  if (!maison || !*maison) return std::nullopt;
  return fs::path(maison);
}

namespace {
// The XDG user folder when user-dirs.dirs names one that exists, else ~/{defaut}.
fs::path dossierUtilisateurXdg(const fs::path& maison, const std::string& variable, const char* defaut) {
  fs::path config = maison / ".config";
  // A relative XDG_CONFIG_HOME is ignored, and ~/.config is used.
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/') config = c;
  std::ifstream fichier(config / "user-dirs.dirs");
  if (fichier) {
    std::stringstream texte;
    texte << fichier.rdbuf();
    std::error_code ec;
    // A folder that is named but missing falls through to the default. The `ec` overload makes an
    // unreadable path count as missing instead of throwing.
    if (auto d = dossierXdg(texte.str(), variable, maison); d && fs::is_directory(*d, ec)) return *d;
  }
  return maison / defaut;
}
}  // namespace

fs::path PlateformeSysteme::dossierDocuments(const fs::path& utilisateur) const {
  return dossierUtilisateurXdg(utilisateur, "XDG_DOCUMENTS_DIR", "Documents");
}
fs::path PlateformeSysteme::dossierTelechargements(const fs::path& utilisateur) const {
  return dossierUtilisateurXdg(utilisateur, "XDG_DOWNLOAD_DIR", "Downloads");
}
std::uint64_t PlateformeSysteme::numeroProcessus() const { return static_cast<std::uint64_t>(::getpid()); }

Lancement PlateformeSysteme::ouvrir(Ouverture, const fs::path& chemin, bool attendre) {
  // xdg-open opens folders and files alike; the path is its own argument, no shell involved.
  std::string programme = "xdg-open";
  std::string argument = chemin.string();
  // argv takes modifiable char pointers, so both texts live in local strings, which must last
  // until the spawn call returns. The null entry ends the list.
  char* argv[] = {programme.data(), argument.data(), nullptr};
  pid_t pid = 0;
  Lancement l;
  // posix_spawnp returns its error number directly instead of setting errno, so `e` is what gets
  // translated.
  if (int e = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); e != 0) {
    l.erreur = texteErreurSysteme(std::error_code(e, std::generic_category()));
    return l;
  }
  l.demarre = true;
  if (!attendre) {
    // A child that has ended stays a zombie until it is waited for, so a detached thread does it
    // while the caller goes on. The pid is captured by value because this function returns first.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return l;
  }
  int etat = 0;
  // A signal received by this process can interrupt the wait before the child has ended, so the
  // wait is started again.
  while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
  }
  // Death by signal is reported as shells do, 128 plus the signal number: SIGKILL, 9, gives 137.
  l.statut = WIFEXITED(etat) ? static_cast<std::uint32_t>(WEXITSTATUS(etat)) : 128u + static_cast<std::uint32_t>(WTERMSIG(etat));
  return l;
}

#endif

}  // namespace kemora
