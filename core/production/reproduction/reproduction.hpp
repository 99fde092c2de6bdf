#pragma once
// The hatchery register (table "reproduction", codes PON-0001): a female's spawn from laying
// through hatching to the fry put into a new batch, in one commit with that batch.
#include <boost/json.hpp>

#include <array>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"

namespace kemora::reproduction {

inline constexpr std::array<std::string_view, 4> methodes{"Reproduction induite (hormone)", "Ponte naturelle en bassin",
                                                          "Incubation buccale", "Ponte sur substrat"};
inline constexpr std::array<std::string_view, 3> issues{"Éclosion réussie", "Éclosion faible", "Échec"};
inline constexpr std::string_view enAttente = "En attente";

// A spawn in rearing: hatched (not a failure) and not yet put into a batch.
bool enAlevinage(const json::object& ponte);
// A spawn is finished when it failed or became a batch.
bool terminee(const json::object& ponte);

json::object nouveau(Store& store);
// Rows (in progress first, latest laying first), the four cards, the expected hatchings, the
// dialogs' defaults and choices.
VueEnLignes vue(Store& store);

// "reproduction.page", ".enregistrer", ".supprimer", ".controlerSuppression", ".eclosion",
// ".mettreEnLot".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::reproduction
