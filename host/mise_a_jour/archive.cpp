/*
 * Unpacks a gzip-compressed tar archive into a folder, reading it once from front to back. Each
 * pass of the loop takes one 512-byte header, checks it, settles the entry's name, then consumes
 * its data and padding, so that the next pass starts on a header again. Only directories and
 * regular files are created. A refusal stops the work at once, and what was already written stays
 * in the folder.
 */
#include "host/mise_a_jour/archive.hpp"

#include <zlib.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/store/refus.hpp"

namespace kemora::maj {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t tailleMaxTotale = 4ull << 30;  // 4 Gio unpacked: beyond it, not an application
// Counts the headers read, including directories and long-name records.
constexpr std::size_t entreesMax = 200000;

class Flux {
 public:
  explicit Flux(const fs::path& chemin) : f_(gzopen(chemin.c_str(), "rb")) {
    if (!f_) throw Refus("archive de mise à jour illisible");
  }
  ~Flux() {
    if (f_) gzclose(f_);
  }
  // Exactly n bytes, or false at a clean end before any byte; a short read is an error.
  bool lire(char* dest, std::size_t n) {
    std::size_t lu = 0;
    while (lu < n) {
      // gzread takes an unsigned count and answers an int, so each call asks for at most 1 MiB.
      const int r = gzread(f_, dest + lu, static_cast<unsigned>(std::min<std::size_t>(n - lu, 1u << 20)));
      if (r < 0) throw Refus("archive de mise à jour endommagée");
      if (r == 0) {
        if (lu == 0) return false;
        throw Refus("archive de mise à jour incomplète");
      }
      lu += static_cast<std::size_t>(r);
    }
    return true;
  }

 private:
  gzFile f_;
};

// A field filled to its last byte has no closing zero, so the field's size bounds the search.
std::string champ(const char* bloc, std::size_t debut, std::size_t taille) {
  const char* p = bloc + debut;
  return std::string(p, strnlen(p, taille));
}

std::uint64_t nombreOctal(const char* bloc, std::size_t debut, std::size_t taille) {
  const auto* p = reinterpret_cast<const unsigned char*>(bloc + debut);
  if (p[0] & 0x80) {  // base-256, for sizes beyond the octal field
    std::uint64_t n = p[0] & 0x7f;
    for (std::size_t i = 1; i < taille; ++i) n = (n << 8) | p[i];
    return n;
  }
  std::uint64_t n = 0;
  for (std::size_t i = 0; i < taille && p[i]; ++i) {
    if (p[i] == ' ') continue;
    if (p[i] < '0' || p[i] > '7') throw Refus("archive de mise à jour endommagée");
    // Spaces are skipped and a zero byte ends the number: "0000644" gives 6*64 + 4*8 + 4 = 420.
    n = n * 8 + (p[i] - '0');
  }
  return n;
}

bool blocVide(const char* bloc) {
  for (std::size_t i = 0; i < 512; ++i)
    if (bloc[i]) return false;
  return true;
}

// The sum covers the whole header with its own eight bytes counted as spaces. A block of zeros
// would sum to 256 against a stored 0 and be refused, so blocVide has to be tested first.
void controlerSomme(const char* bloc) {
  std::uint64_t somme = 0;
  for (std::size_t i = 0; i < 512; ++i) somme += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(bloc[i]);
  if (somme != nombreOctal(bloc, 148, 8)) throw Refus("archive de mise à jour endommagée");
}

// The entry's place inside the folder, or nothing for the archive's root itself.
std::optional<fs::path> cheminSur(std::string nom) {
  while (nom.starts_with("./")) nom.erase(0, 2);
  while (!nom.empty() && nom.back() == '/') nom.pop_back();
  // "./" ends up empty here, while "./lib/" has become "lib".
  if (nom.empty() || nom == ".") return std::nullopt;
  const fs::path p(nom);
  // On Windows a path such as "/x" has no drive and is not absolute for std::filesystem, hence the
  // second test.
  if (p.is_absolute() || nom.front() == '/') throw Refus("archive de mise à jour refusée : chemin absolu");
  // Whole components are compared: "a/../b" is refused, "a..b" passes.
  for (const auto& partie : p)
    if (partie == ".." ) throw Refus("archive de mise à jour refusée : chemin hors du dossier");
  return p;
}

// "path=" of a pax header: records "<length> <key>=<value>\n".
std::optional<std::string> cheminPax(const std::string& donnees) {
  std::size_t i = 0;
  std::optional<std::string> chemin;
  while (i < donnees.size()) {
    const auto espace = donnees.find(' ', i);
    if (espace == std::string::npos) break;
    const std::size_t longueur = std::stoul(donnees.substr(i, espace - i));
    if (longueur == 0 || i + longueur > donnees.size()) throw Refus("archive de mise à jour endommagée");
    // The length counts the whole record, with its own digits, the space and the newline. For "12
    // path=a/b\n" at i = 0, the space is at 2, so 8 characters are taken from 3: "path=a/b". If
    // several paths are given, the last one wins.
    const std::string enregistrement = donnees.substr(espace + 1, i + longueur - espace - 2);
    if (enregistrement.starts_with("path=")) chemin = enregistrement.substr(5);
    i += longueur;
  }
  return chemin;
}

}  // namespace

void deballer(const fs::path& archive, const fs::path& dossier) {
  Flux flux(archive);
  std::array<char, 512> bloc{};
  // Kept from one pass to the next: a long-name record sets it and the following file or directory
  // uses it up.
  std::optional<std::string> nomLong;
  std::uint64_t total = 0;
  std::size_t entrees = 0;
  std::string tampon;
  for (;;) {
    if (!flux.lire(bloc.data(), bloc.size())) throw Refus("archive de mise à jour incomplète");
    // The first block of zeros is enough; whatever follows is not read.
    if (blocVide(bloc.data())) return;  // the end marker
    controlerSomme(bloc.data());
    if (++entrees > entreesMax) throw Refus("archive de mise à jour refusée : trop de fichiers");
    const char type = bloc[156];
    const std::uint64_t taille = nombreOctal(bloc.data(), 124, 12);
    // Data are padded to whole blocks: 700 bytes need 324 more. The outer modulo turns 512 into 0
    // when the size is already a multiple.
    const std::uint64_t remplissage = (512 - taille % 512) % 512;
    // Of the stored mode, only the owner's execute bit is kept.
    const bool executable = (nombreOctal(bloc.data(), 100, 8) & 0100) != 0;
    std::string nom = champ(bloc.data(), 0, 100);
    if (std::memcmp(bloc.data() + 257, "ustar", 5) == 0) {
      const std::string prefixe = champ(bloc.data(), 345, 155);
      // The ustar format splits a name too long for its 100 bytes, with the leading folders in the
      // prefix.
      if (!prefixe.empty()) nom = prefixe + "/" + nom;
    }
    auto lireDonnees = [&]() {
      // These records are held whole in memory, hence the 1 MiB limit; file contents are copied in
      // pieces instead.
      if (taille > (1u << 20)) throw Refus("archive de mise à jour endommagée");
      tampon.assign(taille + remplissage, '\0');
      if (!flux.lire(tampon.data(), tampon.size())) throw Refus("archive de mise à jour incomplète");
      return tampon.substr(0, taille);
    };
    if (type == 'L') {  // GNU long name for the next entry
      std::string d = lireDonnees();
      // Going through c_str() drops the zero that ends the stored name.
      nomLong = std::string(d.c_str());
      continue;
    }
    if (type == 'x') {
      if (auto p = cheminPax(lireDonnees())) nomLong = *p;
      continue;
    }
    if (type == 'g') {
      // Global headers are read only to move past them.
      lireDonnees();
      continue;
    }
    if (nomLong) {
      nom = *nomLong;
      nomLong.reset();
    }
    // Done after the long name has replaced the short one, so both kinds go through the same
    // checks.
    const auto relatif = cheminSur(nom);
    if (type == '5') {
      if (relatif) fs::create_directories(dossier / *relatif);
      if (taille) throw Refus("archive de mise à jour endommagée");
      continue;
    }
    // Older tar archives mark a regular file with a zero byte instead of '0'.
    if (type != '0' && type != '\0') throw Refus("archive de mise à jour refusée : lien ou fichier spécial « " + nom + " »");
    if (!relatif) throw Refus("archive de mise à jour endommagée");
    // Adds the size the header states, so the limit applies before the file is created.
    total += taille;
    if (total > tailleMaxTotale) throw Refus("archive de mise à jour refusée : trop volumineuse");
    const fs::path cible = dossier / *relatif;
    fs::create_directories(cible.parent_path());
    // symlink_status looks at a link itself, so even one whose target is gone counts as present.
    if (fs::exists(fs::symlink_status(cible))) throw Refus("archive de mise à jour refusée : « " + nom + " » en double");
    {
      std::ofstream sortie(cible, std::ios::binary);
      if (!sortie) throw Refus("écriture de « " + nom + " » impossible");
      std::array<char, 65536> morceau;
      std::uint64_t reste = taille;
      while (reste) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(reste, morceau.size()));
        if (!flux.lire(morceau.data(), n)) throw Refus("archive de mise à jour incomplète");
        sortie.write(morceau.data(), static_cast<std::streamsize>(n));
        reste -= n;
      }
      // Closing flushes the last buffered bytes; the test below then catches their failure as well
      // as an earlier one from the loop.
      sortie.close();
      if (!sortie) throw Refus("écriture de « " + nom + " » impossible");
    }
    // The header is no longer needed, and the padding, at most 511 bytes, fits in its block.
    if (remplissage && !flux.lire(bloc.data(), remplissage)) throw Refus("archive de mise à jour incomplète");
    using fs::perms;
    fs::permissions(cible, executable ? perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec
                                      : perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
  }
}

}  // namespace kemora::maj
