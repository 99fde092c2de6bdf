// The attendance history: every stored record in stored order, named by its employee, or
// "Employé non retrouvé"; the choice of employees (active or not) for the form.
#include <map>

#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/support/presences/presences.hpp"

namespace kemora::presences {

// Reads the staff first to build the names and the choices together, then goes through the log and
// looks up each record's employee. A record whose employee cannot be found is still listed and
// counted.
json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("presences")).lignes;
  const Lignes personnel = store.lireTableControlee(cle("personnel")).lignes;
  // The keys are views that own no text, so the staff table has to stay held for as long as noms
  // is used.
  std::map<std::string_view, std::string, std::less<>> noms;
  // The first choice has an empty value, which controler refuses, so a form left on it cannot be
  // recorded.
  json::array employes{json::object{{"valeur", ""}, {"libelle", "Choisir un employé"}}};
  pourChaqueFiche(*personnel, [&](const json::object& e) {
    const std::string_view matricule = texteChamp(e, "matricule");
    // An employee without a number can be neither chosen nor matched, so a record with an empty
    // number is shown as not found.
    if (matricule.empty()) return;
    // If two employees share a number, emplace keeps the first name for the history, while both
    // still appear among the choices.
    noms.emplace(matricule, texteLu(e, "nom"));
    employes.push_back(json::object{{"valeur", matricule}, {"libelle", texteLu(e, "nom") + " — " + std::string(matricule)}});
  });
  json::array lignes;
  pourChaqueFiche(*table, [&](const json::object& p) {
    // The lookup is exact, so a number that differs only in case is not found.
    const auto it = noms.find(texteChamp(p, "matricule"));
    const std::string employe = it != noms.end() ? it->second : "Employé non retrouvé";
    // The code addresses the row through "id" and is left blank in the displayed "code". The
    // employee's name is passed separately to the search text because the record does not hold it.
    json::object l{{"id", texteChamp(p, "code")},
                   {"code", ""},
                   {"fiche", p},
                   {"date", texteLu(p, "date")},
                   {"employe", employe},
                   {"matricule", texteLu(p, "matricule")},
                   {"observation", texteOuTiret(p, "observation")},
                   {"recherche", texteRecherche(p, {"date", "matricule", "statut", "observation"}, {employe})}};
    ajouterStatut(l, p, "statut", statuts);
    lignes.push_back(std::move(l));
  });
  // The size has to be read before lignes is moved into the result.
  const std::size_t n = lignes.size();
  auto compte = [&](std::string_view s) { return afficherCompte(compterStatut(*table, "statut", s)); };
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Présences enregistrées", afficherCompte(n), "jours pointés"),
                             carteStat("Présents", compte("Présent"), "jours"),
                             carteStat("Absents", compte("Absent"), "jours"),
                             carteStat("Congés", compte("Congé"), "jours")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"matricule", std::move(employes)}, {"statut", choixStatuts(statuts)}}},
  };
}

}  // namespace kemora::presences
