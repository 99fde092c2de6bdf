/*
 * Builds the display name and sex symbol of a broodstock animal from the text fields of its
 * record.
 */
#include "core/production/figures/geniteur.hpp"

#include "core/store/champs.hpp"

namespace kemora {

std::string libelleGeniteur(const boost::json::object* g) {
  if (!g) return "Géniteur non retrouvé";
  std::string_view identifiant = texteChamp(*g, "identifiant");
  if (identifiant.empty()) identifiant = texteChamp(*g, "code");
  const std::string_view nom = texteChamp(*g, "nom");
  return nom.empty() ? std::string(identifiant) : std::string(identifiant) + " · " + std::string(nom);
}

// Anything but the exact text "Femelle" gives ♂, an absent sex included.
std::string_view symboleSexe(const boost::json::object& g) { return texteChamp(g, "sexe") == "Femelle" ? "♀" : "♂"; }

}  // namespace kemora
