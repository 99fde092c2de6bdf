#pragma once
// How a record names the farmer or the farm it is attached to, on every page that shows one.
#include <boost/json.hpp>

#include <string>

namespace kemora {

// "{prenom} {nom}" of the farmer; "Non rattaché" when no farmer has the id (nullptr).
std::string libellePisciculteur(const boost::json::object* pisciculteur);
// The farm's nom; "Non rattaché" when no farm has the id (nullptr).
std::string libelleFerme(const boost::json::object* ferme);

}  // namespace kemora
