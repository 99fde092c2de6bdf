/*
 * Turns a submitted employee form into the record to store, and describes to the shared registry
 * how this page behaves. enregistrerCommandes fills one set of rules and hands it over with
 * controler and vue as callbacks. controler starts from the stored record when editing, or from
 * nouveau when creating, and builds a fresh record field by field. A refusal leaves it as a
 * RefusFormulaire naming the field, so no partial record is returned.
 */
#include "core/support/personnel/personnel.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/dates.hpp"
#include "core/store/textes.hpp"

namespace kemora::personnel {

namespace {

constexpr auto valeurs = valeursStatut(statuts);
constexpr std::string_view noticeObligatoires = "Renseignez le matricule, le nom complet et la fonction.";
constexpr std::string_view noticeDates = "La date de fin doit être postérieure ou égale à la date de début.";

// The new record and each stored one go through the same reduction, so they compare alike while
// the record itself keeps the number as it was entered.
std::string matriculeCompare(const json::object& f) { return minusculesFr(sansEspaces(texteLu(f, "matricule"))); }

// A contract date: empty, or a real calendar date.
std::string dateFacultative(const Saisie& s, std::string_view champ) {
  const json::value* v = s.valeur(champ);
  // An absent or empty date returns before s.date is called, so leaving the field blank is not
  // refused as an invalid date.
  if (!v || (v->is_string() && v->get_string().empty())) return {};
  return s.date(champ, "Date invalide : utilisez le calendrier.");
}

// Required texts, then the contract dates, then a new number unique without regard to case.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  // The stored record is copied, so building the new one cannot alter it.
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  // The number of a stored employee stays as it was typed at creation.
  fiche["matricule"] = stocke ? json::value(texteLu(*stocke, "matricule")) : s.texte("matricule", Espaces::Retires);
  fiche["nom"] = s.texte("nom", Espaces::Retires);
  fiche["fonction"] = s.texte("fonction", Espaces::Retires);
  // The fields are tested in this order and the first blank one is refused. The test also covers
  // the number taken from a stored record.
  for (const char* c : {"matricule", "nom", "fonction"})
    if (champVide(fiche, c)) throw RefusFormulaire(c, std::string(noticeObligatoires));
  fiche["affectation"] = s.texte("affectation", Espaces::Retires);
  fiche["telephone"] = s.texte("telephone", Espaces::Retires);
  fiche["statut"] = s.choix("statut", valeurs);
  fiche["typeContrat"] = s.choix("typeContrat", contrats);
  const std::string debut = dateFacultative(s, "dateDebut");
  const std::string fin = dateFacultative(s, "dateFin");
  // An end needs a start, while a start alone is accepted and equal dates pass. The dates are
  // compared as text, which follows the calendar only while s.date returns the year first, then
  // month and day at fixed width.
  if (!fin.empty() && (debut.empty() || fin < debut)) throw RefusFormulaire("dateFin", std::string(noticeDates));
  fiche["dateDebut"] = debut;
  fiche["dateFin"] = fin;
  // The search is limited to creation because an edited employee keeps the number and would be
  // found as its own duplicate.
  if (!stocke) {
    // This local name hides the function nouveau for the rest of the block.
    const std::string nouveau = matriculeCompare(fiche);
    pourChaqueFiche(*tableRattachee(store, "personnel"), [&](const json::object& e) {
      if (matriculeCompare(e) == nouveau)
        throw RefusFormulaire("matricule", "Ce matricule existe déjà. Utilisez le matricule officiel de cet autre employé.");
    });
  }
  return fiche;
}

}  // namespace

json::object nouveau(Store&) {
  // The two preset choices must stay among the labels of statuts and contrats, since they also
  // serve as the model that controler reads a new form against.
  return json::object{{"matricule", ""},   {"nom", ""},     {"fonction", ""},
                      {"affectation", ""}, {"telephone", ""}, {"statut", "Actif"},
                      {"typeContrat", "Saisonnier"}, {"dateDebut", ""}, {"dateFin", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "personnel";
  r.table = "personnel";
  r.identite = "matricule";
  r.enveloppe = {.id = false, .code = false, .createdAt = false};
  r.ajoutEnFin = true;
  // With deletion off, the supprime notice below is left empty and nonSupprimable carries the
  // explanation.
  r.supprimable = false;
  r.notices = {.cree = "Fiche du personnel enregistrée.",
               .modifie = "Fiche du personnel modifiée.",
               .supprime = "",
               .introuvableModification = "Employé introuvable : modification refusée.",
               .introuvableSuppression = "Employé introuvable.",
               .echecEcriture = "Enregistrement impossible. Vérifiez l'espace de stockage disponible.",
               .nonSupprimable = "Une fiche du personnel ne se supprime pas : passez-la « Inactif »."};
  // The attendance table is declared because vue counts its records; controler does not use it.
  r.tablesLues = {"presences"};
  r.pagination.tris = {"matricule", "nom"};
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::personnel
