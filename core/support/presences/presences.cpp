/*
 * Checks a submitted attendance form against both the staff table and the log itself, then gives
 * the registry the record to append. enregistrerCommandes passes controler and vue as callbacks,
 * along with the generator of each record's code. The checks run in a fixed order: the employee,
 * the date, the duplicate, then the status and the remark, so the first failure decides which
 * field is refused.
 */
#include "core/support/presences/presences.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/textes.hpp"

namespace kemora::presences {

namespace {

constexpr auto valeurs = valeursStatut(statuts);
constexpr std::string_view noticeChoix = "Sélectionnez un employé et une date.";

// Used for the duplicate search only; the search for the employee compares the numbers exactly.
std::string matriculeCompare(const json::object& f) { return minusculesFr(sansEspaces(texteLu(f, "matricule"))); }

// An existing employee and a date, then no other record for that employee that day.
json::object controler(Store& store, const json::object& formulaire, const json::object*, bool) {
  // Records are never edited, so the stored-record parameter is ignored and the model is a blank
  // record each time.
  const json::object modele = nouveau(store);
  const Saisie s(formulaire, modele);
  json::object fiche;
  const std::string_view matricule = s.texteExact("matricule", noticeChoix);
  bool existe = false;
  // An empty number is not searched for: it would otherwise match an employee stored without one
  // and let the form's "Choisir un employé" entry through.
  if (!matricule.empty())
    pourChaqueFiche(*tableRattachee(store, "personnel"),
                    [&](const json::object& e) { existe = existe || texteChamp(e, "matricule") == matricule; });
  if (!existe) throw RefusFormulaire("matricule", std::string(noticeChoix));
  fiche["matricule"] = matricule;
  fiche["date"] = s.date("date", noticeChoix);
  // The number is compared in reduced form, so an older record that writes it in another case
  // still blocks a second one for the same day. The date must be set in the record before this
  // search reads it.
  const std::string cle = matriculeCompare(fiche);
  pourChaqueFiche(*tableRattachee(store, "presences"), [&](const json::object& p) {
    if (matriculeCompare(p) == cle && texteLu(p, "date") == texteChamp(fiche, "date"))
      throw RefusFormulaire("date", "Une présence existe déjà pour cet employé à cette date.");
  });
  fiche["statut"] = s.choix("statut", valeurs);
  fiche["observation"] = s.texte("observation", Espaces::Retires);
  return fiche;
}

}  // namespace

json::object nouveau(Store& store) {
  // The preset day comes from the store's clock, and the preset status has to remain one of the
  // labels in statuts.
  return json::object{{"matricule", ""}, {"date", dateDuJour(store.horloge())}, {"statut", "Présent"}, {"observation", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "presences";
  r.table = "presences";
  r.identite = "code";
  r.enveloppe = {.id = false, .code = true, .createdAt = false};
  r.ajoutEnFin = true;
  // A correction means deleting and recording again, in that order, because controler refuses a
  // second record for the same employee and day.
  r.modifiable = false;
  // The existing rows are ignored: the code is not counted on from them, so deleting records
  // cannot cause one to be handed out again.
  r.code = [](const json::array&) { return nouvelIdentifiant(); };
  r.notices = {.cree = "Présence enregistrée.",
               .modifie = "",
               .supprime = "Présence supprimée.",
               .introuvableModification = "Présence introuvable.",
               .introuvableSuppression = "Présence introuvable : suppression refusée.",
               .echecEcriture = "Impossible d'enregistrer la présence.",
               .echecSuppression = "Impossible de supprimer la présence.",
               .nonModifiable = "Une présence ne se modifie pas : supprimez-la puis enregistrez-la de nouveau."};
  // The staff table is needed twice: controler looks for the employee in it, and vue takes the
  // names from it.
  r.tablesLues = {"personnel"};
  r.pagination.tris = {"date", "matricule"};
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::presences
