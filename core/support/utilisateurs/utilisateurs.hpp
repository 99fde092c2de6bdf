#pragma once
// The users register: people who work with the system, their identifier, function,
// organisation and an administrative role. A register only: the roles and statuses recorded
// here govern no operation (the application has no login by design). New users go to the head
// of the table; edited, suspended and reactivated by id, never deleted.
#include <array>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::utilisateurs {

inline constexpr std::array<std::string_view, 6> roles{"Administrateur", "Responsable", "Agent de terrain",
                                                       "Vétérinaire",    "Comptable",   "Consultant"};
inline constexpr std::array<StatutTeinte, 2> statuts{{{"Actif", "vert"}, {"Suspendu", "orange"}}};

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::utilisateurs
