#pragma once
// The figures the page's cards, the general report and several summaries share, computed in
// one pass over each table.
//   ChiffresRapports c = calculerChiffres(sources, "2025");
//   c.poissonsEnBassin, c.soldeFinances, c.parEspece ("Tilapia : 1 200 · Clarias : 300")
#include <cstddef>
#include <string>
#include <string_view>

#include "core/oversight/rapports/sources.hpp"

namespace kemora {

struct ChiffresRapports {
  std::string annee;                    // the current year, four digits
  std::size_t lotsEnCours = 0;          // batches "En cours"
  double poissonsEnBassin = 0;          // fish present in those batches
  double biomasse = 0;                  // kg in those batches
  std::string parEspece = "aucun";      // "{espece} : {effectif}" joined with " · "
  double mortsAnnee = 0;                // realised health records of the year
  std::string quantitesRecoltes = "0";  // "{quantite} {unite}" per unit, joined with " · "
  double valeurRecoltes = 0;            // FCFA
  std::size_t produitsEnStock = 0;      // distinct non-empty product names of the articles
  std::size_t alertesStock = 0;         // articles at or under their alert threshold
  double recettes = 0, depenses = 0, soldeFinances = 0;
  double surfaceFermes = 0;             // ha
  std::size_t bassinsActifs = 0;        // ponds "Actif"
  double volumeActifs = 0;              // m³ of those ponds
};

ChiffresRapports calculerChiffres(const SourcesRapports& sources, std::string_view annee);

}  // namespace kemora
