#pragma once
// The organisation that uses the application: one settings object, no id, no code.
//   "structure.page"        {}        → {structure, types}
//   "structure.enregistrer" {fiche}   → {ok: true, notice, structure} | {ok: false, notice, champ}
#include <boost/json.hpp>

#include "core/registre/registre.hpp"

namespace kemora::structure {

// What a first start shows, and what an unreadable stored text is replaced by in memory.
json::object parDefaut();
// The stored object, or the default one when the key is absent or its text is not an object.
json::object lire(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::structure
