// The equipment page: every stored piece in stored order, whatever its state, and the five
// counts (the last one over the maintenance log).
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/support/equipements/equipements.hpp"

namespace kemora::equipements {

// Builds the rows in one pass over the equipment, then the counts. The maintenance table serves
// only for the last card.
json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("equipements")).lignes;
  const Lignes maintenances = store.lireTableControlee(cle("maintenances")).lignes;
  json::array lignes;
  pourChaqueFiche(*table, [&](const json::object& e) {
    // The records have no id of their own, so the code fills that role for the page.
    json::object l{{"id", texteChamp(e, "code")},
                   {"code", texteLu(e, "code")},
                   {"fiche", e},
                   {"nom", texteLu(e, "nom")},
                   {"categorie", texteLu(e, "categorie")},
                   {"affectation", texteOuTiret(e, "affectation")},
                   {"recherche", texteRecherche(e, {"code", "nom", "categorie", "affectation"})}};
    ajouterStatut(l, e, "etat", etats);
    lignes.push_back(std::move(l));
  });
  std::size_t nonTerminees = 0;
  // The comparison adds 1 for each maintenance whose status is not "Terminée", and 0 otherwise.
  pourChaqueFiche(*maintenances, [&](const json::object& m) { nonTerminees += !memeStatut(texteChamp(m, "statut"), "Terminée"); });
  // Taken before the rows are moved into the result. The elements of a braced list are evaluated
  // in order, so lignes has already been moved from when the first card is built.
  const std::size_t n = lignes.size();
  // Counts in the stored table rather than in the rows, and compares the state field with the
  // given label. Pieces "Hors service" have no card, so the three state cards may add up to less
  // than the first.
  auto compte = [&](std::string_view s) { return afficherCompte(compterStatut(*table, "etat", s)); };
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Équipements enregistrés", afficherCompte(n), "au parc"),
                             carteStat("Disponibles", compte("Disponible"), "équipements"),
                             carteStat("En service", compte("En service"), "équipements"),
                             carteStat("En panne", compte("En panne"), "équipements"),
                             carteStat("Maintenances non terminées", afficherCompte(nonTerminees), "interventions")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"etat", choixStatuts(etats)}}},
  };
}

}  // namespace kemora::equipements
