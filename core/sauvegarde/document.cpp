#include "core/sauvegarde/document.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "core/store/json_texte.hpp"

namespace kemora {

std::int64_t enregistrementsDuTexte(std::string_view texte) {
  if (texte.empty()) return 0;
  boost::system::error_code ec;
  json::value v = analyserJson(texte, ec);
  if (ec || !v.is_array()) return 0;
  return static_cast<std::int64_t>(v.get_array().size());
}

std::int64_t enregistrementsDesDonnees(const json::object& donnees) {
  std::int64_t n = 0;
  for (const auto& m : donnees)
    if (m.value().is_string()) n += enregistrementsDuTexte(m.value().get_string());
  return n;
}

std::int64_t enregistrementsDuStore(Store& store) {
  std::int64_t n = 0;
  for (const std::string& c : store.clesSauvegardees())
    if (auto t = store.lireTexte(c)) n += enregistrementsDuTexte(*t);
  return n;
}

std::string empreinteDonnees(const json::object& donnees) {
  // JSON.stringify's string escaping is exactly the digest's: quote, backslash, the five short
  // escapes, \u00xx for other controls, everything else as itself.
  std::string texte = "{";
  bool premier = true;
  for (const auto& m : donnees) {
    if (!premier) texte += ',';
    premier = false;
    ecrireChaineJson(texte, m.key());
    texte += ':';
    ecrireChaineJson(texte, m.value().as_string());
  }
  texte += '}';

  if (sodium_init() < 0) throw std::runtime_error("libsodium indisponible");
  std::array<unsigned char, crypto_hash_sha256_BYTES> somme{};
  crypto_hash_sha256(somme.data(), reinterpret_cast<const unsigned char*>(texte.data()), texte.size());
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), somme.data(), somme.size());
  return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

json::object construireSauvegarde(Store& store) {
  json::object donnees;
  std::int64_t enregistrements = 0;
  for (const std::string& c : store.clesSauvegardees()) {
    std::string texte = store.lireTexte(c).value_or(std::string());
    enregistrements += enregistrementsDuTexte(texte);
    donnees.emplace(c, std::move(texte));
  }
  std::string controle = empreinteDonnees(donnees);
  return json::object{
      {"format", formatSauvegarde},
      {"versionFormat", 1},
      {"produit", json::object{{"id", produitId}, {"nom", produitNom}, {"version", produitVersion}}},
      {"creeLe", store.maintenantIso()},
      {"enregistrements", enregistrements},
      {"controle", std::move(controle)},
      {"donnees", std::move(donnees)},
  };
}

}  // namespace kemora
