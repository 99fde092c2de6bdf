/*
 * Turns a submitted quality check into the record to store and registers the page's rules, with
 * controler and vue as callbacks. Creating and editing share one path: the model is the blank
 * record from nouveau or the stored one, and the same fields are checked either way. A refusal is
 * thrown as RefusFormulaire before any record is returned.
 */
#include "core/support/qualite/qualite.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/dates.hpp"

namespace kemora::qualite {

namespace {

constexpr std::string_view noticeObligatoires = "Renseignez la date et le produit / lot avant d'enregistrer.";
constexpr auto valeurs = valeursStatut(resultats);

json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  // Saisie receives both this copy and the stored pointer; the pointer is null on creation, which
  // is what tells the two cases apart.
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  fiche["date"] = s.date("date", noticeObligatoires);
  fiche["produitLot"] = s.texte("produitLot", Espaces::Retires);
  // The date and the product share one notice, and the field named in the refusal shows which of
  // them is at fault. The date is read first, so it is reported first when both are missing.
  if (champVide(fiche, "produitLot")) throw RefusFormulaire("produitLot", std::string(noticeObligatoires));
  fiche["resultat"] = s.choix("resultat", valeurs);
  fiche["observations"] = s.note("observations", Espaces::Retires);
  return fiche;
}

}  // namespace

json::object nouveau(Store& store) {
  // The preset result must stay among the labels of resultats. It lets a check be recorded before
  // its outcome is known.
  return json::object{
      {"date", dateDuJour(store.horloge())}, {"produitLot", ""}, {"resultat", "À vérifier"}, {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "qualite";
  r.table = "qualite";
  // Each record gets an id, so no other field is named as its identity and the product or batch
  // may appear in several checks.
  r.enveloppe = {.id = true, .code = false, .createdAt = false};
  r.ajoutEnFin = true;
  r.notices = {.cree = "Contrôle qualité enregistré avec succès.",
               .modifie = "Contrôle qualité modifié avec succès.",
               .supprime = "Contrôle qualité supprimé avec succès.",
               .introuvableModification = "Contrôle introuvable : modification refusée.",
               .introuvableSuppression = "Contrôle introuvable : suppression refusée.",
               .echecEcriture = "Enregistrement impossible. Vérifiez l'espace de stockage disponible.",
               .echecSuppression = "Suppression impossible. Les données existantes ont été conservées."};
  r.pagination.tris = {"date", "produitLot"};
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::qualite
