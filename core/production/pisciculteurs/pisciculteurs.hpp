#pragma once
// The farmers register (table "pisciculteurs", codes PIS-0001): its rules and its page view.
#include <boost/json.hpp>

#include <array>
#include <string_view>

#include "core/registre/registre.hpp"

namespace kemora::pisciculteurs {

inline constexpr std::array<std::string_view, 8> especes{
    "Tilapia", "Clarias (silure)", "Hétérotis", "Carpe", "Capitaine", "Heterobranchus",
    "Polyculture (plusieurs espèces)", "Autre"};
inline constexpr std::array<std::string_view, 2> sexes{"Homme", "Femme"};
inline constexpr std::array<std::string_view, 2> statuts{"Actif", "Inactif"};
// Age brackets; the empty one is shown "Non renseignée".
inline constexpr std::array<std::string_view, 3> tranchesAge{"", "Jeune", "Adulte"};

// A new farmer's fields, with the organisation's region and commune.
json::object nouveau(Store& store);
// Rows, stat cards, the new record's defaults and the form's choices.
json::object vue(Store& store);
// "pisciculteurs.page", ".enregistrer", ".supprimer", ".controlerSuppression".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::pisciculteurs
