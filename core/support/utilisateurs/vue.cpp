// The users page: every stored user in stored order (newest first) and the three counts.
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/support/utilisateurs/utilisateurs.hpp"

namespace kemora::utilisateurs {

// The table is walked once to build the lines and count administrators, then again by
// compterStatut for the active accounts. An empty table gives an empty list and counts of zero.
json::object vue(Store& store) {
  const Lignes table = store.lireTableControlee(cle("utilisateurs")).lignes;
  json::array lignes;
  std::size_t administrateurs = 0;
  pourChaqueFiche(*table, [&](const json::object& u) {
    administrateurs += memeStatut(texteChamp(u, "role"), "Administrateur");
    // code stays empty because this register is declared without codes; fiche carries the whole
    // stored record beside the display texts.
    json::object l{{"id", texteChamp(u, "id")},
                   {"code", ""},
                   {"fiche", u},
                   {"nomComplet", texteLu(u, "prenom") + " " + texteLu(u, "nom")},
                   {"identifiant", texteLu(u, "identifiant")},
                   {"fonction", texteOuTiret(u, "fonction")},
                   {"structure", texteOuTiret(u, "structure")},
                   {"role", texteLu(u, "role")},
                   {"recherche", texteRecherche(u, {"nom", "prenom", "identifiant", "fonction", "structure", "role"})}};
    ajouterStatut(l, u, "statut", statuts);
    // Must follow ajouterStatut, which is given l to fill in the statut entry compared here.
    l["actif"] = l["statut"] == "Actif";
    lignes.push_back(std::move(l));
  });
  // Taken before lignes is moved into the answer, because a moved-from array no longer has a
  // dependable size.
  const std::size_t n = lignes.size();
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Utilisateurs enregistrés", afficherCompte(n), "👥"),
                             carteStat("Comptes actifs", afficherCompte(compterStatut(*table, "statut", "Actif")), "✅"),
                             carteStat("Profils administrateurs", afficherCompte(administrateurs), "🛡️")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"role", choix(roles)}}},
  };
}

}  // namespace kemora::utilisateurs
