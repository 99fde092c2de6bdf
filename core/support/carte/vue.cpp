// The map page's ponds and outlines: counters, markers, the pond table a window at a time.
#include <cstdio>

#include "core/registre/pagination.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/coordonnees.hpp"
#include "core/store/nombres.hpp"
#include "core/support/carte/carte.hpp"

namespace kemora::carte {

namespace {

struct Lieu {
  double lat = 0, lon = 0;
};

// Both coordinates are plain decimal texts within range.
std::optional<Lieu> position(const json::object& bassin) {
  const std::string_view la = texteChamp(bassin, "latitude"), lo = texteChamp(bassin, "longitude");
  const auto lat = degresDecimaux(la), lon = degresDecimaux(lo);
  // The limits themselves are accepted. One bad coordinate discards both, so a pond is either
  // fully placed or not placed at all.
  if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) return std::nullopt;
  return Lieu{*lat, *lon};
}

std::string quatreDecimales(double ha) { return afficherNombre(ha, 4); }

// Builds the whole view before any paging. Every pond with a textual name gets a row, but only
// those with a valid position get a marker too.
json::object vueComplete(Store& store) {
  const Lignes bassins = store.lireTable(cle("bassins"));
  json::array marqueurs, lignes;
  std::size_t total = 0, geolocalises = 0;
  double surface = 0;
  for (const json::value& v : *bassins) {
    const json::object& b = v.get_object();
    const json::value* nom = b.if_contains("nom");
    // Skipped before the count, so that the total equals the number of rows.
    if (!nom || !nom->is_string()) continue;
    ++total;
    const auto lieu = position(b);
    const std::string surfaceTexte = afficherNombre(b.if_contains("surface"), 2) + " m²";
    if (lieu) {
      ++geolocalises;
      // Inside the test on the position, so the surface counter sums the placed ponds only, not
      // the whole table.
      surface += nombreSouple(b.if_contains("surface"));
      std::string localisation;
      // Joins the parts that are present, from the smallest place to the largest. Without a
      // commune the result is "village, region", with no stray comma.
      for (std::string_view champ : {"village", "commune", "region"})
        if (const std::string_view t = texteChamp(b, champ); !t.empty())
          localisation += (localisation.empty() ? "" : ", ") + std::string(t);
      std::string type(texteChamp(b, "type"));
      marqueurs.push_back(json::object{
          {"id", b.at("id")},
          {"code", texteChamp(b, "code")},
          {"nom", nom->get_string()},
          {"lat", lieu->lat},
          {"lon", lieu->lon},
          {"cage", type == "Cage flottante"},
          {"detail", (type.empty() ? "" : type + " · ") + surfaceTexte + " · " + std::string(texteChamp(b, "statut")) +
                         " · " + (localisation.empty() ? "Localisation non précisée" : localisation)},
          {"gps", "GPS : " + std::string(texteChamp(b, "latitude")) + ", " + std::string(texteChamp(b, "longitude"))}});
    }
    // Rows show the coordinates as stored text, while markers carry the parsed numbers. If either
    // coordinate is invalid, both columns show a dash.
    lignes.push_back(json::object{{"id", b.at("id")},
                                  {"code", texteChamp(b, "code")},
                                  {"nom", nom->get_string()},
                                  {"surface", surfaceTexte},
                                  {"latitude", lieu ? std::string(texteChamp(b, "latitude")) : "—"},
                                  {"longitude", lieu ? std::string(texteChamp(b, "longitude")) : "—"},
                                  {"geolocalise", lieu.has_value()},
                                  {"recherche", ""}});
  }
  json::array contours;
  // Stored outlines are read more leniently than lireContour reads a file: an unreadable position
  // is skipped, and the outline is left out only when none remains. Ranges are not checked again
  // here.
  for (const json::value& v : *store.lireTableEntiere(cle("contoursSig"))) {
    const json::object* c = v.if_object();
    const json::value* code = c ? c->if_contains("code") : nullptr;
    const json::value* ring = c ? c->if_contains("ring") : nullptr;
    if (!code || !code->is_string() || !ring || !ring->is_array()) continue;
    std::vector<Position> pts;
    json::array anneau;
    for (const json::value& p : ring->get_array())
      if (const auto* a = p.if_array(); a && a->size() >= 2 && (*a)[0].is_number() && (*a)[1].is_number()) {
        pts.push_back({(*a)[0].to_number<double>(), (*a)[1].to_number<double>()});
        anneau.push_back(json::array{pts.back().lon, pts.back().lat});
      }
    if (pts.empty()) continue;
    // The area is worked out from the positions kept, not read from the record. Fewer than three
    // positions give 0.
    contours.push_back(json::object{{"code", code->get_string()},
                                    {"name", texteChamp(*c, "name")},
                                    {"ring", std::move(anneau)},
                                    {"aire", quatreDecimales(superficiePolygone(pts))}});
  }
  json::object vue;
  // The subtraction cannot go below zero, since a pond is counted as placed only after it has
  // entered the total.
  vue["compteurs"] = json::object{{"total", total},
                                  {"geolocalises", geolocalises},
                                  {"sansGps", total - geolocalises},
                                  {"surface", afficherNombre(surface, 2) + " m²"}};
  vue["marqueurs"] = std::move(marqueurs);
  vue["lignes"] = std::move(lignes);
  vue["contours"] = std::move(contours);
  vue["contoursIllisibles"] = store.estEndommagee(cle("contoursSig"));
  return vue;
}

}  // namespace

json::object vue(Store& store, const json::object& args) {
  // The two keys name the tables that vueComplete reads; keep the list in step if it comes to read
  // another. args stays out of the lambda, so the view built is the same for every window, and
  // paging is applied to it afterwards.
  const auto complete = store.garder<json::object>("carte.vue", {cle("bassins"), cle("contoursSig")},
                                                    [&] { return vueComplete(store); });
  Pagination p;
  p.filtres = {};
  return paginer(*complete, args, p);
}

}  // namespace kemora::carte
