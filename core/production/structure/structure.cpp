#include "core/production/structure/structure.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/registre/formulaire.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::structure {

namespace {

constexpr std::array<std::string_view, 6> types{"Coopérative", "Ferme piscicole", "Groupement de pisciculteurs",
                                                "ONG", "Entreprise", "Administration"};
constexpr std::array<std::string_view, 5> champs{"nom", "type", "region", "commune", "responsable"};

json::array listeTypes() {
  json::array liste;
  for (auto t : types) liste.emplace_back(t);
  return liste;
}

json::value enregistrer(Store& store, const json::object& args) {
  static const json::object vide;
  const json::value* f = args.if_contains("fiche");
  const json::object& formulaire = f && f->is_object() ? f->get_object() : vide;

  // The stored fields the dialog does not show are kept.
  json::object fiche = lire(store);
  for (auto champ : champs) fiche[champ] = valeurOuModele(formulaire, fiche, champ);
  if (texteDuChamp(fiche, "nom").empty())
    return json::object{{"ok", false}, {"notice", "Le nom de la structure est obligatoire."}, {"champ", "nom"}};
  const std::string type = texteDuChamp(fiche, "type");
  if (std::find(types.begin(), types.end(), type) == types.end())
    return json::object{{"ok", false}, {"notice", "Choisissez un type de structure de la liste."}, {"champ", "type"}};

  const std::string_view k = cle("structure");
  if (store.estEndommagee(k)) {
    // An unreadable text holds nothing the dialog could keep: the saved dialog replaces it,
    // otherwise the organisation could never be configured again.
    if (!store.ecrireTextes({{std::string(k), texteJson(fiche)}})) throw Refus("Erreur : impossible de sauvegarder.");
  } else {
    std::vector<Ecriture> ecritures;
    ecritures.push_back({std::string(k), json::value(fiche)});
    store.enregistrer(std::move(ecritures), "Erreur : impossible de sauvegarder.");
  }
  return json::object{{"ok", true}, {"notice", "Configuration de la structure enregistrée"}, {"structure", fiche}};
}

}  // namespace

json::object parDefaut() {
  return json::object{{"nom", "Coopérative de pisciculteurs pilote"},
                      {"type", "Coopérative"},
                      {"region", ""},
                      {"commune", ""},
                      {"responsable", ""}};
}

json::object lire(Store& store) {
  const std::string_view k = cle("structure");
  if (store.estEndommagee(k)) return parDefaut();
  const auto texte = store.lireTexte(k);
  if (!texte || texte->empty()) return parDefaut();
  return store.lireObjet(k);
}

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("structure.page", [](Noyau& n, const json::object&) -> json::value {
    return json::object{{"structure", lire(n.store)}, {"types", listeTypes()}};
  });
  registre.ajouter("structure.enregistrer", [](Noyau& n, const json::object& a) { return enregistrer(n.store, a); });
}

}  // namespace kemora::structure
