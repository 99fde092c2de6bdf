/*
 * Supplies the rules that the shared register code applies to farmers: how a submitted form
 * becomes a record, when a deletion is refused, and which texts are shown. enregistrerCommandes
 * gathers them in one ReglesRegistre and hands it over, so controler and refusSuppression are
 * reached through that value. nouveau serves both as the model for a form with no stored record
 * and as the source of a new farmer's starting values. The functions here read the store and write
 * nothing to it.
 */
#include "core/production/pisciculteurs/pisciculteurs.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"

namespace kemora::pisciculteurs {

namespace {

// Required names, the four choices from their lists, the other texts as typed.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  fiche["prenom"] = s.texte("prenom");
  // Checked before nom is read, so a form with both names empty is refused on prenom alone.
  if (texteChamp(fiche, "prenom").empty()) throw RefusFormulaire("prenom", "Le prénom est obligatoire.");
  fiche["nom"] = s.texte("nom");
  if (texteChamp(fiche, "nom").empty()) throw RefusFormulaire("nom", "Le nom est obligatoire.");
  fiche["sexe"] = s.choix("sexe", sexes);
  fiche["categorieAge"] = s.choix("categorieAge", tranchesAge);
  for (auto c : {"telephone", "region", "commune", "village"}) fiche[c] = s.texte(c);
  fiche["especePrincipale"] = s.choix("especePrincipale", especes);
  fiche["statut"] = s.choix("statut", statuts);
  return fiche;
}

// Farms and harvests point to a farmer; removing him would leave them attached to nobody.
std::optional<std::string> refusSuppression(Store& store, const json::object& fiche) {
  const std::string_view id = texteChamp(fiche, "id");
  const std::size_t fermes = compterRattaches(store, "fermes", "pisciculteurId", id);
  const std::size_t recoltes = compterRattaches(store, "production", "pisciculteurId", id);
  // Zero farms and 3 harvests falls through to the last text, which then reads "0 ferme(s) et 3
  // récolte(s)"; 2 farms and no harvest gives the shorter text.
  if (fermes == 0 && recoltes == 0) return std::nullopt;
  if (recoltes == 0)
    return "Suppression refusée : " + std::to_string(fermes) + " ferme(s) rattachée(s) à ce pisciculteur";
  return "Suppression refusée : " + std::to_string(fermes) + " ferme(s) et " + std::to_string(recoltes) +
         " récolte(s) rattachée(s) à ce pisciculteur";
}

}  // namespace

json::object nouveau(Store& store) {
  const json::object s = store.lireObjet(cle("structure"));
  // "Homme", "Tilapia", "Actif" and the empty age bracket are all entries of the lists controler
  // checks against; a default changed here has to stay in its list.
  return json::object{{"prenom", ""},
                      {"nom", ""},
                      {"sexe", "Homme"},
                      {"categorieAge", ""},
                      {"telephone", ""},
                      {"region", texteChamp(s, "region")},
                      {"commune", texteChamp(s, "commune")},
                      {"village", ""},
                      {"especePrincipale", "Tilapia"},
                      {"statut", "Actif"}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "pisciculteurs";
  r.table = "pisciculteurs";
  r.prefixe = "PIS";
  r.notices = {.cree = "Pisciculteur enregistré",
               .modifie = "Pisciculteur modifié",
               .supprime = "Pisciculteur supprimé",
               .introuvableModification = "Pisciculteur introuvable : modification refusée.",
               .introuvableSuppression = "Pisciculteur introuvable : suppression refusée."};
  r.controler = controler;
  r.refusSuppression = refusSuppression;
  r.vue = vue;
  // r is moved away here, so any further rule must be set above this line.
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::pisciculteurs
