// GeoJSON read for the map: positions, pack levels, outline areas, and each pack's drawing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/support/carte/carte.hpp"

namespace kemora::carte {

namespace {

// Converts ASCII letters only. The bytes of an accented UTF-8 letter pass through unchanged,
// whatever the locale.
char minuscule(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool espace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// "adm2" standing alone in the lower-cased name: start, "-", "_" or a space before; end, "-",
// "_", "." or a space after.
bool motSeul(const std::string& nom, std::string_view mot) {
  // Tries each occurrence in turn, because an embedded one must not hide a later one that stands
  // alone. In "xadm2_adm2.json" the match at 1 fails on the "x" before it, then the match at 6 has
  // "_" before and "." after, so the result is true.
  for (std::size_t p = nom.find(mot); p != std::string::npos; p = nom.find(mot, p + 1)) {
    const bool avant = p == 0 || nom[p - 1] == '-' || nom[p - 1] == '_' || espace(nom[p - 1]);
    const std::size_t f = p + mot.size();
    const bool apres = f == nom.size() || nom[f] == '-' || nom[f] == '_' || nom[f] == '.' || espace(nom[f]);
    if (avant && apres) return true;
  }
  return false;
}

// Collects positions depth first. A list whose first two elements are numbers is a position,
// longitude then latitude, and further numbers in it are ignored; any other list is walked element
// by element. A position out of range is dropped without stopping its neighbours.
void parcourir(const json::value& v, int profondeur, std::vector<Position>& sortie) {
  if (!v.is_array() || sortie.size() >= positionsMaxGeometrie) return;
  const json::array& a = v.get_array();
  if (a.size() >= 2 && a[0].is_number() && a[1].is_number()) {
    const double lon = a[0].to_number<double>(), lat = a[1].to_number<double>();
    if (std::isfinite(lon) && std::isfinite(lat) && std::fabs(lon) <= 180 && std::fabs(lat) <= 90)
      sortie.push_back({lon, lat});
    return;
  }
  // The depth is tested after the position case, so a call made at depth 8 can still read a
  // position but never goes down into a list. sousChemin relies on this.
  if (profondeur >= 8) return;
  for (const json::value& e : a) {
    parcourir(e, profondeur + 1, sortie);
    if (sortie.size() >= positionsMaxGeometrie) return;
  }
}

// The returned view points into v and must not outlive it. It is empty when v is not an object or
// has no textual type.
std::string_view typeDe(const json::value& v) {
  const json::value* t = v.is_object() ? v.get_object().if_contains("type") : nullptr;
  return t && t->is_string() ? std::string_view(t->get_string()) : std::string_view();
}

// A missing property, one that is not text and a blank one all give the empty string, so callers
// need only test empty().
std::string textePropriete(const json::object& objet, std::string_view nom) {
  const json::value* p = objet.if_contains("properties");
  const json::value* v = p && p->is_object() ? p->get_object().if_contains(nom) : nullptr;
  if (!v || !v->is_string()) return {};
  std::string_view t = v->get_string();
  const auto d = t.find_first_not_of(" \t\r\n");
  if (d == std::string_view::npos) return {};
  return std::string(t.substr(d, t.find_last_not_of(" \t\r\n") - d + 1));
}

// The frame a pack is drawn in: the view of its own bounds, as the page's background view.
struct Cadre {
  // Centre in degrees, then half extents: the frame reaches etendueLon to each side of the centre
  // and etendueLat above and below it. Both must stay above zero, since point divides by them.
  double lon = 0, lat = 0, etendueLon = 0.1, etendueLat = 0.1;
};

// 24 characters hold any 64-bit integer with its sign. to_chars writes no final zero, so the end
// comes from r.ptr.
void nombre(std::string& d, double v) {
  char tampon[24];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, static_cast<long long>(std::llround(v)));
  d.append(tampon, r.ptr);
}

// Writes a position projected into the frame, in thousandths of a unit.
void point(std::string& d, const Cadre& c, const Position& p) {
  // The centre falls at (450, 215). A position etendueLon east of it is written 810000, and one
  // etendueLat north of it 50000: latitude is subtracted because y grows downwards in the drawing.
  nombre(d, (450 + (p.lon - c.lon) / c.etendueLon * 360) * 1000);
  d += ' ';
  nombre(d, (215 - (p.lat - c.lat) / c.etendueLat * 165) * 1000);
}

// One sub-path per list of positions (a line or a ring).
void sousChemin(std::string& d, const Cadre& c, const json::value& liste, bool ferme) {
  std::vector<Position> pts;
  // Depth 8 makes each element count only if it is itself a position; a deeper list adds nothing.
  // Invalid positions are skipped, so the line joins the valid ones on either side.
  if (liste.is_array())
    for (const json::value& e : liste.get_array()) parcourir(e, 8, pts);
  if (pts.empty()) return;
  d += 'M';
  point(d, c, pts[0]);
  for (std::size_t i = 1; i < pts.size(); ++i) {
    d += 'L';
    point(d, c, pts[i]);
  }
  if (ferme) d += 'Z';
}

const json::value* coordonnees(const json::value& geometrie) {
  return geometrie.is_object() ? geometrie.get_object().if_contains("coordinates") : nullptr;
}

}  // namespace

int niveauDuPack(std::string_view nomFichier) {
  std::string nom;
  for (char c : nomFichier) nom += minuscule(c);
  if (motSeul(nom, "adm2")) return 2;
  if (motSeul(nom, "adm1")) return 1;
  // Any single byte may stand between the 8 and "regions": "8_regions" and "8-regions" give 1,
  // while "8regions" does not. Nothing is checked before the 8, so "18 regions" gives 1 as well.
  // The size test keeps the comparison within the name.
  for (std::size_t p = nom.find('8'); p != std::string::npos; p = nom.find('8', p + 1))
    if (p + 9 <= nom.size() && nom.compare(p + 2, 7, "regions") == 0) return 1;
  return 0;
}

std::vector<Position> pointsDeGeometrie(const json::value& geometrie) {
  std::vector<Position> sortie;
  if (typeDe(geometrie) == "GeometryCollection") return sortie;
  if (const json::value* c = coordonnees(geometrie)) parcourir(*c, 0, sortie);
  return sortie;
}

// Shoelace formula on positions turned into metres, with one cosine, that of the mean latitude,
// for the whole ring. The loop adds no closing edge, so the last position must repeat the first. A
// square of 0.001° at the equator has sides of about 111.32 m and gives about 1.239 ha. The
// absolute value makes the direction of the ring irrelevant.
double superficiePolygone(const std::vector<Position>& anneau) {
  if (anneau.size() < 3) return 0;
  constexpr double rayon = 6378137, radian = std::numbers::pi / 180;
  double phi = 0;
  for (const auto& p : anneau) phi += p.lat;
  phi = phi / double(anneau.size()) * radian;
  const double cosPhi = std::cos(phi);
  double somme = 0;
  for (std::size_t i = 0; i + 1 < anneau.size(); ++i) {
    const double xi = anneau[i].lon * radian * rayon * cosPhi, yi = anneau[i].lat * radian * rayon;
    const double xj = anneau[i + 1].lon * radian * rayon * cosPhi, yj = anneau[i + 1].lat * radian * rayon;
    somme += xi * yj - xj * yi;
  }
  return std::fabs(somme) / 2 / 10000;
}

// Works in two passes, because no position can be projected before the bounds of the whole pack
// are known. The first gathers positions and bounds, the second writes the paths, labels and
// places.
json::object dessinDuPack(const json::object& pack, std::string_view nom) {
  const json::value* f = pack.if_contains("features");
  static const json::array vide;
  const json::array& objets = f && f->is_array() ? f->get_array() : vide;
  const int niveau = niveauDuPack(nom);

  // Bounds over every valid position.
  double minLon = 1e9, maxLon = -1e9, minLat = 1e9, maxLat = -1e9;
  bool borne = false;
  // Shares its indexes with objets. An empty entry makes the second pass skip the feature, and a
  // filled one proves that it is an object with a geometry, which get_object and at rely on there.
  std::vector<std::vector<Position>> points(objets.size());
  for (std::size_t i = 0; i < objets.size(); ++i) {
    const json::value* g = objets[i].is_object() ? objets[i].get_object().if_contains("geometry") : nullptr;
    if (!g) continue;
    points[i] = pointsDeGeometrie(*g);
    for (const auto& p : points[i]) {
      minLon = std::min(minLon, p.lon), maxLon = std::max(maxLon, p.lon);
      minLat = std::min(minLat, p.lat), maxLat = std::max(maxLat, p.lat);
      borne = true;
    }
  }
  Cadre c;
  if (borne) {
    c.lon = (minLon + maxLon) / 2, c.lat = (minLat + maxLat) / 2;
    // Half of each span plus a 12 % margin, with a floor of 0.1° so that a pack made of a single
    // point still has a frame.
    c.etendueLat = std::max(0.1, (maxLat - minLat) / 2 * 1.12);
    c.etendueLon = std::max(0.1, (maxLon - minLon) / 2 * 1.12);
    // Degrees per unit, the larger of the two needs, so that both axes share one scale and
    // everything fits. Spans of 6° by 4° give half extents of 3.36 and 2.24; k is 2.24 / 165,
    // about 0.01358, and etendueLon widens to about 4.89.
    const double k = std::max(c.etendueLat / 165, c.etendueLon / 360);
    c.etendueLat = k * 165, c.etendueLon = k * 360;
  }

  json::array polygones, etiquettes, localites;
  std::string lignes, ponctuels;
  for (std::size_t i = 0; i < objets.size(); ++i) {
    if (points[i].empty()) continue;
    const json::object& objet = objets[i].get_object();
    const json::value& g = objet.at("geometry");
    const std::string_view type = typeDe(g);
    const json::value* coords = coordonnees(g);
    if (!coords || !coords->is_array()) continue;
    if (type == "Polygon" || type == "MultiPolygon") {
      std::string d;
      // Appends every ring to the same d, so the holes of a polygon and all the parts of a
      // MultiPolygon end up in one path.
      auto polygone = [&](const json::value& anneaux) {
        if (anneaux.is_array())
          for (const json::value& a : anneaux.get_array()) sousChemin(d, c, a, true);
      };
      if (type == "Polygon") {
        polygone(*coords);
      } else {
        for (const json::value& p : coords->get_array()) polygone(p);
      }
      // d can be empty although positions were found: pointsDeGeometrie accepts deeper nesting
      // than the ring reading does.
      if (!d.empty()) polygones.push_back(json::string(d));
      if (niveau > 0) {
        std::string nomAdmin = textePropriete(objet, "name");
        if (nomAdmin.empty()) nomAdmin = textePropriete(objet, "shapeName");
        if (!nomAdmin.empty()) {
          // The label goes to the middle of the feature's own bounding box, taken over all its
          // parts; for a curved or scattered shape that may lie outside it.
          double a = 1e9, b = -1e9, e = 1e9, h = -1e9;
          for (const auto& p : points[i]) a = std::min(a, p.lon), b = std::max(b, p.lon), e = std::min(e, p.lat), h = std::max(h, p.lat);
          etiquettes.push_back(json::object{{"nom", nomAdmin}, {"lon", (a + b) / 2}, {"lat", (e + h) / 2}});
        }
      }
    } else if (type == "LineString") {
      sousChemin(lignes, c, *coords, false);
    } else if (type == "MultiLineString") {
      for (const json::value& l : coords->get_array()) sousChemin(lignes, c, l, false);
    } else if (type == "Point" || type == "MultiPoint") {
      for (const auto& p : points[i]) {
        ponctuels += 'M';
        point(ponctuels, c, p);
        // A move alone draws nothing in an SVG path. The zero-length segment gives the stroke
        // something to put its round or square caps on.
        ponctuels += "h0";
      }
      if (type == "Point") {
        const std::string nomLieu = textePropriete(objet, "name");
        const json::value* pr = objet.if_contains("properties");
        const json::value* lieu = pr && pr->is_object() ? pr->get_object().if_contains("place") : nullptr;
        if (!nomLieu.empty() && lieu && lieu->is_string())
          localites.push_back(json::object{
              {"nom", nomLieu}, {"type", lieu->get_string()}, {"lon", points[i][0].lon}, {"lat", points[i][0].lat}});
      }
    }
  }
  json::object d;
  d["niveau"] = niveau;
  // Counts all the features of the pack, including those that gave no drawing.
  d["objets"] = objets.size();
  d["cadre"] = borne ? json::value(json::object{{"lon", c.lon}, {"lat", c.lat}, {"etendueLon", c.etendueLon},
                                                 {"etendueLat", c.etendueLat}})
                     : json::value(nullptr);
  // West, south, east, north. Like the frame, it is null when no valid position was found, so the
  // starting values of 1e9 never leave this function.
  d["bornes"] = borne ? json::value(json::array{minLon, minLat, maxLon, maxLat}) : json::value(nullptr);
  d["polygones"] = std::move(polygones);
  d["lignes"] = std::move(lignes);
  d["points"] = std::move(ponctuels);
  d["etiquettes"] = std::move(etiquettes);
  d["localites"] = std::move(localites);
  return d;
}

}  // namespace kemora::carte
