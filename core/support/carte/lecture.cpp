// Imported files checked in their fixed order: a background pack, a pond outline.
#include <cmath>

#include "core/store/champs.hpp"
#include "core/store/json_texte.hpp"
#include "core/support/carte/carte.hpp"

namespace kemora::carte {

namespace {

std::string_view typeDe(const json::value& v) {
  const json::value* t = v.is_object() ? v.get_object().if_contains("type") : nullptr;
  return t && t->is_string() ? std::string_view(t->get_string()) : std::string_view();
}

// Strips spaces, tabs and line ends at both ends only; a text made of nothing else becomes empty.
std::string sansEspaces(std::string_view t) {
  const auto d = t.find_first_not_of(" \t\r\n");
  if (d == std::string_view::npos) return {};
  return std::string(t.substr(d, t.find_last_not_of(" \t\r\n") - d + 1));
}

std::string propriete(const json::object& objet, std::string_view nom) {
  const json::value* p = objet.if_contains("properties");
  const json::value* v = p && p->is_object() ? p->get_object().if_contains(nom) : nullptr;
  return v && v->is_string() ? sansEspaces(v->get_string()) : std::string();
}

// Accepts a feature only if it has one of the six drawable types and at least one valid position.
// typeDe gives text for objects only, so the first test also makes the get_object below valid.
bool geometrieDessinable(const json::value& objet) {
  if (typeDe(objet) != "Feature") return false;
  const json::value* g = objet.get_object().if_contains("geometry");
  if (!g) return false;
  const std::string_view t = typeDe(*g);
  if (t != "Point" && t != "MultiPoint" && t != "LineString" && t != "MultiLineString" && t != "Polygon" &&
      t != "MultiPolygon")
    return false;
  return !pointsDeGeometrie(*g).empty();
}

// The reader's fault in plain French: the user sees it in a French page, never the library's English.
std::string messageJsonIllisible(const boost::system::error_code& ec) {
  using E = json::error;
  // Kept for any error that none of the cases below recognises.
  std::string_view cause = "le contenu n’est pas du JSON valide";
  if (ec == E::incomplete)
    cause = "le fichier s’arrête avant la fin des données (fichier incomplet ou tronqué)";
  else if (ec == E::extra_data)
    cause = "du texte suit la fin des données JSON";
  else if (ec == E::syntax || ec == E::expected_hex_digit || ec == E::expected_utf16_escape ||
           ec == E::illegal_leading_surrogate || ec == E::illegal_trailing_surrogate)
    cause = "erreur de syntaxe (caractère inattendu)";
  else if (ec == E::exponent_overflow)
    cause = "un nombre est trop grand";
  else if (ec == E::too_deep)
    cause = "les données sont trop imbriquées";
  else if (ec == E::object_too_large || ec == E::array_too_large || ec == E::key_too_large ||
           ec == E::string_too_large)
    cause = "un élément est trop volumineux";
  return "Fichier JSON illisible : " + std::string(cause) + ".";
}

}  // namespace

// Accepts a FeatureCollection or a lone Feature, which becomes a list of one. Features that cannot
// be drawn are left out without a message; the file is refused only when none remains.
ResultatFond lireFond(std::string_view texte) {
  boost::system::error_code ec;
  json::value v = analyserJson(texte, ec);
  if (ec) return {std::nullopt, messageJsonIllisible(ec)};
  if (!v.is_object()) return {std::nullopt, "GeoJSON invalide."};
  const std::string messageListe = "Importer une FeatureCollection GeoJSON de 30 000 objets maximum.";
  json::array objets;
  if (typeDe(v) == "FeatureCollection") {
    const json::value* f = v.get_object().if_contains("features");
    // The limit applies to the list as read, before filtering: 30 001 features are refused even if
    // only one could be drawn.
    if (!f || !f->is_array() || f->get_array().size() > objetsMaxFond) return {std::nullopt, messageListe};
    for (const json::value& o : f->get_array())
      if (geometrieDessinable(o)) objets.push_back(o);
  } else if (typeDe(v) == "Feature") {
    if (geometrieDessinable(v)) objets.push_back(v);
  } else {
    return {std::nullopt, messageListe};
  }
  if (objets.empty()) return {std::nullopt, "Aucun objet géographique valide dans ce fichier."};
  return {std::move(objets), {}};
}

// Checks go from the container to its contents, and the first failure decides the message. Each
// check also makes the accesses after it valid, so their order matters.
ResultatContour lireContour(std::string_view texte, const json::array& bassins) {
  boost::system::error_code ec;
  json::value v = analyserJson(texte, ec);
  if (ec) return {std::nullopt, messageJsonIllisible(ec)};
  if (!v.is_object()) return {std::nullopt, "GeoJSON invalide."};
  const json::value* f = v.get_object().if_contains("features");
  if (typeDe(v) != "FeatureCollection" || !f || !f->is_array() || f->get_array().size() != 1)
    return {std::nullopt, "Un seul polygone GeoJSON est attendu."};
  const json::value& objet = f->get_array()[0];
  const json::value* g = objet.is_object() ? objet.get_object().if_contains("geometry") : nullptr;
  if (!g || typeDe(*g) != "Polygon") return {std::nullopt, "Le fichier doit contenir un polygone."};
  const json::value* c = g->get_object().if_contains("coordinates");
  // Exactly one ring, hence no holes.
  if (!c || !c->is_array() || c->get_array().size() != 1 || !c->get_array()[0].is_array())
    return {std::nullopt, "Polygone simple requis."};
  const json::array& anneau = c->get_array()[0].get_array();
  // A closed triangle takes 4 positions, its first corner being repeated. The upper limit of 201
  // leaves 200 corners and the closing one.
  if (anneau.size() < 4 || anneau.size() > positionsMaxContour) return {std::nullopt, "Coordonnées invalides."};
  std::vector<Position> positions;
  json::array ring;
  for (const json::value& p : anneau) {
    const json::array* a = p.if_array();
    if (!a || a->size() < 2 || !(*a)[0].is_number() || !(*a)[1].is_number()) return {std::nullopt, "Coordonnées invalides."};
    const double lon = (*a)[0].to_number<double>(), lat = (*a)[1].to_number<double>();
    if (!std::isfinite(lon) || !std::isfinite(lat) || std::fabs(lon) > 180 || std::fabs(lat) > 90)
      return {std::nullopt, "Coordonnées invalides."};
    positions.push_back({lon, lat});
    // Copies the file's own JSON numbers, so an integer stays an integer, and drops anything after
    // the second one, such as an altitude.
    ring.push_back(json::array{(*a)[0], (*a)[1]});
  }
  // Exact comparison, without tolerance: the last position must carry the same values as the
  // first. superficiePolygone needs this closure for its last edge.
  if (positions.front().lon != positions.back().lon || positions.front().lat != positions.back().lat)
    return {std::nullopt, "Le polygone doit être fermé."};
  // Written as a negation so that a NaN would be refused too. A ring whose positions are all the
  // same gives 0 and stops here.
  if (!(superficiePolygone(positions) > 0)) return {std::nullopt, "Superficie nulle."};
  const json::object& o = objet.get_object();
  std::string code = propriete(o, "code");
  if (code.empty()) code = propriete(o, "bassinCode");
  const json::object* bassin = nullptr;
  // Codes are compared trimmed on both sides and with case respected. An empty code matches no
  // pond, even one stored without a code. The loop does not stop at a match, so with duplicate
  // codes the last pond is kept.
  for (const json::value& b : bassins)
    if (const auto* fiche = b.if_object(); fiche && !code.empty() && sansEspaces(texteChamp(*fiche, "code")) == code)
      bassin = fiche;
  if (!bassin)
    return {std::nullopt,
            "La propriété « code » du polygone doit correspondre à un bassin enregistré (ex. BAS-0001)."};
  // The file's name comes first, and the pond's own name replaces it when it is missing or blank.
  std::string nom = propriete(o, "name");
  if (nom.empty()) nom = std::string(texteChamp(*bassin, "nom"));
  return {json::object{{"code", code},
                       {"name", nom},
                       {"ring", std::move(ring)},
                       {"source", "GeoJSON importé (KML Google Earth converti, relevé GPS…)"}},
          {}};
}

}  // namespace kemora::carte
