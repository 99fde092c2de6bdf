#include "bench/generateur/generateur.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "bench/generateur/atelier.hpp"
#include "core/store/cles.hpp"
#include "core/store/coordonnees.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::generateur {

namespace {

// The registers built so far with their code prefix; later registers add their line here.
struct Registre {
  std::string_view nom, prefixe;
  json::array detail::Atelier::*table;
};
constexpr Registre registres[] = {
    {"pisciculteurs", "PIS", &detail::Atelier::pisciculteurs},
    {"fermes", "FRM", &detail::Atelier::fermes},
    {"bassins", "BAS", &detail::Atelier::bassins},
    {"lots", "LOT", &detail::Atelier::lots},
    {"echantillonnages", "ECH", &detail::Atelier::echantillonnages},
    {"eau", "EAU", &detail::Atelier::eau},
    {"finances", "FIN", &detail::Atelier::finances},
    {"production", "REC", &detail::Atelier::recoltes},
    {"sante", "SAN", &detail::Atelier::sante},
    {"geniteurs", "GEN", &detail::Atelier::geniteurs},
    {"reproduction", "PON", &detail::Atelier::reproduction},
    {"clients", "CLI", &detail::Atelier::clients},
    {"ventes", "VTE", &detail::Atelier::ventes},
    {"encaissements", "REC", &detail::Atelier::encaissements},
    {"achats", "ACH", &detail::Atelier::achats},
};
// Tables without codes, newest first.
constexpr std::pair<std::string_view, json::array detail::Atelier::*> journaux[] = {
    {"productionEntrees", &detail::Atelier::entrees},
};

}  // namespace

// Codes in creation order, as each record would have received the next one, then newest first.
json::array detail::enOrdre(json::array table, std::string_view prefixe) {
  std::vector<json::object*> fiches;
  fiches.reserve(table.size());
  for (auto& v : table) fiches.push_back(&v.get_object());
  std::stable_sort(fiches.begin(), fiches.end(), [](const json::object* x, const json::object* y) {
    return x->at("createdAt").get_string() < y->at("createdAt").get_string();
  });
  json::array resultat;
  resultat.reserve(table.size());
  std::size_t n = 0;
  char code[32];
  for (auto* f : fiches) {
    std::snprintf(code, sizeof code, "%.*s-%04zu", static_cast<int>(prefixe.size()), prefixe.data(), ++n);
    (*f)["code"] = code;
  }
  for (auto it = fiches.rbegin(); it != fiches.rend(); ++it) resultat.push_back(std::move(**it));
  return resultat;
}

namespace {
json::array parDate(json::array table) {
  std::stable_sort(table.begin(), table.end(), [](const json::value& x, const json::value& y) {
    return x.at("createdAt").get_string() > y.at("createdAt").get_string();
  });
  return table;
}

// A harvest entered into stock names the codes its records got: the posting, the movement's
// motif and article code, the article's note.
void nommerEntrees(const detail::Atelier& a, Jeu& jeu) {
  auto codes = [&](std::string_view nom) {
    std::unordered_map<std::string, std::string> parId;
    for (const auto& t : jeu.tables)
      if (t.cle == cle(nom))
        for (const auto& v : t.valeur.as_array())
          parId.emplace(v.at("id").get_string(), v.at("code").get_string());
    return parId;
  };
  const auto recoltes = codes("production"), stocks = codes("stocks"), lots = codes("lots");
  std::unordered_map<std::string_view, const detail::EntreeGeneree*> parRecolte, parStock, parMouvement;
  for (const auto& e : a.entreesGenerees) {
    parRecolte.emplace(e.recolteId, &e);
    parStock.emplace(e.stockId, &e);
    parMouvement.emplace(e.mouvementId, &e);
  }
  for (auto& t : jeu.tables) {
    if (t.cle != cle("stocks") && t.cle != cle("mouvements") && t.cle != cle("productionEntrees")) continue;
    for (auto& v : t.valeur.as_array()) {
      json::object& o = v.as_object();
      if (t.cle == cle("productionEntrees")) {
        o["productionCode"] = recoltes.at(std::string(o.at("productionId").get_string()));
        o["stockCode"] = stocks.at(std::string(o.at("stockId").get_string()));
      } else if (t.cle == cle("mouvements")) {
        const auto e = parMouvement.find(o.at("id").get_string());
        if (e == parMouvement.end()) continue;
        o["stockCode"] = stocks.at(e->second->stockId);
        o["motif"] = "Récolte " + recoltes.at(e->second->recolteId) + " — entrée initiale";
      } else {
        const auto e = parStock.find(o.at("id").get_string());
        if (e == parStock.end()) continue;
        o["observations"] = "Issu de la récolte " + recoltes.at(e->second->recolteId) + " (" +
                            lots.at(e->second->lotId) + ") — " + e->second->fermeNom;
      }
    }
  }
}

// The text a backup document would give these tables: each stored text inside a JSON string.
std::size_t tailleSauvegarde(const std::vector<Table>& tables) {
  std::size_t n = 330;  // format, product, creation time, record count, digest
  for (const auto& t : tables) {
    const std::string texte = texteJson(t.valeur);
    std::string chaine;
    ecrireChaineJson(chaine, texte);
    n += t.cle.size() + 4 + chaine.size();
  }
  return n;
}

// A GPS outline for one geolocated pond in eight: a square of about its declared surface around
// its position, as a surveyor's file would give it. Drawn from the codes, so no other table moves.
json::array contours(const json::array& bassins) {
  json::array liste;
  std::size_t n = 0;
  for (const auto& v : bassins) {
    const json::object& b = v.as_object();
    const auto lat = degresDecimaux(b.at("latitude").as_string()), lon = degresDecimaux(b.at("longitude").as_string());
    if (!lat || !lon || n++ % 8 != 0) continue;
    const double cote = std::sqrt(std::max(50.0, b.at("surface").to_number<double>())) / 111320;
    const double coteLon = cote / std::cos(*lat * 3.141592653589793 / 180);
    const double x = *lon - coteLon / 2, y = *lat - cote / 2;
    json::array ring;
    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})
      ring.push_back(json::array{std::round((x + dx * coteLon) * 1e7) / 1e7, std::round((y + dy * cote) * 1e7) / 1e7});
    liste.push_back(json::object{{"code", b.at("code")},
                                 {"name", b.at("nom")},
                                 {"ring", std::move(ring)},
                                 {"source", "GeoJSON importé (KML Google Earth converti, relevé GPS…)"}});
  }
  return liste;
}

}  // namespace

std::optional<Taille> tailleDepuisTexte(std::string_view texte) {
  if (texte == "S") return Taille::S;
  if (texte == "M") return Taille::M;
  if (texte == "L") return Taille::L;
  if (texte == "XL") return Taille::XL;
  return std::nullopt;
}

std::string_view texteTaille(Taille taille) {
  return taille == Taille::S ? "S" : taille == Taille::M ? "M" : taille == Taille::L ? "L" : "XL";
}

Cible cible(Taille taille) {
  switch (taille) {
    case Taille::S: return {1'000'000, 60'000'000};
    case Taille::M: return {10'000'000, 60'000'000};
    case Taille::L: break;
    case Taille::XL: return {180'000'000, 177'000'000};
  }
  // A large cooperative after a few years (the size older versions could still restore).
  return {60'000'000, 59'000'000};
}

const json::array& Jeu::table(std::string_view nom) const {
  const std::string_view c = cle(nom);
  for (const auto& t : tables)
    if (t.cle == c) return t.valeur.as_array();
  throw std::out_of_range("table absente du jeu : " + std::string(nom));
}

Jeu generer(Taille taille, std::uint64_t graine) {
  detail::Atelier a(graine);
  a.aujourdhui = detail::jourDe(jourReference);
  const Cible c = cible(taille);
  // Whole members at a time, until the texts reach the size (the backup estimate counts the
  // backslash each quotation mark gains inside a JSON string).
  while (a.octets < c.octetsStockes && a.octets + a.echappements < c.octetsSauvegarde) {
    detail::exploitation(a);
    // Support records with some members only: production keeps most of the size.
    if (a.alea.chance(0.4)) detail::soutien(a);
  }

  Jeu jeu;
  jeu.tables.push_back({std::string(cle("structure")),
                        json::object{{"nom", "Coopérative piscicole du fleuve Niger"},
                                     {"type", "Coopérative"},
                                     {"region", "Tillabéri"},
                                     {"commune", "Kollo"},
                                     {"responsable", "Moussa Issa"}}});
  for (const auto& r : registres)
    jeu.tables.push_back({std::string(cle(r.nom)), detail::enOrdre(std::move(a.*r.table), r.prefixe)});
  // The stock, once the batches have their codes (the rations' movements name them).
  detail::TablesStock stock = detail::finirStocks(a, jeu.table("lots"));
  jeu.tables.push_back({std::string(cle("stocks")), std::move(stock.stocks)});
  jeu.tables.push_back({std::string(cle("mouvements")), std::move(stock.mouvements)});
  jeu.tables.push_back({std::string(cle("distributions")), std::move(stock.distributions)});
  for (const auto& [nom, table] : journaux) jeu.tables.push_back({std::string(cle(nom)), parDate(std::move(a.*table))});
  nommerEntrees(a, jeu);
  detail::nommerCommerce(a, [&](std::string_view nom) -> json::array& {
    for (auto& t : jeu.tables)
      if (t.cle == cle(nom)) return t.valeur.as_array();
    throw std::out_of_range("table absente du jeu : " + std::string(nom));
  });
  jeu.tables.push_back({std::string(cle("contoursSig")), contours(jeu.table("bassins"))});
  // The support registers keep their own formats: oldest first, but processing batches and
  // users newest first.
  for (auto* t : {&a.transformation, &a.utilisateurs}) std::reverse(t->begin(), t->end());
  const std::pair<std::string_view, json::array detail::Atelier::*> soutiens[] = {
      {"equipements", &detail::Atelier::equipements}, {"maintenances", &detail::Atelier::maintenances},
      {"personnel", &detail::Atelier::personnel},     {"presences", &detail::Atelier::presences},
      {"formations", &detail::Atelier::formations},   {"qualite", &detail::Atelier::qualite},
      {"logistique", &detail::Atelier::logistique},   {"transformation", &detail::Atelier::transformation},
      {"utilisateurs", &detail::Atelier::utilisateurs}};
  for (const auto& [nom, table] : soutiens) jeu.tables.push_back({std::string(cle(nom)), std::move(a.*table)});
  for (const auto& t : jeu.tables) jeu.octetsStockes += texteJson(t.valeur).size();
  jeu.octetsSauvegarde = tailleSauvegarde(jeu.tables);
  return jeu;
}

bool ecrire(Store& store, const Jeu& jeu) {
  std::vector<Ecriture> ecritures;
  for (const auto& t : jeu.tables) ecritures.push_back({t.cle, t.valeur});
  return store.validerEcritures(std::move(ecritures)).ok;
}

}  // namespace kemora::generateur
