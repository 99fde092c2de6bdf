#pragma once
// How a record names the farmer or the farm it is attached to, on every page that shows one.
#include <boost/json.hpp>

#include <string>

#include "core/store/index.hpp"

namespace kemora {

// "{prenom} {nom}" of the farmer; "Non rattaché" when no farmer has the id (nullptr).
std::string libellePisciculteur(const boost::json::object* pisciculteur);
// The farm's nom; "Non rattaché" when no farm has the id (nullptr).
std::string libelleFerme(const boost::json::object* ferme);
// "{pond} · {farm}", wherever a pond is named in a list or a table (many farms have an "Étang 2");
// the pond's name alone when it has no farm; "—" when there is no pond.
std::string libelleBassin(const boost::json::object* bassin, const IndexParId& fermes);
// The choice of a pond in a form's list: "{code} · {pond} · {farm}".
std::string choixBassin(const boost::json::object& bassin, const IndexParId& fermes);

}  // namespace kemora
