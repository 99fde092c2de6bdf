#pragma once
// Deliveries and transports: the day, the reference, what is carried, the route, the carrier
// and the status. Appended at the end of their table, edited and deleted by id.
#include <array>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::logistique {

inline constexpr std::array<StatutTeinte, 4> statuts{
    {{"Planifiée", "orange"}, {"En cours", "bleu"}, {"Livrée", "vert"}, {"Annulée", "rouge"}}};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::logistique
