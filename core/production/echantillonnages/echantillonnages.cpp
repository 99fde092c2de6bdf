/*
 * Turns the form of a control weighing into a record and connects the register to its commands.
 * enregistrerCommandes gives the shared register its rules, with controler to check a form and
 * noticeEnregistrement to word the result, then adds the page and chart commands, which call vue
 * and courbe. controler reads the batch and its other samplings from the store, and the record it
 * returns already contains the mean weight. The notice reads the store again, so it reflects the
 * new sampling only once that has been saved.
 */
#include "core/production/echantillonnages/echantillonnages.hpp"

#include <cmath>

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/figures/figures.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora::echantillonnages {

namespace {

// An argument that is absent or isn't a string becomes an empty text, so the commands below need
// no test of their own.
std::string argument(const json::object& a, std::string_view nom) {
  const auto* v = a.if_contains(nom);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// The first failed check ends the work, and its refusal names the form field concerned. The batch
// is checked before the date because the earliest date allowed comes from the batch.
json::object controler(Store& store, const json::object& f, const json::object*, bool edition) {
  if (edition) throw Refus("Un échantillonnage ne se modifie pas : supprimez-le puis saisissez-le à nouveau.");
  ContexteProduction ctx(store);
  const Saisie s(f);
  const std::string lotId(s.texteExact("lotId", "Choisissez un lot."));
  const json::object* lot = lotId.empty() ? nullptr : ctx.lot(lotId);
  if (!lot) throw RefusFormulaire("lotId", "Choisissez un lot.");
  constexpr std::string_view dateFuture = "La date ne peut pas être dans le futur.";
  const std::string date = s.date("date", dateFuture);
  // Dates are compared as text, which is right only while they are written year first with a fixed
  // width. Today is accepted, and so is the stocking day in the next check.
  if (date > dateDuJour(store.horloge())) throw RefusFormulaire("date", std::string(dateFuture));
  if (date < texteChamp(*lot, "dateEmpoissonnement"))
    throw RefusFormulaire("date", "Échantillonnage antérieur à l’empoissonnement du lot.");
  const auto nb = s.decimal("nbPeses");
  // The floor test refuses fractions: 30 passes, 12.5 doesn't. The minimum of 1 also protects the
  // division that gives the mean weight.
  if (!nb || *nb < 1 || std::floor(*nb) != *nb) throw RefusFormulaire("nbPeses", "Nombre de poissons pesés invalide.");
  const auto total = s.decimal("poidsTotal");
  if (!total || *total <= 0)
    throw RefusFormulaire("poidsTotal", "Poids total de l’échantillon invalide (en grammes).");
  // An empty length means not measured: 0.
  std::optional<double> taille = 0.0;
  // Only null or blank input keeps the 0. Text that can't be read as a number empties the optional
  // and is refused below, instead of being stored as not measured.
  if (const auto* v = f.if_contains("tailleMoyenne");
      v && !v->is_null() && !(v->is_string() && sansEspaces(v->get_string()).empty()))
    taille = s.decimal("tailleMoyenne");
  if (!taille || *taille < 0) throw RefusFormulaire("tailleMoyenne", "Taille moyenne invalide.");
  // A batch has at most one sampling per date, so a second one is refused rather than replacing
  // the first.
  for (const auto* e : ctx.echantillonnagesDuLot(lotId))
    if (texteChamp(*e, "date") == date)
      throw RefusFormulaire("date", "Un échantillonnage existe déjà pour ce lot à cette date.");
  // The mean weight is worked out from the two checked inputs and not read from the form, so the
  // three stored values agree.
  return json::object{{"lotId", lotId},
                      {"date", date},
                      {"nbPeses", *nb},
                      {"poidsTotal", *total},
                      {"poidsMoyen", poidsMoyenEchantillon(*total, *nb)},
                      {"tailleMoyenne", *taille},
                      {"observations", s.note("observations", Espaces::Retires)}};
}

// The weight, and the batch's growth computed with the new table.
std::string noticeEnregistrement(Store& store, const json::object& e, bool) {
  std::string notice = "Échantillonnage " + std::string(texteChamp(e, "code")) + " enregistré · poids moyen " +
                       afficherNombre(nombreChamp(e, "poidsMoyen"), 1) + " g";
  // The growth part is added only if the batch is found and has a recent growth; otherwise the
  // notice ends after the weight.
  ContexteProduction ctx(store);
  if (const json::object* lot = ctx.lot(texteChamp(e, "lotId")))
    if (const Croissance c = croissanceDuLot(ctx, *lot); c.gmqRecent)
      notice += " · croissance " + afficherNombre(*c.gmqRecent, 2) + " g/j";
  return notice + ".";
}

}  // namespace

double poidsMoyenEchantillon(double poidsTotal, double nbPeses) {
  // For 4550 g and 30 fish, 151.666… × 100 is rounded to 15167, which gives 151.67 g. nbPeses must
  // not be zero; controler guarantees it for the records it builds.
  return arrondiDemiHaut(poidsTotal / nbPeses * 100) / 100;
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "echantillonnages";
  r.table = "echantillonnages";
  r.prefixe = "ECH";
  r.lectureCode = LectureCode::ChiffresFinaux;
  // The two empty texts go with the rules below: noticeEnregistrement words the message for a new
  // record, and controler refuses edits.
  r.notices = {.cree = "",
               .modifie = "",
               .supprime = "Échantillonnage supprimé.",
               .introuvableModification = "Échantillonnage introuvable.",
               .introuvableSuppression = "Échantillonnage introuvable : suppression refusée."};
  r.noticeEnregistrement = noticeEnregistrement;
  r.controler = controler;
  // The lambda is needed because vue has a second parameter: its default value isn't part of the
  // function's type, so vue can't be assigned directly to a callback taking only the store.
  r.vue = [](Store& s) { return vue(s); };
  ajouterRegistreMetier(registre, std::move(r));
  // The page view follows the search: its cards count the rows shown.
  registre.ajouter("echantillonnages.page", [](Noyau& n, const json::object& a) -> json::value {
    return vue(n.store, argument(a, "recherche"));
  });
  registre.ajouter("echantillonnages.courbe", [](Noyau& n, const json::object& a) -> json::value {
    return courbe(n.store, argument(a, "lotId"));
  });
}

}  // namespace kemora::echantillonnages
