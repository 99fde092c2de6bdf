// The staff page: every stored employee in stored order and the four counts (the last one
// over the attendance log).
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/support/personnel/personnel.hpp"

namespace kemora::personnel {

// Builds the whole page in one pass over the staff table, then adds the cards, a blank record for
// the form and the lists of choices. The form's choices come from the same constants that
// controler checks against.
json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("personnel")).lignes;
  // Only the number of attendance records is needed here, so that table is not kept.
  const std::size_t presences = store.lireTableControlee(cle("presences")).lignes->size();
  json::array lignes;
  pourChaqueFiche(*table, [&](const json::object& e) {
    // The registration number serves as the row's id, matching the identity declared in the
    // registry rules. "fiche" carries the stored record itself beside the texts prepared for
    // display.
    json::object l{{"id", texteChamp(e, "matricule")},
                   {"code", texteLu(e, "matricule")},
                   {"fiche", e},
                   {"nom", texteLu(e, "nom")},
                   {"fonction", texteLu(e, "fonction")},
                   {"affectation", texteOuTiret(e, "affectation")},
                   {"telephone", texteOuTiret(e, "telephone")},
                   {"contrat", texteOuTiret(e, "typeContrat")},
                   {"debut", texteOuTiret(e, "dateDebut")},
                   {"fin", texteOuTiret(e, "dateFin")},
                   {"recherche", texteRecherche(e, {"matricule", "nom", "fonction", "affectation", "telephone",
                                                    "statut", "typeContrat"})}};
    ajouterStatut(l, e, "statut", statuts);
    lignes.push_back(std::move(l));
  });
  // The count is taken before lignes is moved into the result; read afterwards, the array could no
  // longer be relied on for its size.
  const std::size_t n = lignes.size();
  // Counts come from the stored status, not from the rows. "Inactif" has no card, so the two
  // status cards need not add up to the total: 10 employees with 7 active and 2 on leave leave 1
  // counted only in the total.
  auto compte = [&](std::string_view s) { return afficherCompte(compterStatut(*table, "statut", s)); };
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Effectif total", afficherCompte(n), "fiches"),
                             carteStat("Employés actifs", compte("Actif"), "en poste"),
                             carteStat("En congé", compte("En congé"), "employés"),
                             carteStat("Présences enregistrées", afficherCompte(presences), "jours pointés")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"statut", choixStatuts(statuts)}, {"typeContrat", choix(contrats)}}},
  };
}

}  // namespace kemora::personnel
