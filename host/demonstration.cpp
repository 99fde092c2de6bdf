/*
 * Builds the demonstration's store from a fresh temporary folder and a shifted clock, then fills
 * it with generated records. Failures handled here leave as std::runtime_error with a French text.
 */
#include "host/demonstration.hpp"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "bench/generateur/generateur.hpp"
#include "core/store/support.hpp"
#include "host/erreur_systeme.hpp"

namespace kemora {

namespace {
// A new folder under the temporary folder, so that two windows never share one.
std::filesystem::path nouveauDossier() {
  std::error_code ec;
  const std::filesystem::path racine = std::filesystem::temp_directory_path(ec);
  if (ec) throw std::runtime_error("Démonstration : dossier temporaire introuvable : " + texteErreurSysteme(ec));
  std::random_device alea;
  // create_directory answers false without an error when that directory already exists; only then
  // is another number drawn, up to eight times.
  for (int essai = 0; essai < 8; ++essai) {
    const std::filesystem::path d = racine / ("kemora-demonstration-" + std::to_string(alea()));
    if (std::filesystem::create_directory(d, ec)) return d;
    if (ec) throw std::runtime_error("Démonstration : création du dossier : " + texteErreurSysteme(ec));
  }
  throw std::runtime_error("Démonstration : aucun dossier temporaire libre");
}
}  // namespace

DossierJetable::~DossierJetable() {
  std::error_code ec;
  // With ec, a failed removal is not thrown, which in a destructor would end the program.
  std::filesystem::remove_all(chemin, ec);  // a leftover temporary folder is harmless
}

Demonstration::Demonstration(const Horloge& base)
    : dossier_{nouveauDossier()},
      horloge_(base, generateur::instantReference),
      store_(std::make_unique<SupportSqlite>(dossier_.chemin / "kemora.sqlite"), horloge_) {
  // A throw here still destroys the members already built, store before folder, so nothing
  // half-filled is kept.
  if (!generateur::ecrire(store_, generateur::generer(generateur::Taille::S, 1)))
    throw std::runtime_error("Démonstration : les données n’ont pas pu être écrites");
}

}  // namespace kemora
