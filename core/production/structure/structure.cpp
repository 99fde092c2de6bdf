/*
 * Reads and saves the single record describing the organisation, and registers the two commands
 * that show and store it. Saving starts from what lire returns, lays the form's fields over it and
 * writes the result under one key. A readable record goes through the ordinary commit; an
 * unreadable one is replaced only after a backup has been taken.
 */
#include "core/production/structure/structure.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/registre/saisie.hpp"
#include "core/store/cles.hpp"
#include "core/store/references.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::structure {

namespace {

constexpr std::array<std::string_view, 6> types{"Coopérative", "Ferme piscicole", "Groupement de pisciculteurs",
                                                "ONG", "Entreprise", "Administration"};

json::array listeTypes() {
  json::array liste;
  for (auto t : types) liste.emplace_back(t);
  return liste;
}

// Invalid input comes back as a normal answer with ok set to false, while a failed write is thrown
// as a Refus.
json::value enregistrer(Noyau& noyau, const json::object& args, const CopieDeSecurite& copieDeSecurite) {
  Store& store = noyau.store;
  const json::object& formulaire = ficheDuFormulaire(args);

  // The stored fields the dialog does not show are kept.
  json::object fiche = lire(store);
  // A separate copy, so the form is read against the stored values while fiche is being changed.
  const json::object stockee = fiche;
  try {
    const Saisie s(formulaire, stockee, &stockee);
    fiche["nom"] = s.texte("nom");
    if (texteDuChamp(fiche, "nom").empty()) throw RefusFormulaire("nom", "Le nom de la structure est obligatoire.");
    fiche["type"] = s.choix("type", types, "Choisissez un type de structure de la liste.");
    for (auto champ : {"region", "commune", "responsable"}) fiche[champ] = s.texte(champ);
    // The identity the invoice and the receipt print in their header, each optional: an older
    // text gets them only once one is filled.
    for (auto champ : champsIdentite) {
      json::value v = s.texte(champ, Espaces::Retires);
      const bool rempli = v.is_string() && !v.get_string().empty();
      // Emptying a field that is already stored overwrites it with an empty text; an empty field
      // that was never stored adds no key.
      if (rempli || fiche.contains(champ)) fiche[champ] = std::move(v);
    }
  } catch (const RefusFormulaire& refus) {
    // Only fiche, a local copy, has changed so far, so a refusal leaves the store as it was. champ
    // tells the dialog which field to point at.
    return json::object{{"ok", false}, {"notice", refus.what()}, {"champ", refus.champ()}};
  }

  const std::string_view k = cle("structure");
  json::object reponse{{"ok", true}, {"notice", "Configuration de la structure enregistrée"}};
  if (store.estEndommagee(k)) {
    // The dialog is the only way to repair an unreadable text, so the saved dialog replaces
    // it; the unreadable text goes first into a backup, as before a restore.
    json::object copie = copieDeSecurite(noyau);
    // The backup must come first: if it throws, this write is not reached and the damaged text
    // stays in place.
    if (!store.ecrireTextes({{std::string(k), texteJson(fiche)}})) throw Refus("Erreur : impossible de sauvegarder.");
    reponse["notice"] = "Configuration de la structure enregistrée · l’ancienne configuration, illisible, a "
                        "d’abord été gardée dans une sauvegarde de sécurité : " +
                        std::string(copie.at("chemin").as_string());
    reponse["copieDeSecurite"] = std::move(copie);
  } else {
    std::vector<Ecriture> ecritures;
    // fiche is copied here, not moved, because the answer still returns it below.
    ecritures.push_back({std::string(k), json::value(fiche)});
    store.enregistrer(std::move(ecritures), "Erreur : impossible de sauvegarder.");
  }
  reponse["structure"] = std::move(fiche);
  return reponse;
}

}  // namespace

// Also stands in for a damaged record, so the dialog can open and be saved over it.
json::object parDefaut() {
  return json::object{{"nom", "Coopérative de pisciculteurs pilote"},
                      {"type", "Coopérative"},
                      {"region", ""},
                      {"commune", ""},
                      {"responsable", ""}};
}

json::object lire(Store& store) {
  const std::string_view k = cle("structure");
  // Damage is tested before any parsing, so lireObjet runs only on a text that is present, not
  // empty and not marked as damaged.
  if (store.estEndommagee(k)) return parDefaut();
  const auto texte = store.lireTexte(k);
  if (!texte || texte->empty()) return parDefaut();
  return store.lireObjet(k);
}

void enregistrerCommandes(Registre& registre, CopieDeSecurite copieDeSecurite) {
  registre.ajouter("structure.page", [](Noyau& n, const json::object&) -> json::value {
    return json::object{{"structure", lire(n.store)}, {"types", listeTypes()}, {"regions", choixRegions()}};
  });
  // The backup function is moved into the handler, which keeps it available for each later save.
  registre.ajouter("structure.enregistrer", [copie = std::move(copieDeSecurite)](Noyau& n, const json::object& a) {
    return enregistrer(n, a, copie);
  });
}

}  // namespace kemora::structure
