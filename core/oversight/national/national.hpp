#pragma once
// The national dashboard: farmers, farms, site areas, fish in ponds, harvests and stock alerts
// for Niger or one of its places, for a value chain or a species. Place names are free texts
// of the registers, matched with memeLieu (case, accents, apostrophes and spacing ignored).
// The registers are read and folded once per change of their tables; each choice of the page
// only filters what was folded.
//   "national.page" {filiere?, region?, departement?, commune?, espece?}
//   → {choix, cartes, recoltes, especes, regions, stocks, transformations, registresIllisibles}
#include <boost/json.hpp>

#include <array>
#include <string_view>
#include <vector>

#include "core/registre/registre.hpp"
#include "core/store/store.hpp"

namespace kemora::national {

namespace json = boost::json;

struct Region {
  std::string_view id, nom;
};
inline constexpr std::array<Region, 8> regions{{{"NE-1", "Agadez"},
                                                {"NE-2", "Diffa"},
                                                {"NE-3", "Dosso"},
                                                {"NE-4", "Maradi"},
                                                {"NE-8", "Niamey"},
                                                {"NE-5", "Tahoua"},
                                                {"NE-6", "Tillabéri"},
                                                {"NE-7", "Zinder"}}};

struct Filiere {
  std::string_view id, libelle;
  bool toutes = false;                 // covers every species
  std::vector<std::string_view> especes;
};
const std::vector<Filiere>& filieres();

struct Choix {
  std::string_view filiere = "toutes", region, departement, commune, espece;
};
Choix choixDemande(const json::object& args);

json::object vue(Store& store, const Choix& choix);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::national
