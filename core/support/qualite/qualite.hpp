#pragma once
// Quality checks: the day, the product or batch checked, the result and the findings.
// Appended at the end of their table, edited and deleted by id.
#include <array>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::qualite {

inline constexpr std::array<StatutTeinte, 3> resultats{
    {{"À vérifier", "orange"}, {"Conforme", "vert"}, {"Non conforme", "rouge"}}};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::qualite
