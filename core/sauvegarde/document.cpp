#include "core/sauvegarde/document.hpp"

#include "core/sauvegarde/sha256.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/utf8.hpp"

namespace kemora {

namespace {
// The document is escaped, hashed and written by pieces of this size, never held whole.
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

namespace {
std::string enteteDocument(const std::string& creeLe, std::int64_t enregistrements, const std::string& controle) {
  std::string entete = texteJson(json::object{
      {"format", formatSauvegarde},
      {"versionFormat", 1},
      {"produit", json::object{{"id", produitId}, {"nom", produitNom}, {"version", produitVersion}}},
      {"creeLe", creeLe},
      {"enregistrements", enregistrements},
      {"controle", controle},
  });
  entete.pop_back();
  entete += ",\"donnees\":";
  return entete;
}

class SortieTexte final : public SortieSauvegarde {
 public:
  explicit SortieTexte(std::string& texte) : texte_(texte) {}
  void ajouter(std::string_view morceau) override { texte_ += morceau; }
  void remplacerDebut(std::string_view debut, std::size_t longueur) override { texte_.replace(0, longueur, debut); }

 private:
  std::string& texte_;
};
}  // namespace

ResumeSauvegarde ecrireSauvegarde(Store& store, SortieSauvegarde& sortie) {
  ResumeSauvegarde r;
  r.creeLe = store.maintenantIso();
  const std::vector<std::string> cles = store.clesSauvegardees();
  // The header comes first but needs the digest of `donnees`: a header of the same length is
  // written first (the count is known from the rows, the digest has a fixed length), then
  // `donnees` piece by piece while it is hashed, then the true header in its place.
  const std::string provisoire = enteteDocument(r.creeLe, enregistrementsDuStore(store), std::string(64, '0'));
  sortie.ajouter(provisoire);
  Sha256 sha;
  std::string morceau;
  morceau.reserve(tailleMorceau + (tailleMorceau >> 2));
  auto vider = [&] {
    sha.ajouter(morceau);
    sortie.ajouter(morceau);
    r.taille += morceau.size();
    morceau.clear();
  };
  // A long piece is escaped in slices, so the buffer never holds much more than a slice.
  auto echapper = [&](std::string_view texte) {
    while (!texte.empty()) {
      const std::string_view tranche = texte.substr(0, tailleMorceau);
      ecrireContenuChaineJson(morceau, tranche);
      texte.remove_prefix(tranche.size());
      if (morceau.size() >= tailleMorceau) vider();
    }
  };
  morceau += '{';
  for (std::size_t i = 0; i < cles.size(); ++i) {
    if (i > 0) morceau += ',';
    ecrireChaineJson(morceau, cles[i]);
    morceau += ":\"";
    r.enregistrements += store.parcourirTexte(cles[i], [&](std::string_view texte) {
      if (utf8Valide(texte)) return echapper(texte);
      echapper(remplacerFautesUtf8(texte));
      for (std::string& nom : fichesReparees(cles[i], texte)) r.reparations.push_back(std::move(nom));
    });
    morceau += '"';
  }
  morceau += '}';
  vider();
  // Outside the digest: the names of the repaired records, for the restore's notice.
  std::string fin;
  if (!r.reparations.empty()) {
    json::array noms;
    for (const std::string& n : r.reparations) noms.emplace_back(n);
    fin += ",\"reparations\":";
    ecrireTexteJson(fin, noms);
  }
  fin += '}';
  sortie.ajouter(fin);
  const std::string entete = enteteDocument(r.creeLe, r.enregistrements, sha.hex());
  sortie.remplacerDebut(entete, provisoire.size());
  r.taille += entete.size() + fin.size();
  return r;
}

DocumentSauvegarde documentSauvegarde(Store& store) {
  DocumentSauvegarde d;
  SortieTexte sortie(d.texte);
  ResumeSauvegarde r = ecrireSauvegarde(store, sortie);
  d.creeLe = r.creeLe;
  d.enregistrements = r.enregistrements;
  d.reparations = std::move(r.reparations);
  return d;
}

json::object construireSauvegarde(Store& store) {
  boost::system::error_code ec;
  return analyserJson(documentSauvegarde(store).texte, ec).as_object();
}

}  // namespace kemora
