#pragma once
// Purchases (table "achats", codes ACH-0001): always paid, each books a protected expense and,
// by its nature, brings feed or health products into stock or stocks a new batch of fingerlings,
// all in the purchase's one commit. Never edited or deleted.
#include <boost/json.hpp>

#include <array>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/store/store.hpp"

namespace kemora::achats {

inline constexpr std::array<std::string_view, 5> natures{"Alevins / juvéniles", "Aliments", "Produits de santé",
                                                         "Matériel", "Autre"};
inline constexpr std::array<std::string_view, 4> modesPaiement{"Espèces", "Mobile Money", "Virement", "Autre"};

// Rows newest first with their links, the dialog's choices and defaults.
VueEnLignes vue(Store& store);
// "achats.page", "achats.enregistrer" {fiche: the dialog's working values}.
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::achats
