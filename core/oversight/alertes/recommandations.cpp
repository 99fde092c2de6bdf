/*
 * Gives the advice text that goes with an alert's domain. The texts sit in a fixed table searched
 * from the top, and a general sentence answers for a domain without an entry. Nothing is read from
 * the store, so the result depends on the domain alone.
 */
#include <array>
#include <utility>

#include "core/oversight/alertes/alertes.hpp"

namespace kemora {

std::string_view recommandationParDomaine(std::string_view domaine) {
  // Static, constant storage: the returned view stays valid after the call, so callers may keep it
  // without copying. The size must follow the number of entries.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> table{{
      {"Qualité de l’eau",
       "Aérer (aérateur, renouvellement d’eau), suspendre ou réduire l’aliment tant que l’oxygène et l’ammoniac ne "
       "sont pas revenus à la normale, puis refaire un relevé au lever du jour."},
      {"Santé",
       "Contrôler d’abord l’eau (oxygène, ammoniac), retirer les poissons morts chaque jour, isoler si possible le lot "
       "et demander l’avis d’un technicien ou d’un vétérinaire avant tout traitement."},
      {"Bassins",
       "Récolter une partie du lot ou le dédoubler dans un autre bassin, ou renforcer l’aération et le renouvellement "
       "d’eau."},
      {"Croissance",
       "Vérifier la ration (quantité et taille des granulés), l’appétit, la qualité de l’eau et la densité ; faire un "
       "échantillonnage tous les 15 à 30 jours."},
      {"Récoltes",
       "Organiser la pêche (main-d’œuvre, filets, glace, acheteurs) et mettre les poissons à jeun 24 à 48 h avant."},
      {"Écloserie",
       "Contrôler la température de l’incubateur et retirer les œufs morts ; enregistrer l’éclosion dès qu’elle est "
       "constatée."},
      {"Alimentation",
       "Prévoir un réapprovisionnement en aliment avant la rupture, et distribuer la ration conseillée en plusieurs "
       "repas."},
      {"Stocks", "Réapprovisionner ou ajuster le seuil d’alerte selon la consommation réelle."},
      {"Ventes", "Relancer les clients et n’enregistrer que les montants réellement reçus."},
      {"Équipements",
       "Programmer l’intervention de maintenance (pompes, aérateurs, filets) ou mettre à jour son statut."},
  }};
  for (const auto& [d, texte] : table)
    if (d == domaine) return texte;
  return "Examiner la situation dans le module concerné.";
}

}  // namespace kemora
