#pragma once
// The water readings register (table "eau", codes EAU-0001): readings created and deleted,
// never edited; the page ranking the active ponds from the most urgent; a pond's history.
#include <boost/json.hpp>

#include <string_view>

#include "core/registre/registre.hpp"

namespace kemora::eau {

json::object vue(Store& store);
// The history dialog of a pond: oxygen and temperature chart points, the readings newest first.
json::object historique(Store& store, std::string_view bassinId);

// "eau.page", ".enregistrer", ".supprimer", ".controlerSuppression", ".historique" {bassinId}.
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::eau
