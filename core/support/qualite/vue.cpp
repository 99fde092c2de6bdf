// The quality page: every stored check in stored order, whatever its result, and the counts.
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/support/qualite/qualite.hpp"

namespace kemora::qualite {

// Makes the rows in one pass and the counts from the same table, so the cards and the list
// describe the same reading of the store.
json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("qualite")).lignes;
  json::array lignes;
  pourChaqueFiche(*table, [&](const json::object& f) {
    // The row is addressed by its id and shows no code. The date is formatted for display here,
    // while "fiche" keeps it as stored for the form.
    json::object l{{"id", texteChamp(f, "id")},
                   {"code", ""},
                   {"fiche", f},
                   {"date", afficherDate(texteLu(f, "date"))},
                   {"produitLot", texteLu(f, "produitLot")},
                   {"observations", texteOuTiret(f, "observations")},
                   {"recherche", texteRecherche(f, {"produitLot", "resultat", "observations", "date"})}};
    // The label and its colour list are the ones used for the form's choices below, so both follow
    // a change to resultats.
    ajouterStatut(l, f, "resultat", resultats);
    lignes.push_back(std::move(l));
  });
  // Taken before lignes is moved away, since the total card is built after the move.
  const std::size_t n = lignes.size();
  // Each of the three results has its card; a record holding any other text would count only in
  // the total.
  auto compte = [&](std::string_view r) { return afficherCompte(compterStatut(*table, "resultat", r)); };
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Total contrôles", afficherCompte(n), "enregistrés"),
                             carteStat("Conformes", compte("Conforme"), "contrôles"),
                             carteStat("Non conformes", compte("Non conforme"), "contrôles"),
                             carteStat("À vérifier", compte("À vérifier"), "contrôles")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"resultat", choixStatuts(resultats)}}},
  };
}

}  // namespace kemora::qualite
