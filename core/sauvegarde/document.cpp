#include "core/sauvegarde/document.hpp"

#include "core/sauvegarde/sha256.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/utf8.hpp"

namespace kemora {

namespace {
// Room for the header before `donnees`: the product, the date, the count and the digest.
constexpr std::size_t placeEntete = 512;
// Escaped text is hashed by pieces of this size: no second copy of a 60 MB member.
constexpr std::size_t tailleMorceau = 1 << 20;
// What a repaired piece of a key's text holds: its record's code (else its id), or, for a text
// kept whole, each record of it whose text was not well formed; the register alone otherwise.
std::vector<std::string> fichesReparees(std::string_view cle, std::string_view morceau) {
  const std::string registre(nomRegistre(cle));
  auto nom = [&](const json::value& v) {
    const json::object* o = v.if_object();
    for (const char* champ : {"code", "id"})
      if (const json::value* c = o ? o->if_contains(champ) : nullptr; c && c->is_string() && !c->get_string().empty())
        return registre + " " + remplacerFautesUtf8(std::string_view(c->get_string()));
    return registre;
  };
  boost::system::error_code ec;
  const json::value v = analyserJsonOctets(morceau, ec);
  if (ec) return {registre};
  if (!v.is_array()) return {nom(v)};
  std::vector<std::string> noms;
  for (const json::value& e : v.get_array())
    if (!utf8Valide(texteJson(e))) noms.push_back(nom(e));
  if (noms.empty()) noms.push_back(registre);
  return noms;
}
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
  d.creeLe = store.maintenantIso();
  const std::vector<std::string> cles = store.clesSauvegardees();
  // `donnees` is written first, behind room left for the header (which needs the record count
  // found on the way), each table escaped straight from its rows; the digest covers exactly
  // the bytes of that member and is taken where they lie. Any backup that can be restored fits
  // the reserved size, so the text is never copied while it grows.
  std::string& t = d.texte;
  t.reserve(tailleMaxSauvegarde + placeEntete);
  t.assign(placeEntete, ' ');
  t += '{';
  for (std::size_t i = 0; i < cles.size(); ++i) {
    if (i > 0) t += ',';
    ecrireChaineJson(t, cles[i]);
    t += ":\"";
    d.enregistrements += store.parcourirTexte(cles[i], [&](std::string_view morceau) {
      if (utf8Valide(morceau)) {
        ecrireContenuChaineJson(t, morceau);
        return;
      }
      ecrireContenuChaineJson(t, remplacerFautesUtf8(morceau));
      for (std::string& nom : fichesReparees(cles[i], morceau)) d.reparations.push_back(std::move(nom));
    });
    t += '"';
  }
  t += '}';
  Sha256 sha;
  sha.ajouter(std::string_view(t).substr(placeEntete));
  std::string entete = texteJson(json::object{
      {"format", formatSauvegarde},
      {"versionFormat", 1},
      {"produit", json::object{{"id", produitId}, {"nom", produitNom}, {"version", produitVersion}}},
      {"creeLe", d.creeLe},
      {"enregistrements", d.enregistrements},
      {"controle", sha.hex()},
  });
  entete.pop_back();
  entete += ",\"donnees\":";
  if (!d.reparations.empty()) {
    json::array noms;
    for (const std::string& n : d.reparations) noms.emplace_back(n);
    t += ",\"reparations\":";
    ecrireTexteJson(t, noms);
  }
  t += '}';
  if (entete.size() <= placeEntete)
    t.replace(0, placeEntete, entete);
  else
    t = entete + t.substr(placeEntete);
  return d;
}

json::object construireSauvegarde(Store& store) {
  boost::system::error_code ec;
  return analyserJson(documentSauvegarde(store).texte, ec).as_object();
}

}  // namespace kemora
