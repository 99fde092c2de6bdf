#pragma once
// The maintenance log of the equipment: stored without id, oldest first, each addressed by its
// code (MNT-0001). Never edited nor deleted; its status only moves forward (Prévue, En cours,
// Terminée), so a planned intervention gone by can always be closed.
#include <array>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::maintenances {

inline constexpr std::array<StatutTeinte, 3> statuts{
    {{"Prévue", "gris"}, {"En cours", "bleu"}, {"Terminée", "vert"}}};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::maintenances
