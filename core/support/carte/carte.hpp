#pragma once
// The pond map: ponds placed by their coordinates, GPS outlines of ponds (a table of the record
// store), and background packs imported from GeoJSON files, kept in a table of their own beside
// the records (never in a backup, kept across restores). A pack is drawn once, projected into its
// own frame; the page pans and zooms it by a transform.
#include <boost/json.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registre/registre.hpp"
#include "core/store/store.hpp"

namespace kemora::carte {

namespace json = boost::json;

inline constexpr std::size_t tailleMaxFond = 12 * 1024 * 1024;
inline constexpr std::size_t objetsMaxFond = 30000;
inline constexpr std::size_t tailleMaxContour = 100000;
inline constexpr std::size_t positionsMaxContour = 201;
inline constexpr std::size_t positionsMaxGeometrie = 300000;

struct Position {
  double lon = 0, lat = 0;
};

// Administrative level of a pack from its file's name: 2, 1 or 0.
int niveauDuPack(std::string_view nom);
// The valid positions of a geometry, walking its coordinate lists (8 levels, 300 000 positions).
std::vector<Position> pointsDeGeometrie(const json::value& geometrie);
// Area of a closed ring, in hectares.
double superficiePolygone(const std::vector<Position>& anneau);

// A pack's drawing, projected once into its own 900 × 430 frame (coordinates in thousandths of
// a unit): polygons one path each, lines and points one path each, labels and named places.
json::object dessinDuPack(const json::object& pack, std::string_view nom);

// What an outline file gives: the outline to store, or the refusal.
struct ResultatContour {
  std::optional<json::object> contour;
  std::string erreur;
};
ResultatContour lireContour(std::string_view texte, const json::array& bassins);

// The features an imported pack keeps, or the refusal.
struct ResultatFond {
  std::optional<json::array> objets;
  std::string erreur;
};
ResultatFond lireFond(std::string_view texte);

json::object vue(Store& store, const json::object& args);

void enregistrerCommandes(Registre& registre);

}  // namespace kemora::carte
