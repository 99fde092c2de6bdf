#pragma once
// The broodstock register (table "geniteurs", codes GEN-0001): one record per breeder, its exit
// and reinstatement, deletion refused while health records or spawns name it, the page view
// with its filters and the animal sheet.
#include <boost/json.hpp>

#include <array>
#include <cstddef>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"

namespace kemora::geniteurs {

inline constexpr std::array<std::string_view, 2> sexes{"Femelle", "Mâle"};
inline constexpr std::array<std::string_view, 5> origines{"Produit sur place", "Acheté", "Pêche naturelle", "Don",
                                                          "Autre"};

// A new animal's fields: a Clarias female of the first farm, entered today.
json::object nouveau(Store& store);
// Health records aimed at the animal and spawns where it is female or male; a damaged table
// refuses (a count read from it would let the history be lost).
std::size_t historique(Store& store, std::string_view id);
// Rows in table order, the four cards, the form's defaults and choices.
VueEnLignes vue(Store& store);
// The animal sheet: figures, identification, productivity, spawns and health records.
json::object feuille(Store& store, std::string_view id);

// "geniteurs.page", ".enregistrer", ".supprimer", ".controlerSuppression", ".sortie",
// ".reintegrer", ".fiche".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::geniteurs
