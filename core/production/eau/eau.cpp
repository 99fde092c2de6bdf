/*
 * Sets up the register of water readings, which can be added and deleted but not changed. The form
 * check wants a known pond, a date that is not in the future and at least one measure. Once a
 * reading is recorded, its notice judges it by the species reared in the pond. A separate command
 * returns the history of one pond.
 */
#include "core/production/eau/eau.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/eau/controle.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora::eau {

namespace {

// A missing argument or one that is not text becomes an empty string, so the history command
// passes it on without failing here.
std::string argument(const json::object& a, std::string_view nom) {
  const auto* v = a.if_contains(nom);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

json::object controler(Store& store, const json::object& f, const json::object*, bool edition) {
  // Refused before any field is read, so a change gets this answer whatever the form contains.
  if (edition) throw Refus("Un relevé ne se modifie pas : supprimez-le puis saisissez-le à nouveau.");
  ContexteProduction ctx(store);
  const Saisie s(f);
  const std::string bassinId(s.texteExact("bassinId", "Choisissez un bassin."));
  if (bassinId.empty() || !ctx.bassin(bassinId)) throw RefusFormulaire("bassinId", "Choisissez un bassin.");
  constexpr std::string_view dateFuture = "La date du relevé ne peut pas être dans le futur.";
  const std::string date = s.date("date", dateFuture);
  // Today passes. The dates are compared as text, which is right only while both keep the same
  // year-first form.
  if (date > dateDuJour(store.horloge())) throw RefusFormulaire("date", std::string(dateFuture));
  const std::string heure = s.heure("heure", "Heure invalide.");

  json::object fiche{{"bassinId", bassinId}, {"date", date}, {"heure", heure}};
  bool uneMesure = false;
  for (const auto& m : mesuresEau()) {
    const json::value* v = f.if_contains(m.cle);
    // Not taken: stored as null, never 0.
    if (!v || v->is_null() || (v->is_string() && sansEspaces(v->get_string()).empty())) {
      fiche[m.cle] = nullptr;
      continue;
    }
    const auto x = s.decimal(m.cle);
    // Zero is a valid value and counts as a measure, unlike a blank field, which skips this check.
    if (!x || *x < 0) throw RefusFormulaire(std::string(m.cle), std::string(m.libelle) + " : valeur invalide.");
    fiche[m.cle] = *x;
    uneMesure = true;
  }
  // No single field is at fault, so the first measure of the form is flagged.
  if (!uneMesure) throw RefusFormulaire("temperature", "Saisissez au moins une mesure.");
  // Fields not measured hold null at this point, hence the test for a number before the
  // conversion. The limits themselves pass: pH 14, 45 °C and 1000 %.
  if (fiche.at("ph").is_number() && fiche.at("ph").to_number<double>() > 14)
    throw RefusFormulaire("ph", "Le pH va de 0 à 14.");
  if (fiche.at("temperature").is_number() && fiche.at("temperature").to_number<double>() > 45)
    throw RefusFormulaire("temperature", "Température invalide.");
  if (fiche.at("renouvellement").is_number() && fiche.at("renouvellement").to_number<double>() > 1000)
    throw RefusFormulaire("renouvellement", "Renouvellement invalide.");
  fiche["observations"] = s.note("observations", Espaces::Retires);
  return fiche;
}

// The reading just recorded, judged with the pond's dominant species.
std::string noticeEnregistrement(Store& store, const json::object& releve, bool) {
  // Works on the record as saved, which by now has its code; controler does not set one.
  ContexteProduction ctx(store);
  const auto constats = controlerEau(releve, especeDominante(ctx, texteChamp(releve, "bassinId")));
  const std::string debut = "Relevé " + std::string(texteChamp(releve, "code")) + " enregistré · ";
  return constats.empty() ? debut + "paramètres dans les normes." : debut + texteConstats(constats);
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "eau";
  r.table = "eau";
  r.prefixe = "EAU";
  r.lectureCode = LectureCode::ChiffresFinaux;
  // Left empty because the message depends on the values measured: noticeEnregistrement builds it.
  r.notices = {.cree = "",
               .modifie = "",
               .supprime = "Relevé supprimé.",
               .introuvableModification = "Relevé introuvable.",
               .introuvableSuppression = "Relevé introuvable : suppression refusée."};
  r.noticeEnregistrement = noticeEnregistrement;
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
  registre.ajouter("eau.historique", [](Noyau& n, const json::object& a) -> json::value {
    return historique(n.store, argument(a, "bassinId"));
  });
}

}  // namespace kemora::eau
