#pragma once
// The ponds and cages register (table "bassins", codes BAS-0001): its rules and its page view
// with volume, capacity, load, density and status of each pond.
#include <boost/json.hpp>

#include <array>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"

namespace kemora::bassins {

inline constexpr std::array<std::string_view, 2> aerations{"Non", "Oui"};
inline constexpr std::array<std::string_view, 2> statuts{"Actif", "Inactif"};

json::object nouveau();
// Rows with their figures and status, stat cards, the new record's defaults, the choices.
VueEnLignes vue(Store& store);
// "bassins.page", ".enregistrer", ".supprimer", ".controlerSuppression", and
// "bassins.volume" {surface, profondeur} → {volume: "… m³"} for the form's read-only field.
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::bassins
