/*
 * Supplies the rules that the generic registry needs to run the deliveries page. The checking
 * callback turns a form into a new record or throws a refusal, and the blank record serves both as
 * its model on creation and as the page's empty form. Registration gathers the callbacks, the
 * notices and the sort fields, and gives them away in its last call.
 */
#include "core/support/logistique/logistique.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/dates.hpp"

namespace kemora::logistique {

namespace {

// One text covers the four mandatory fields; the field named in the refusal tells them apart.
constexpr std::string_view noticeObligatoires =
    "Veuillez renseigner la date, la référence, le produit et la destination.";
constexpr auto valeurs = valeursStatut(statuts);

json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  fiche["date"] = s.date("date", noticeObligatoires);
  // The quantity is read as text like the others, so it is not checked as a number.
  for (const char* c : {"reference", "produit", "quantite", "origine", "destination", "transporteur"})
    fiche[c] = s.texte(c, Espaces::Retires);
  // Quantity, origin and carrier may stay empty, and the page has a fallback for each. With
  // several fields missing, the first in this order is the one refused.
  for (const char* c : {"reference", "produit", "destination"})
    if (champVide(fiche, c)) throw RefusFormulaire(c, std::string(noticeObligatoires));
  fiche["statut"] = s.choix("statut", valeurs);
  fiche["observations"] = s.note("observations", Espaces::Retires);
  return fiche;
}

}  // namespace

json::object nouveau(Store& store) {
  // The day comes from the store's clock, so a new form opens on the current date.
  return json::object{{"date", dateDuJour(store.horloge())},
                      {"reference", ""},
                      {"produit", ""},
                      {"quantite", ""},
                      {"origine", ""},
                      {"destination", ""},
                      {"transporteur", ""},
                      {"statut", "Planifiée"},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "logistique";
  r.table = "logistique";
  r.enveloppe = {.id = true, .code = false, .createdAt = false};
  r.ajoutEnFin = true;
  r.notices = {.cree = "Livraison enregistrée avec succès.",
               .modifie = "Livraison modifiée avec succès.",
               .supprime = "Livraison supprimée.",
               .introuvableModification = "Livraison introuvable : modification refusée.",
               .introuvableSuppression = "Livraison introuvable : suppression refusée.",
               .echecEcriture = "Échec de l'enregistrement. Vérifiez l'espace de stockage disponible.",
               .echecSuppression = "La suppression n'a pas pu être enregistrée."};
  r.pagination.tris = {"date", "reference"};
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::logistique
