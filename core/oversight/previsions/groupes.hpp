#pragma once
// What-if groups of the quantities already recorded: lines grouped by name (lower case, French
// rules) and exact unit, never converted nor mixed across units.
//   auto g = grouperQuantites(lignesDeFiches(recoltes, "produit", false));
//   // "Tilapia frais" 100 kg + "tilapia frais" 50 kg → {"Tilapia frais", "kg", 150, 0, 2}
#include <boost/json.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/production/figures/contexte.hpp"

namespace kemora::previsions {

namespace json = boost::json;

// A line in any other unit ("g", "Kg", blank…) is left out of every simulation.
inline constexpr std::array<std::string_view, 7> unitesPermises{"kg",     "tonnes", "litres",  "sacs",
                                                                 "unités", "doses",  "poissons"};
bool unitePermise(std::string_view unite);

struct LigneQuantite {
  std::string_view nom, unite;     // trimmed name; unit as stored
  std::optional<double> quantite;  // nothing when it does not read as a number
  double seuil = 0;                // alert threshold, 0 when none or negative
};

struct GroupeSimulation {
  std::string nom;    // as first met, "Non renseigné" when empty
  std::string unite;
  double quantite = 0;
  double seuil = 0;   // stocks only: summed thresholds
  std::size_t nombre = 0;
};

struct GroupeTransformation {
  std::string nom;  // finished product, else raw material, else "Produit non renseigné"
  std::string unite;
  double entree = 0, sortie = 0;
  std::size_t nombre = 0;
};

// The lines of records: name from champNom, unit "unite", quantity "quantite", and with
// seuils the threshold "seuilAlerte".
std::vector<LigneQuantite> lignesDeFiches(const Fiches& fiches, std::string_view champNom, bool seuils);
// Lines with an allowed unit and a quantity ≥ 0, summed per key, in French alphabetical
// order of name, then unit.
std::vector<GroupeSimulation> grouperQuantites(std::span<const LigneQuantite> lignes);
// Processing lines with an allowed unit, input > 0 and output ≥ 0 (a blank output is no
// output yet: left out), inputs and outputs summed per key, in French alphabetical order.
std::vector<GroupeTransformation> grouperTransformations(const Fiches& lignes);

}  // namespace kemora::previsions
