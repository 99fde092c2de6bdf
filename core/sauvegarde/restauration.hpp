#pragma once
// Putting a verified backup back: a safety copy of the current state first, then every
// table replaced in one store transaction, so a refused write leaves the old tables whole.
#include <optional>

#include "core/sauvegarde/enregistrement.hpp"
#include "core/sauvegarde/verification.hpp"
#include "core/store/store.hpp"

namespace kemora {

// Answers the pre-restore backup when one was made (none for an empty store).
// Throws Refus with the pre-restore backup's error (nothing changed) or the rollback text.
// Without the host, the pre-restore backup goes where enregistrerSauvegarde puts a download.
std::optional<SauvegardeEnregistree> restaurerSauvegarde(Store& store, const SauvegardeVerifiee& verifiee,
                                                         HoteSauvegardes* hote,
                                                         const std::filesystem::path& telechargement = {});

}  // namespace kemora
