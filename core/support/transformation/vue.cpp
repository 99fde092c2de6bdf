// The processing page: every stored batch in stored order (newest first), whatever its status,
// each with its yield, and the counts.
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/support/transformation/transformation.hpp"

namespace kemora::transformation {

// Goes through the batches once for the rows and again for each status count, all on one reading
// of the table. The yield is worked out here each time and not taken from the record, so it
// follows any edit of the quantities.
json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("transformation")).lignes;
  json::array lignes;
  pourChaqueFiche(*table, [&](const json::object& f) {
    // The id addresses the row, and "fiche" carries the record with its quantities as typed. The
    // input and output are joined into one text with the unit written once, since a batch has a
    // single unit for both.
    json::object l{{"id", texteChamp(f, "id")},
                   {"code", ""},
                   {"fiche", f},
                   {"date", afficherDate(texteLu(f, "date"))},
                   {"reference", texteLu(f, "reference")},
                   {"matiere", texteLu(f, "matiere")},
                   {"produitFini", texteLu(f, "produitFini")},
                   {"entreeSortie", texteOuTiret(f, "quantiteEntree") + " / " + texteOuTiret(f, "quantiteSortie") +
                                        " " + texteLu(f, "unite")},
                   {"rendement", rendement(f.if_contains("quantiteEntree"), f.if_contains("quantiteSortie"))},
                   {"recherche", texteRecherche(f, {"reference", "matiere", "produitFini", "atelier", "responsable",
                                                    "statut"})}};
    // The status is added after the row is built, and before the row is moved into the list.
    ajouterStatut(l, f, "statut", statuts);
    lignes.push_back(std::move(l));
  });
  // The size is kept aside because lignes is moved into the result before the total card reads it.
  const std::size_t n = lignes.size();
  // "Annulée" has no card, so cancelled batches count only in the total: 12 batches with 2
  // cancelled give cards that add up to 10.
  auto compte = [&](std::string_view s) { return afficherCompte(compterStatut(*table, "statut", s)); };
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Total lots", afficherCompte(n), "enregistrés"),
                             carteStat("Planifiés", compte("Planifiée"), "lots"),
                             carteStat("En cours", compte("En cours"), "lots"),
                             carteStat("Terminés", compte("Terminée"), "lots")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"statut", choixStatuts(statuts)}, {"unite", choix(unites)}}},
  };
}

}  // namespace kemora::transformation
