#pragma once
// The farms register (table "fermes", codes FRM-0001): its rules and its page view.
#include <boost/json.hpp>

#include <array>
#include <string_view>

#include "core/registre/registre.hpp"

namespace kemora::fermes {

inline constexpr std::array<std::string_view, 5> types{"Individuelle", "Familiale", "Coopérative", "Entreprise",
                                                       "Autre"};
inline constexpr std::array<std::string_view, 6> systemes{
    "Extensif", "Semi-intensif", "Intensif", "Hors-sol (recirculation)", "Rizipisciculture", "Aquaponie"};
inline constexpr std::array<std::string_view, 6> sourcesEau{
    "Fleuve", "Lac / mare", "Forage / puits", "Canal d'irrigation", "Réseau d'eau", "Eau de pluie"};
inline constexpr std::array<std::string_view, 6> orientations{
    "Grossissement", "Écloserie (alevins)", "Mixte écloserie-grossissement", "Géniteurs",
    "Rorurovudodo associée (riz, volaille)", "Autre"};
inline constexpr std::array<std::string_view, 2> statuts{"Actif", "Inactif"};

// A new farm's fields: the first farmer of the table, the organisation's region and commune.
json::object nouveau(Store& store);
// Rows with their farmer, fish and ponds, stat cards, the new record's defaults, the choices.
json::object vue(Store& store);
// "fermes.page", ".enregistrer", ".supprimer", ".controlerSuppression".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::fermes
