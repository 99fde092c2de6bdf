/*
 * Wraps one file descriptor for writing on Windows and POSIX, giving failures back as
 * std::error_code. A caller opens, writes, synchronises, then closes; the destructor closes what
 * is still open but drops the error, so whoever needs it calls fermer first.
 */
#include "host/fichier_sortie.hpp"

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace kemora {

namespace {
// Must directly follow the failed call, before another one changes errno.
std::error_code derniereErreur() { return {errno, std::generic_category()}; }
}  // namespace

FichierSortie::~FichierSortie() { fermer(); }

std::error_code FichierSortie::ouvrir(const std::filesystem::path& chemin, Creation creation) {
#ifdef _WIN32
  const int mode = _O_WRONLY | _O_CREAT | _O_BINARY | (creation == Creation::SansEcraser ? _O_EXCL : _O_TRUNC);
  fd_ = ::_wopen(chemin.c_str(), mode, _S_IREAD | _S_IWRITE);
#else
  // O_EXCL makes the existence test and the creation one step: an existing file gives an error and
  // stays untouched.
  const int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (creation == Creation::SansEcraser ? O_EXCL : O_TRUNC);
  fd_ = ::open(chemin.c_str(), mode, 0644);
#endif
  return fd_ < 0 ? derniereErreur() : std::error_code();
}

std::error_code FichierSortie::ecrire(std::string_view octets) {
  // A write may take fewer bytes than asked, so the loop goes on with the rest.
  while (!octets.empty()) {
#ifdef _WIN32
    // _write takes a 32-bit count, hence pieces of at most 1 GiB.
    const unsigned morceau = octets.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(octets.size());
    const int ecrits = ::_write(fd_, octets.data(), morceau);
#else
    const ssize_t ecrits = ::write(fd_, octets.data(), octets.size());
#endif
    if (ecrits < 0) {
      if (errno == EINTR) continue;
      return derniereErreur();
    }
    octets.remove_prefix(static_cast<std::size_t>(ecrits));
  }
  return {};
}

// Overwrites in place without shortening: 10 bytes over a 100-byte file leave the other 90.
std::error_code FichierSortie::ecrireAuDebut(std::string_view octets) {
#ifdef _WIN32
  if (::_lseeki64(fd_, 0, SEEK_SET) < 0) return derniereErreur();
  if (auto e = ecrire(octets)) return e;
  return ::_lseeki64(fd_, 0, SEEK_END) < 0 ? derniereErreur() : std::error_code();
#else
  if (::lseek(fd_, 0, SEEK_SET) < 0) return derniereErreur();
  if (auto e = ecrire(octets)) return e;
  return ::lseek(fd_, 0, SEEK_END) < 0 ? derniereErreur() : std::error_code();
#endif
}

std::error_code FichierSortie::synchroniser() {
#ifdef _WIN32
  return ::_commit(fd_) != 0 ? derniereErreur() : std::error_code();
#else
  return ::fsync(fd_) != 0 ? derniereErreur() : std::error_code();
#endif
}

std::error_code FichierSortie::fermer() {
  if (fd_ < 0) return {};
#ifdef _WIN32
  const int r = ::_close(fd_);
#else
  const int r = ::close(fd_);
#endif
  // Reset even when closing failed, so a second call cannot close a number since given to another
  // file.
  fd_ = -1;
  return r != 0 ? derniereErreur() : std::error_code();
}

}  // namespace kemora
