#pragma once
// The samplings register (table "echantillonnages", codes ECH-0001): control weighings of a
// batch, recorded and deleted, never edited; the growth page of the batches in progress.
#include <boost/json.hpp>

#include <string_view>

#include "core/registre/registre.hpp"

namespace kemora::echantillonnages {

// round(poidsTotal ÷ nbPeses × 100) ÷ 100, halves up.
double poidsMoyenEchantillon(double poidsTotal, double nbPeses);
// Rows of the batches in progress matching the search, newest sampling first; the cards
// follow the search except the first; the warning line; the form's choices.
json::object vue(Store& store, std::string_view recherche = {});
// The growth dialog of one batch: its chart points and its samplings, newest date first.
json::object courbe(Store& store, std::string_view lotId);

// "echantillonnages.page" {recherche?}, ".enregistrer", ".supprimer", ".controlerSuppression",
// ".courbe" {lotId}.
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::echantillonnages
