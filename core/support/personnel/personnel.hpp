#pragma once
// The staff register: farm workers, guards, hatchery technicians, fishermen and their
// contracts. Stored without id, oldest first, each addressed by the registration number
// ("matricule") typed at creation: unique without regard to case, never changed. Added and
// edited, never deleted (attendance points to it).
#include <array>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::personnel {

inline constexpr std::array<StatutTeinte, 3> statuts{{{"Actif", "vert"}, {"En congé", "orange"}, {"Inactif", "gris"}}};
inline constexpr std::array<std::string_view, 4> contrats{"CDI", "CDD", "Saisonnier", "Journalier"};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::personnel
