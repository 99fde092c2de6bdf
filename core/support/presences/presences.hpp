#pragma once
// The attendance log: one record per employee and day, stored without id, oldest first, each
// addressed by the random UUID in its "code". Recorded and deleted, never edited.
#include <array>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::presences {

inline constexpr std::array<StatutTeinte, 3> statuts{{{"Présent", "vert"}, {"Absent", "rouge"}, {"Congé", "orange"}}};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::presences
