// The maintenance history: every stored intervention in stored order (oldest first), named by
// its equipment's current name, or by the stored code when no equipment has it.
#include <map>

#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/support/maintenances/maintenances.hpp"

namespace kemora::maintenances {

json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("maintenances")).lignes;
  const Lignes equipements = store.lireTableControlee(cle("equipements")).lignes;
  // The keys are views of texts held by the equipment rows, so those rows must stay held as long
  // as this map is used.
  std::map<std::string_view, std::string, std::less<>> noms;
  // The first choice has an empty value, which the form check refuses, so the user has to pick an
  // equipment.
  json::array choixEquipements{json::object{{"valeur", ""}, {"libelle", "Choisir un équipement"}}};
  pourChaqueFiche(*equipements, [&](const json::object& e) {
    const std::string_view code = texteChamp(e, "code");
    if (code.empty()) return;
    // When two records share a code, the map keeps the first name, while both still appear among
    // the choices.
    noms.emplace(code, texteLu(e, "nom"));
    choixEquipements.push_back(json::object{{"valeur", code}, {"libelle", std::string(code) + " — " + texteLu(e, "nom")}});
  });
  const std::string aujourdhui = dateDuJour(store.horloge());
  json::array lignes;
  std::size_t prevuesPassees = 0;
  pourChaqueFiche(*table, [&](const json::object& m) {
    const std::string code = texteLu(m, "equipementCode");
    const auto it = noms.find(code);
    // The code doubles as the line's id because the records have none. The equipment's name is
    // added to the search text, as the record itself holds just the code.
    json::object l{{"id", texteChamp(m, "code")},
                   {"code", texteLu(m, "code")},
                   {"fiche", m},
                   {"equipement", it != noms.end() ? it->second : code},
                   {"date", texteLu(m, "date")},
                   {"description", texteLu(m, "description")},
                   {"recherche", texteRecherche(m, {"code", "equipementCode", "description", "statut"},
                                                {it != noms.end() ? std::string_view(it->second) : ""})}};
    ajouterStatut(l, m, "statut", statuts);
    // This needs the status that the call above puts in the line. Dates are compared as text, and
    // strictly: on 2025-06-10 an intervention planned for 2025-06-09 is late, one planned for that
    // same day is not. Once moved to "En cours" it no longer counts as late.
    const bool enRetard = l["statut"] == "Prévue" && texteLu(m, "date") < aujourdhui;
    prevuesPassees += enRetard;
    l["enRetard"] = enRetard;
    lignes.push_back(std::move(l));
  });
  const std::size_t n = lignes.size();
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Maintenances", afficherCompte(n), "enregistrées"),
                             carteStat("Prévues en retard", afficherCompte(prevuesPassees), "à faire avancer")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"equipementCode", std::move(choixEquipements)}, {"statut", choixStatuts(statuts)}}},
  };
}

}  // namespace kemora::maintenances
