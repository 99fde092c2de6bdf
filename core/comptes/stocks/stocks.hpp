#pragma once
// The stock register (table "stocks", codes STK-0001): articles created, edited and deleted
// while they have no movement, movements through mouvementStock, the page view with its four
// cards and the movement history a window at a time.
#include <boost/json.hpp>

#include "core/registre/registre.hpp"

namespace kemora::stocks {

// A new article's fields.
json::object nouveau();
// Rows of every article in stored order, the four cards, the dialog's defaults and choices.
json::object vue(Store& store);
// The history panel: {lignes: the window of movements, newest first, total}. args: {debut?, nombre?}.
json::object historique(Store& store, const json::object& args);

// "stocks.page", ".enregistrer", ".supprimer", ".controlerSuppression", ".mouvement", ".historique".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::stocks
