#pragma once
// The fish batches register (table "lots", codes LOT-0001): stocking, editing, transfers
// between ponds, closing, deletion refused while records point to the batch, the page view
// and the batch sheet.
#include <boost/json.hpp>

#include <array>
#include <string>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"

namespace kemora {
class ContexteProduction;
}

namespace kemora::lots {

inline constexpr std::array<std::string_view, 5> origines{"Achat", "Écloserie interne", "Pêche naturelle", "Don",
                                                          "Autre"};
inline constexpr std::array<std::string_view, 2> issuesCloture{"Perdu", "Récolté"};

// "LOT-" and one more than the largest number that follows "LOT-" (any case) in the codes.
std::string prochainCodeLot(const json::array& table);
// A new batch's fields: the first available pond and its farm, today, the species' target.
json::object nouveau(Store& store);
// The same from a context the caller already built (the page view builds only one).
json::object nouveau(Store& store, const ContexteProduction& ctx);
// Rows with every live figure, the four cards, the forms' defaults and choices.
VueEnLignes vue(Store& store);
// The batch sheet of one batch: line, figures, harvest outlook, ponds, deaths.
json::object feuille(Store& store, std::string_view id);
// The refusal of a deletion with the counts of the records pointing to the batch.
std::optional<std::string> refusSuppression(Store& store, const json::object& lot);

// "lots.page", ".enregistrer", ".supprimer", ".controlerSuppression", ".transferer",
// ".cloturer", ".fiche".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::lots
