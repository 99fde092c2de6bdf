// The training page: every stored session in stored order, whatever its status, and the counts.
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/support/formations/formations.hpp"

namespace kemora::formations {

json::object vue(Store& store) {
  // Held until the end of the function, because the cards count over the same rows after the lines
  // are built.
  const Lignes table = store.lireTableControlee(cle("formations")).lignes;
  json::array lignes;
  pourChaqueFiche(*table, [&](const json::object& f) {
    // The whole record travels in "fiche" with its dates as stored, while "debut" and "fin" carry
    // them formatted for display. The status is part of the search text, so typing it finds the
    // session.
    json::object l{{"id", texteChamp(f, "id")},
                   {"code", ""},
                   {"fiche", f},
                   {"theme", texteLu(f, "theme")},
                   {"formateur", texteLu(f, "formateur")},
                   {"lieu", texteLu(f, "lieu")},
                   {"debut", afficherDate(texteLu(f, "dateDebut"))},
                   {"fin", afficherDate(texteLu(f, "dateFin"))},
                   {"recherche", texteRecherche(f, {"theme", "formateur", "lieu", "statut"})}};
    ajouterStatut(l, f, "statut", statuts);
    lignes.push_back(std::move(l));
  });
  // Read before the array is moved into the answer, since its size cannot be relied on afterwards.
  const std::size_t n = lignes.size();
  // The total counts lines and the other cards count by status, so a session whose stored status
  // is none of the three appears in the total alone.
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Sessions", afficherCompte(n), "enregistrées"),
                             carteStat("Planifiées", afficherCompte(compterStatut(*table, "statut", "Planifiée")), "à venir"),
                             carteStat("En cours", afficherCompte(compterStatut(*table, "statut", "En cours")), "sessions"),
                             carteStat("Terminées", afficherCompte(compterStatut(*table, "statut", "Terminée")), "sessions")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"statut", choixStatuts(statuts)}}},
  };
}

}  // namespace kemora::formations
