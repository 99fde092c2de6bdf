#pragma once
// The equipment register: aerators, pumps, nets, measuring kits, with their state and
// assignment. Stored without id, oldest first, each addressed by its code (EQP-0001); added and
// edited, never deleted.
#include <array>
#include <string>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::equipements {

inline constexpr std::array<StatutTeinte, 4> etats{
    {{"Disponible", "vert"}, {"En service", "bleu"}, {"En panne", "rouge"}, {"Hors service", "gris"}}};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::equipements
