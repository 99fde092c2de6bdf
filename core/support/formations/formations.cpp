/*
 * Supplies the rules that the generic registry needs to run the training sessions page. The
 * registration function fills one rules object with the table, the envelope, the notices and two
 * callbacks, then hands it over. A submitted form goes through the checking callback, which
 * returns a newly built record or throws a refusal naming the faulty field.
 */
#include "core/support/formations/formations.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"

namespace kemora::formations {

namespace {

constexpr std::string_view noticeObligatoires = "Veuillez renseigner tous les champs obligatoires.";
constexpr std::string_view noticeDates = "Les dates de formation sont invalides.";

// Derived from the header's status table, so a status added there is accepted by the form too.
constexpr auto valeurs = valeursStatut(statuts);

// The three names (trimmed, bounded), then both days (the last not before the first), then the status.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  // An edit starts from a copy of the stored record, a creation from the blank one.
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  // Built from nothing, so a form key that is not named below never reaches the record.
  json::object fiche;
  fiche["theme"] = s.texte("theme", Espaces::Retires, 160);
  fiche["formateur"] = s.texte("formateur", Espaces::Retires, 120);
  fiche["lieu"] = s.texte("lieu", Espaces::Retires, 160);
  for (const char* c : {"theme", "formateur", "lieu"})
    if (champVide(fiche, c)) throw RefusFormulaire(c, std::string(noticeObligatoires));
  const std::string debut = s.date("dateDebut", noticeDates);
  const std::string fin = s.date("dateFin", noticeDates);
  // This compares text, which follows the calendar only for fixed-width, year-first dates:
  // "2025-03-09" sorts before "2025-03-10". Equal days pass, so a one-day session is accepted.
  if (fin < debut) throw RefusFormulaire("dateFin", std::string(noticeDates));
  fiche["dateDebut"] = debut;
  fiche["dateFin"] = fin;
  fiche["statut"] = s.choix("statut", valeurs);
  return fiche;
}

}  // namespace

json::object nouveau(Store&) {
  return json::object{{"theme", ""}, {"formateur", ""}, {"lieu", ""},
                      {"dateDebut", ""}, {"dateFin", ""}, {"statut", "Planifiée"}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "formations";
  r.table = "formations";
  r.enveloppe = {.id = true, .code = false, .createdAt = false};
  r.ajoutEnFin = true;
  r.notices = {.cree = "Session enregistrée avec succès.",
               .modifie = "Session modifiée avec succès.",
               .supprime = "Session supprimée avec succès.",
               .introuvableModification = "Session introuvable : modification refusée.",
               .introuvableSuppression = "Session introuvable : suppression refusée.",
               .echecEcriture = "Erreur : impossible d'enregistrer la session.",
               .echecSuppression = "Erreur : impossible de supprimer la session."};
  r.pagination.tris = {"theme", "dateDebut"};
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::formations
