/*
 * Turns a submitted batch into the record to store, computes its yield and registers the page with
 * one extra command for the yield alone. Quantities are stored as text and read as numbers only
 * when needed, through quantiteLue, which both the form check and the yield rely on. controler
 * refuses what cannot be read or is negative, while rendement answers with a dash instead, so an
 * unreadable stored record can still be shown.
 */
#include "core/support/transformation/transformation.hpp"

#include <cmath>

#include "core/registre/arguments.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"

namespace kemora::transformation {

namespace {

constexpr std::string_view noticeObligatoires =
    "Renseignez la date, la référence, la matière première et le produit fini.";
constexpr auto valeurs = valeursStatut(statuts);

// A quantity left empty (or null in a restored record), or reading as a finite number ≥ 0.
bool quantiteAdmise(const json::value& v) {
  // Null needs its own test because quantiteLue gives nothing for it, which would otherwise refuse
  // the record.
  if (v.is_null() || (v.is_string() && v.get_string().empty())) return true;
  // The result is tested before it is followed: unreadable text and a negative such as -2 are both
  // refused, while 0 passes.
  const auto q = quantiteLue(&v);
  return q && *q >= 0;
}

// Texts as typed (the required ones checked trimmed), then the two quantities, then the lists.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  fiche["date"] = s.date("date", noticeObligatoires);
  // The loop stops at the first blank field in this order, and the refusal names that field.
  for (const char* c : {"reference", "matiere", "produitFini"}) {
    fiche[c] = s.texte(c);
    if (champVide(fiche, c)) throw RefusFormulaire(c, std::string(noticeObligatoires));
  }
  // The text is kept as typed, so "12,5" is stored with its comma and converted again at each
  // reading.
  fiche["quantiteEntree"] = s.texte("quantiteEntree");
  if (!quantiteAdmise(fiche["quantiteEntree"]))
    throw RefusFormulaire("quantiteEntree", "La quantité entrante doit être un nombre positif ou nul.");
  fiche["quantiteSortie"] = s.texte("quantiteSortie");
  if (!quantiteAdmise(fiche["quantiteSortie"]))
    throw RefusFormulaire("quantiteSortie", "La quantité sortante doit être un nombre positif ou nul.");
  fiche["unite"] = s.choix("unite", unites);
  fiche["atelier"] = s.texte("atelier");
  fiche["responsable"] = s.texte("responsable");
  fiche["statut"] = s.choix("statut", valeurs);
  fiche["observations"] = s.note("observations");
  return fiche;
}

}  // namespace

std::optional<double> quantiteLue(const json::value* v) {
  if (!v) return std::nullopt;
  if (v->is_number()) {
    const double d = v->to_number<double>();
    // An infinite or undefined number is dropped here, so it cannot spread into a yield.
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
  }
  if (!v->is_string()) return std::nullopt;
  std::string t;
  // Removing spaces lets grouped digits through: "1 250,5" becomes "1250,5". The cast is needed
  // because isspace is undefined for negative char values, which the bytes of accented letters can
  // be.
  for (char c : v->get_string())
    if (!std::isspace(static_cast<unsigned char>(c))) t += c;
  // A text of spaces alone also ends up here and counts as 0.
  if (t.empty()) return 0.0;
  return decimalSaisi(t);
}

// The two sides are treated differently: an absent input gives a dash, an absent output counts as
// 0. With an input of 200 and no output the yield is therefore 0, not a dash.
std::string rendement(const json::value* entree, const json::value* sortie) {
  const auto e = quantiteLue(entree);
  // An empty or absent output reads as nothing produced yet.
  const auto s = sortie ? quantiteLue(sortie) : std::optional(0.0);
  // Refusing an input of 0 also keeps the division below defined.
  if (!e || !s || *e <= 0 || *s < 0) return "—";
  // With 200 in and 75 out this is 75 / 200 × 100, shown as "37,5 %". The result is not capped, so
  // more out than in, or quantities in different measures, can exceed 100.
  return afficherNombre(*s / *e * 100, 2) + " %";
}

json::object nouveau(Store& store) {
  // The preset unit and status must stay among unites and statuts. Both quantities start empty,
  // which gives a dash until an input is entered.
  return json::object{{"date", dateDuJour(store.horloge())},
                      {"reference", ""},
                      {"matiere", ""},
                      {"produitFini", ""},
                      {"quantiteEntree", ""},
                      {"quantiteSortie", ""},
                      {"unite", "kg"},
                      {"atelier", ""},
                      {"responsable", ""},
                      {"statut", "Planifiée"},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "transformation";
  r.table = "transformation";
  r.enveloppe = {.id = true, .code = false, .createdAt = false};
  r.notices = {.cree = "Lot de transformation enregistré avec succès.",
               .modifie = "Lot modifié avec succès.",
               .supprime = "Lot supprimé.",
               .introuvableModification = "Lot introuvable : modification refusée.",
               .introuvableSuppression = "Lot introuvable : suppression refusée.",
               .echecEcriture = "Impossible d'enregistrer localement. Vérifiez l'espace disponible."};
  r.pagination.tris = {"date", "reference"};
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
  // The yield of the quantities being typed, shown as the user types.
  registre.ajouter("transformation.rendement", [](Noyau&, const json::object& a) -> json::value {
    // The same function fills the yield in the stored rows, so the figure shown while typing
    // matches the one listed after saving.
    return json::object{{"rendement", rendement(a.if_contains("quantiteEntree"), a.if_contains("quantiteSortie"))}};
  });
}

}  // namespace kemora::transformation
