// The farmers page: rows in stored order, the four stat cards, the dialog's defaults and choices.
#include <set>
#include <string>

#include "core/registre/vue_registre.hpp"
#include "core/production/pisciculteurs/pisciculteurs.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::pisciculteurs {

namespace {
// The first character (a whole UTF-8 sequence) of a text.
std::string_view premiereLettre(std::string_view t) {
  // An empty name gives an empty initial, so a farmer with only one name filled in shows a single
  // letter.
  if (t.empty()) return t;
  // Counts the lead byte, then each continuation byte (10xxxxxx). "Élodie" starts with the bytes
  // C3 89, so n goes from 1 to 2 and both are kept; cutting after one byte would leave invalid
  // UTF-8 in the initials.
  std::size_t n = 1;
  while (n < t.size() && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) ++n;
  return t.substr(0, n);
}
}  // namespace

json::object vue(Store& store) {
  // Held until the end of the function, because the names and regions below are views into the
  // stored records, not copies.
  const Lignes table = store.lireTable(cle("pisciculteurs"));
  json::array lignes;
  std::size_t actifs = 0, femmes = 0, jeunes = 0;
  std::set<std::string_view> regions;
  for (const auto& v : *table) {
    const json::object& p = v.get_object();
    const std::string_view prenom = texteChamp(p, "prenom"), nom = texteChamp(p, "nom");
    // The same flag feeds the "Actifs" card and the row's "actif" field, so the two cannot
    // disagree.
    const bool actif = memeStatut(texteChamp(p, "statut"), "Actif");
    actifs += actif;
    femmes += texteChamp(p, "sexe") == "Femme";
    jeunes += texteChamp(p, "categorieAge") == "Jeune";
    // Farmers without a region are not counted, and the set keeps equal texts once: two farmers in
    // one region and a third with none give 1.
    if (auto r = sansEspaces(texteChamp(p, "region")); !r.empty()) regions.insert(r);
    const std::string_view telephone = texteChamp(p, "telephone");
    lignes.push_back(json::object{
        {"id", texteChamp(p, "id")},
        {"code", texteChamp(p, "code")},
        {"fiche", p},
        {"initiales", std::string(premiereLettre(prenom)) + std::string(premiereLettre(nom))},
        {"nomComplet", std::string(prenom) + " " + std::string(nom)},
        {"sexe", texteChamp(p, "sexe")},
        {"contact", telephone.empty() ? "—" : telephone},
        {"localisation",
         joindreNonVides({texteChamp(p, "village"), texteChamp(p, "commune"), texteChamp(p, "region")})},
        {"especePrincipale", texteChamp(p, "especePrincipale")},
        {"statut", texteChamp(p, "statut")},
        {"actif", actif},
        {"recherche", texteRecherche(p, {"code", "nom", "prenom", "telephone", "region", "commune", "village",
                                         "especePrincipale"})},
    });
  }
  // Written out by hand since the empty value needs a label different from itself. The three
  // values repeat tranchesAge and must change with it, because controler checks the submitted
  // bracket against that array.
  json::array categories{json::object{{"valeur", ""}, {"libelle", "Non renseignée"}},
                         json::object{{"valeur", "Jeune"}, {"libelle", "Jeune"}},
                         json::object{{"valeur", "Adulte"}, {"libelle", "Adulte"}}};
  // "Total" counts each stored row whatever its status, while "jeunes" is sent as a bare number
  // beside the cards.
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Total", afficherCompte(table->size()), "fiches enregistrées"),
                             carteStat("Actifs", afficherCompte(actifs), "pisciculteurs suivis"),
                             carteStat("Femmes", afficherCompte(femmes), "dans le registre"),
                             carteStat("Régions", afficherCompte(regions.size()), "couverture actuelle")}},
      {"jeunes", jeunes},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"sexe", choix(sexes)},
                               {"categorieAge", std::move(categories)},
                               {"especePrincipale", choix(especes)},
                               {"statut", choix(statuts)},
                               {"region", choixRegions()}}},
  };
}

}  // namespace kemora::pisciculteurs
