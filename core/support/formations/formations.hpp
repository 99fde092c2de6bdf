#pragma once
// Training sessions: theme, trainer, place, first and last day, status. Appended at the end of
// their table, edited and deleted by id.
#include <array>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::formations {

inline constexpr std::array<StatutTeinte, 3> statuts{
    {{"Planifiée", "bleu"}, {"En cours", "orange"}, {"Terminée", "vert"}}};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::formations
