#pragma once
// How a broodstock animal is named on every page that shows one (broodstock, health, hatchery).
//   libelleGeniteur(index.find(id) …)   // "CL-F-012 · Grande femelle" / "Géniteur non retrouvé"
#include <boost/json.hpp>

#include <string>

namespace kemora {

// identifiant (code when it is empty), then " · " and nom when nom is not empty;
// "Géniteur non retrouvé" without an animal.
std::string libelleGeniteur(const boost::json::object* geniteur);
// "♀" for a female, "♂" otherwise.
std::string_view symboleSexe(const boost::json::object& geniteur);

}  // namespace kemora
