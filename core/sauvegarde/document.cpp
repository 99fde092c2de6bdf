#include "core/sauvegarde/document.hpp"

#include "core/sauvegarde/sha256.hpp"
#include "core/store/json_texte.hpp"

namespace kemora {

namespace {
constexpr std::size_t longueurEmpreinte = 64;
// Escaped text is hashed by pieces of this size: no second copy of a 60 MB member.
constexpr std::size_t tailleMorceau = 1 << 20;
}  // namespace

std::int64_t enregistrementsDuTexte(std::string_view texte) { return elementsDuTableau(texte); }

std::int64_t enregistrementsDesDonnees(const json::object& donnees) {
  std::int64_t n = 0;
  for (const auto& m : donnees)
    if (m.value().is_string()) n += enregistrementsDuTexte(m.value().get_string());
  return n;
}

std::int64_t enregistrementsDuStore(Store& store) {
  std::int64_t n = 0;
  for (const std::string& c : store.clesSauvegardees()) n += store.nombreElements(c);
  return n;
}

std::string empreinteDonnees(const json::object& donnees) {
  // JSON.stringify's string escaping is exactly the digest's: quote, backslash, the five short
  // escapes, \u00xx for other controls, everything else as itself.
  Sha256 sha;
  std::string morceau = "{";
  bool premier = true;
  for (const auto& m : donnees) {
    if (!premier) morceau += ',';
    premier = false;
    ecrireChaineJson(morceau, m.key());
    morceau += ':';
    ecrireChaineJson(morceau, m.value().as_string());
    if (morceau.size() >= tailleMorceau) {
      sha.ajouter(morceau);
      morceau.clear();
    }
  }
  morceau += '}';
  sha.ajouter(morceau);
  return sha.hex();
}

DocumentSauvegarde documentSauvegarde(Store& store) {
  DocumentSauvegarde d;
  const std::vector<std::string> cles = store.clesSauvegardees();
  for (const std::string& c : cles) d.enregistrements += store.nombreElements(c);
  d.creeLe = store.maintenantIso();
  // The header is written as every other text, its digest left blank until `donnees` is written:
  // the digest covers exactly the bytes of that member, so they are hashed where they lie.
  d.texte = texteJson(json::object{
      {"format", formatSauvegarde},
      {"versionFormat", 1},
      {"produit", json::object{{"id", produitId}, {"nom", produitNom}, {"version", produitVersion}}},
      {"creeLe", d.creeLe},
      {"enregistrements", d.enregistrements},
      {"controle", std::string(longueurEmpreinte, '0')},
  });
  d.texte.pop_back();
  const std::size_t controle = d.texte.size() - 1 - longueurEmpreinte;
  d.texte += ",\"donnees\":";
  const std::size_t debut = d.texte.size();
  d.texte += '{';
  for (std::size_t i = 0; i < cles.size(); ++i) {
    if (i > 0) d.texte += ',';
    ecrireChaineJson(d.texte, cles[i]);
    d.texte += ':';
    ecrireChaineJson(d.texte, store.lireTexte(cles[i]).value_or(std::string()));
  }
  d.texte += '}';
  Sha256 sha;
  sha.ajouter(std::string_view(d.texte).substr(debut));
  d.texte.replace(controle, longueurEmpreinte, sha.hex());
  d.texte += '}';
  return d;
}

json::object construireSauvegarde(Store& store) {
  boost::system::error_code ec;
  return analyserJson(documentSauvegarde(store).texte, ec).as_object();
}

}  // namespace kemora
