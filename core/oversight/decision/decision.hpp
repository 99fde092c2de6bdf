#pragma once
// The business-intelligence page: a census of every register the organisation keeps, a few
// operational counters and the mean processing yield. Read-only; only like things are added up.
//   "decision.page" {} → {cartes, barres: {domaine: [...]}, indicateurs, rendement, sources,
//                         avertissement}
#include <array>
#include <string_view>

#include "core/registre/registre.hpp"

namespace kemora::decision {

struct SourceDecisionnelle {
  std::string_view titre, table, domaine;  // table: short name in core/store/cles.cpp
};

inline constexpr std::string_view production = "Production piscicole", operations = "Opérations",
                                  organisation = "Organisation";

// The eighteen sources, in display order.
inline constexpr std::array<SourceDecisionnelle, 18> sourcesDecisionnelles{{
    {"Pisciculteurs", "pisciculteurs", production},
    {"Fermes piscicoles", "fermes", production},
    {"Bassins & cages", "bassins", production},
    {"Lots de poissons", "lots", production},
    {"Géniteurs", "geniteurs", production},
    {"Santé & mortalités", "sante", production},
    {"Écloserie", "reproduction", production},
    {"Échantillonnages", "echantillonnages", production},
    {"Qualité de l’eau", "eau", production},
    {"Récoltes", "production", operations},
    {"Rations", "distributions", operations},
    {"Stocks", "stocks", operations},
    {"Équipements", "equipements", organisation},
    {"Ressources humaines", "personnel", organisation},
    {"Formations", "formations", organisation},
    {"Qualité", "qualite", operations},
    {"Logistique", "logistique", operations},
    {"Transformation", "transformation", operations},
}};

// The domain choices of the activity panel, "Toutes" first.
inline constexpr std::array<std::string_view, 4> domaines{"Toutes", production, operations, organisation};

// The whole page, computed from the stored tables.
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::decision
