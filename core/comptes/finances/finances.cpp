/*
 * Declares the finance ledger to the shared register machinery: the checks on the form, the
 * refusal to delete, the defaults of a new entry and the notices. Both editing and deleting first
 * test whether the entry is protected, which depends on the receipts table as well as on the
 * entry. The check on the form returns a fresh record holding the form's fields and writes nothing
 * itself.
 */
#include "core/comptes/finances/finances.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/refus.hpp"

namespace kemora::finances {

namespace {

constexpr std::string_view noticeModification = "Écriture liée à un autre module : modification interdite";
constexpr std::string_view noticeSuppression = "Écriture liée à un autre module : suppression interdite";

// Runs for creation (stocke null) and for editing. Protection is tested before the form is read,
// so a linked entry is refused whatever was typed.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  if (stocke && estProtegee(*stocke, entreesDesEncaissements(store))) throw Refus(std::string(noticeModification));
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  fiche["type"] = s.choix("type", types);
  const std::string date = s.date("dateOperation", "Indiquez une date d’opération valide.");
  // The dates are compared as text, which follows the calendar only while both are written year
  // first with fixed widths.
  if (date > dernierJourPermis(store.horloge()))
    throw RefusFormulaire("dateOperation", "La date de l’opération ne peut pas être dans le futur.");
  fiche["dateOperation"] = date;
  // The wording is stored as typed; only its trimmed text must not be empty.
  fiche["libelle"] = s.texte("libelle");
  // A missing amount becomes 0 and falls under the refusal below. Writing !(montant > 0) also
  // refuses a NaN, which montant <= 0 would let through. When both fields are wrong, the error is
  // attached to libelle.
  const double montant = s.nombre("montant").value_or(0);
  if (sansEspaces(texteChamp(fiche, "libelle")).empty() || !(montant > 0))
    throw RefusFormulaire(sansEspaces(texteChamp(fiche, "libelle")).empty() ? "libelle" : "montant",
                          "Libellé et montant positif obligatoires");
  fiche["montant"] = montant;
  fiche["categorie"] = s.choix("categorie", categories);
  fiche["modePaiement"] = s.choix("modePaiement", modesPaiement);
  fiche["observations"] = s.note("observations");
  return fiche;
}

// Reads the receipts again at each call, so an entry named by a receipt since it was displayed is
// still refused.
std::optional<std::string> refusSuppression(Store& store, const json::object& fiche) {
  if (estProtegee(fiche, entreesDesEncaissements(store))) return std::string(noticeSuppression);
  return std::nullopt;
}

}  // namespace

// The empty libelle and the 0 amount do not pass controler, so the user has to fill in both before
// saving.
json::object nouveau(Store& store) {
  return json::object{{"type", "Dépense"},  {"dateOperation", dateDuJourUtc(store.horloge())},
                      {"libelle", ""},      {"categorie", "Aliment"},
                      {"montant", 0},       {"modePaiement", "Espèces"},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "finances";
  r.table = "finances";
  r.prefixe = "FIN";
  r.notices = {.cree = "Opération financière enregistrée",
               .modifie = "Opération financière modifiée",
               .supprime = "Opération financière supprimée",
               .introuvableModification = "Opération introuvable : modification refusée.",
               .introuvableSuppression = "Opération introuvable : suppression refusée."};
  // Protection is worked out from the receipts, so this register depends on that table too.
  r.tablesLues = {"encaissements"};
  r.pagination.tris = {"code", "dateOperation", "montant"};
  r.controler = controler;
  r.refusSuppression = refusSuppression;
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::finances
