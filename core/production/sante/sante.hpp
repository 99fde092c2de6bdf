#pragma once
// The health register (table "sante", codes SAN-0001): deaths, treatments and visits aimed at a
// batch or a broodstock animal, done or planned; a realised cost booked in the finance ledger in
// the same commit as the record, which then keeps its cost, status, date, type and target.
#include <boost/json.hpp>

#include <array>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"

namespace kemora::sante {

inline constexpr std::array<std::string_view, 7> types{"Mortalité",   "Traitement",         "Désinfection", "Prophylaxie",
                                                       "Vaccination", "Visite vétérinaire", "Diagnostic"};
inline constexpr std::array<std::string_view, 2> cibles{"Lot", "Géniteur"};
inline constexpr std::array<std::string_view, 2> statuts{"Réalisé", "Planifié"};
inline constexpr std::array<std::string_view, 6> voies{"Bain (balnéation)",      "Dans l’aliment",
                                                       "Traitement de l’eau du bassin", "Épandage (chaux, sel)",
                                                       "Injection",              "Autre"};
inline constexpr std::array<std::string_view, 16> causes{
    "Manque d’oxygène",
    "Intoxication (ammoniac / nitrites)",
    "Stress thermique",
    "Streptococcose",
    "Columnaris (flexibactériose)",
    "Aéromonose (septicémie hémorragique)",
    "Saprolégniose (mycose)",
    "Ichthyophthiriose (points blancs)",
    "Trichodinose",
    "Parasites des branchies",
    "Blessure / manipulation",
    "Prédateurs (oiseaux, serpents, loutres)",
    "Cannibalisme",
    "Cause inconnue",
    "Contrôle général",
    "Désinfection entre deux cycles"};

// A new record: a death observed today in the first batch in progress.
json::object nouveau(Store& store);
// Rows newest first, the four cards, the week's mortality per batch, the calendar, the
// withdrawal warning, the form's defaults and choices.
VueEnLignes vue(Store& store);

// "sante.page", ".enregistrer", ".supprimer", ".controlerSuppression", ".realiser".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::sante
