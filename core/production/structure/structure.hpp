#pragma once
// The organisation that uses the application: one settings object, no id, no code.
//   "structure.page"        {}        → {structure, types}
//   "structure.enregistrer" {fiche}   → {ok: true, notice, structure, copieDeSecurite?} | {ok: false, notice, champ}
// Saving over an unreadable stored text first writes a backup of the whole store
// (copieDeSecurite: {chemin, dossier, enregistrements, telechargement?} as a backup answers).
#include <boost/json.hpp>

#include <array>
#include <functional>
#include <string_view>

#include "core/registre/registre.hpp"

namespace kemora::structure {

// Optional fields beside the name, printed on the commercial documents when filled; an older
// organisation text has none of them and reads as before.
inline constexpr std::array<std::string_view, 4> champsIdentite{"adresse", "telephone", "nif", "rccm"};

// What a first start shows, and what an unreadable stored text is replaced by in memory.
json::object parDefaut();
// The stored object, or the default one when the key is absent or its text is not an object.
json::object lire(Store& store);
// Writes a backup of the store and answers it; throws Refus (nothing written) when it fails.
using CopieDeSecurite = std::function<json::object(Noyau&)>;
void enregistrerCommandes(Registre& registre, CopieDeSecurite copieDeSecurite);

}  // namespace kemora::structure
