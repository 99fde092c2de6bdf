#pragma once
// The feeding page (table "distributions", codes ALI-0001): a ration takes its feed out of the
// shared stock in the same commit (article, movement "Sortie", ration), the advised ration of
// every batch in progress, the feeds with their autonomy, the conversion index.
#include <boost/json.hpp>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"

namespace kemora::alimentation {

inline constexpr std::string_view noticeRationRefusee =
    "Ration refusée : lot, aliment ou quantité invalide (stock insuffisant ?)";
inline constexpr std::string_view noticeDateInvalide = "Date de distribution invalide";

// Rations in stored order, the feeds, the advised rations, the four cards, the dialogs' defaults.
VueEnLignes vue(Store& store);

// "alimentation.page", ".enregistrer" (a ration), ".supprimer", ".controlerSuppression" (refused:
// rations are kept).
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::alimentation
