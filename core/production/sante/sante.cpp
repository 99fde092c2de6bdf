/*
 * Checks, books and completes health records before the shared register stores them. A submitted
 * form passes through controler, which refuses bad input field by field and returns a normalised
 * record. For a new record, comptabiliser then decides whether an expense joins the commit, and
 * notice words the result. Fish counts come from the production context rather than from the form.
 * A non-empty financeId links a record to its ledger entry, and controler, notice and
 * refusSuppression all read it to know what is still allowed or what to announce.
 */
#include "core/production/sante/sante.hpp"

#include <cmath>

#include "core/comptes/finances/finances.hpp"
#include "core/production/figures/figures.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::sante {

namespace {

// Anything but a JSON string becomes an empty text, so the comparisons in controler work on plain
// strings.
std::string texteDe(const json::value& v) { return v.is_string() ? std::string(v.get_string()) : std::string(); }

// Fish present in the batch counting every health record but the one being edited.
double presentsSans(const ContexteProduction& ctx, const json::object& lot, std::string_view id) {
  // An empty id, as for a new record, filters nothing out. While editing, the stored version of
  // the record must not weigh on the count its own new version is checked against.
  const std::string_view lotId = texteChamp(lot, "id");
  Fiches autres;
  for (const auto* s : ctx.santeDuLot(lotId))
    if (id.empty() || texteChamp(*s, "id") != id) autres.push_back(s);
  return etatDuLot(lot, autres, ctx.echantillonnagesDuLot(lotId), ctx.recoltesDuLot(lotId), ctx.ventesDuLot(lotId))
      .effectif;
}

// The dead fish a stored record counts in its batch (realised, aimed at that batch).
double mortsComptes(const json::object* stocke, std::string_view lotId) {
  // A planned record, one aimed at a broodstock animal, or one aimed at another batch gives 0.
  // Moving a record to a new batch therefore earns no allowance there from its old count.
  if (!stocke || !memeStatut(texteChamp(*stocke, "statut"), "Réalisé") || texteChamp(*stocke, "cible") != "Lot" ||
      texteChamp(*stocke, "lotId") != lotId)
    return 0;
  return nombreChamp(*stocke, "nbMorts");
}

// Runs the checks in a fixed order and throws at the first failure, so the user sees one refusal
// at a time. Nothing is written here: the returned object is the whole result. stocke may be null,
// in which case the defaults of nouveau serve as the model.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool edition) {
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  const std::string jour = dateDuJour(store.horloge());
  const std::string type = texteDe(s.choix("type", types));
  const std::string cible = texteDe(s.choix("cible", cibles));
  const std::string statut = texteDe(s.choix("statut", statuts));
  const bool surLot = cible == "Lot";

  // 1. and 2. The date.
  const std::string date = s.date("date", "Date obligatoire.");
  // Dates are compared as text, which needs a stored form that sorts in calendar order. Today is
  // accepted; only a later day is refused for a realised record.
  if (statut == "Réalisé" && date > jour)
    throw RefusFormulaire(
        "date", "Une intervention réalisée ne peut pas être datée dans le futur : choisissez « Planifié ».");
  // 3. and 4. The target.
  const auto contexte = contexteProduction(store);
  // ctx and lot refer to data reached through contexte, so that local has to stay in scope until
  // the record is built.
  const ContexteProduction& ctx = *contexte;
  const std::string lotId(s.texteExact("lotId", "Choisissez le lot concerné."));
  const std::string geniteurId(s.texteExact("geniteurId", "Choisissez le géniteur concerné."));
  // lot stays null for a broodstock target, and the later checks use that to skip the stocking
  // date and the fish count.
  const json::object* lot = surLot ? ctx.lot(lotId) : nullptr;
  if (surLot && !lot) throw RefusFormulaire("lotId", "Choisissez le lot concerné.");
  if (!surLot) {
    const IndexParId geniteurs = indexParId(*store.lireTable(cle("geniteurs")));
    // The animal must exist in the table, but its status is not examined here.
    if (geniteurId.empty() || !geniteurs.contains(geniteurId))
      throw RefusFormulaire("geniteurId", "Choisissez le géniteur concerné.");
  }
  // 5. Not before the stocking.
  if (lot && date < texteChamp(*lot, "dateEmpoissonnement"))
    throw RefusFormulaire("date", "Date antérieure à l’empoissonnement du lot.");
  // 6. and 7. Deaths.
  double morts = 0;
  if (surLot) {
    const auto n = s.decimal("nbMorts");
    // A missing number, a negative one and a fraction such as 2.5 are all refused; 0 passes at
    // this point. For a broodstock target the field is not read at all and morts keeps 0.
    if (!n || *n < 0 || std::floor(*n) != *n)
      throw RefusFormulaire("nbMorts", "Nombre de poissons morts invalide (entier positif).");
    morts = *n;
  }
  // Zero deaths is fine for a treatment or a visit on a batch, but not for a record whose very
  // type is a death.
  if (type == "Mortalité" && surLot && morts < 1)
    throw RefusFormulaire("nbMorts", "Indiquez le nombre de poissons morts.");
  // 8. No more deaths than fish present; an edit that does not raise the record's count is
  // accepted even when the batch has since been closed (no fish present any more).
  const double presents = lot ? presentsSans(ctx, *lot, stocke ? texteChamp(*stocke, "id") : "") : 0;
  // Both limits must be exceeded for a refusal. With 0 fish present and a stored count of 12, an
  // edit to 12 or 10 passes because it does not exceed 12, while 13 is refused.
  if (surLot && morts > 0 && morts > presents && morts > mortsComptes(stocke, lotId))
    throw RefusFormulaire("nbMorts", "Mortalité supérieure à l’effectif du lot (" + afficherNombre(presents, 0) +
                                         " poissons).");
  // 9. A death is observed, never planned.
  if (statut == "Planifié" && morts > 0)
    throw RefusFormulaire("nbMorts", "Une mortalité se constate : elle ne peut pas être planifiée.");
  // 10. Cost and withdrawal period.
  const auto cout = s.decimal("cout"), delai = s.decimal("delaiAttenteJours");
  // Either value may be 0. When both are wrong the refusal points at the cost, since it is tested
  // first.
  if (!cout || *cout < 0 || !delai || *delai < 0)
    throw RefusFormulaire(!cout || *cout < 0 ? "cout" : "delaiAttenteJours",
                          "Coût et délai d’attente doivent être positifs.");
  // 11. The reminder.
  std::string rappel;
  // The reminder is optional: an empty text leaves rappel empty, and only a filled one is read as
  // a date. It must then fall strictly after the intervention, so the same day is refused.
  if (!s.texteExact("prochainRappel", "Le rappel doit être postérieur à l’intervention.").empty()) {
    rappel = s.date("prochainRappel", "Le rappel doit être postérieur à l’intervention.");
    if (rappel <= date) throw RefusFormulaire("prochainRappel", "Le rappel doit être postérieur à l’intervention.");
  }

  // The id of the target not chosen is blanked, so a record does not keep a batch and an animal
  // together. nbTraites is the number of fish present without this record's own deaths, or 1 for a
  // broodstock animal.
  json::object fiche{{"date", date},
                     {"type", type},
                     {"cible", cible},
                     {"lotId", surLot ? lotId : std::string()},
                     {"geniteurId", surLot ? std::string() : geniteurId},
                     {"nbMorts", morts},
                     {"nbTraites", surLot ? presents : 1.0},
                     {"motif", s.texte("motif", Espaces::Retires)},
                     {"produit", s.texte("produit", Espaces::Retires)},
                     {"dose", s.texte("dose")},
                     {"voie", s.choix("voie", voies)},
                     {"veterinaire", s.texte("veterinaire", Espaces::Retires)},
                     {"cout", *cout},
                     {"delaiAttenteJours", *delai},
                     {"prochainRappel", rappel},
                     {"statut", statut},
                     {"observations", s.note("observations")}};
  if (!edition) {
    // The option of a new record, read by comptabiliser and never stored.
    const json::value* option = formulaire.if_contains("comptabiliser");
    // An absent option counts as ticked; one that is present but not a true boolean counts as
    // unticked.
    fiche["comptabiliser"] = !option || (option->is_bool() && option->get_bool());
    return fiche;
  }
  if (!stocke) throw Refus("Intervention introuvable : modification refusée.");
  // A booked cost: the ledger entry repeats the amount, status, date, type and target.
  if (!texteChamp(*stocke, "financeId").empty()) {
    // The amounts are compared as numbers against the record's own cost, not against the rounded
    // amount in the ledger.
    if (*cout != nombreChamp(*stocke, "cout") || statut != texteChamp(*stocke, "statut"))
      throw RefusFormulaire("cout", "Coût déjà comptabilisé dans Finances : montant et statut non modifiables.");
    // The comparison uses the normalised record, after the unused target id was blanked. The
    // refusal names the first field in this list that differs.
    for (const char* champ : {"date", "type", "cible", "lotId", "geniteurId"})
      if (texteChamp(fiche, champ) != texteChamp(*stocke, champ))
        throw RefusFormulaire(champ, "Coût déjà comptabilisé dans Finances : date, type et cible non modifiables.");
  }
  return fiche;
}

// A new realised record with a cost, the option ticked: its expense goes into the same commit.
std::vector<Ecriture> comptabiliser(Store& store, json::object& fiche) {
  std::vector<Ecriture> commit;
  const json::value* option = fiche.if_contains("comptabiliser");
  const bool coche = option && option->is_bool() && option->get_bool();
  // Removed ahead of the early return, so the option disappears whether or not an expense follows.
  // financeId is set at the same moment, and its empty text means not booked.
  fiche.erase("comptabiliser");
  fiche["financeId"] = "";
  const double cout = nombreChamp(fiche, "cout");
  // An empty list adds nothing to the commit. Planned records and zero costs end here even with
  // the option ticked.
  if (!coche || !memeStatut(texteChamp(fiche, "statut"), "Réalisé") || !(cout > 0)) return commit;
  const std::string code(texteChamp(fiche, "code"));
  // These views read from fiche itself, so no key may be added to or removed from it while they
  // are in use.
  const std::string_view motif = texteChamp(fiche, "motif"), veterinaire = texteChamp(fiche, "veterinaire");
  std::string libelle = std::string(texteChamp(fiche, "type")) + " " + code;
  if (!motif.empty()) libelle += " · " + std::string(motif);
  // The amount is rounded to a whole number, 1250.4 giving 1250, while the record keeps the exact
  // cost. The code must already be in fiche, because the label and the origin both quote it.
  const json::object entree = finances::ajouterEcriture(
      store, commit,
      json::object{{"type", "Dépense"},
                   {"dateOperation", texteChamp(fiche, "date")},
                   {"libelle", libelle},
                   {"categorie", "Santé et traitements"},
                   {"montant", std::round(cout)},
                   {"modePaiement", "Espèces"},
                   {"observations", "Écriture créée par le module Santé & mortalités (" +
                                        (veterinaire.empty() ? std::string("intervenant non précisé")
                                                             : std::string(veterinaire)) +
                                        ")"},
                   {"origine", "Santé " + code}});
  // This link is what later locks the cost, status, date, type and target, and blocks deletion.
  fiche["financeId"] = entree.at("id");
  return commit;
}

// A booked death of 12 fish coded SAN-0004 reads "Mortalité de 12 poisson(s) SAN-0004 enregistrée
// et dépense ajoutée dans Finances."
std::string notice(Store&, const json::object& s, bool creation) {
  if (!creation) return "Intervention modifiée.";
  const std::string code(texteChamp(s, "code"));
  std::string n = texteChamp(s, "type") == "Mortalité"
                      ? "Mortalité de " + afficherNombre(nombreChamp(s, "nbMorts"), 0) + " poisson(s) " + code + " enregistrée"
                      : "Intervention " + code + " enregistrée";
  if (!texteChamp(s, "financeId").empty()) n += " et dépense ajoutée dans Finances";
  return n + ".";
}

// Changes the record in place and creates no expense: financeId is left as it was.
std::string realiser(Store& store, json::object& s, const json::object&) {
  if (!memeStatut(texteChamp(s, "statut"), "Planifié")) throw Refus("Cette intervention est déjà réalisée.");
  const std::string jour = dateDuJour(store.horloge());
  s["statut"] = "Réalisé";
  // A record planned five days ahead but done now takes today's date, as a realised one may not
  // lie in the future. A planned date already past is kept.
  if (texteChamp(s, "date") > std::string_view(jour)) s["date"] = jour;
  double traites = 1;
  if (texteChamp(s, "cible") == "Lot") {
    const auto contexte = contexteProduction(store);
    const json::object* lot = contexte->lot(texteChamp(s, "lotId"));
    // The treated count is taken afresh at this moment, replacing the one computed when the record
    // was planned. A batch that cannot be found gives 0.
    traites = lot ? etatDuLot(*contexte, *lot).effectif : 0;
  }
  s["nbTraites"] = traites;
  return std::string(texteChamp(s, "code")) +
         " marquée comme réalisée. Le coût éventuel peut être saisi dans Finances.";
}

// An empty optional allows the deletion; a text refuses it and is the reason given.
std::optional<std::string> refusSuppression(Store&, const json::object& s) {
  if (texteChamp(s, "financeId").empty()) return std::nullopt;
  return "Intervention comptabilisée dans Finances : suppression refusée pour préserver la traçabilité.";
}

}  // namespace

// Serves twice: as the form's defaults in vue and as the model controler falls back on when no
// stored record exists.
json::object nouveau(Store& store) {
  const auto contexte = contexteProduction(store);
  std::string_view lotId;
  // The first batch in progress in table order wins. With none, lotId stays empty and controler
  // refuses the form until a batch is chosen.
  for (const auto& v : contexte->lots())
    if (memeStatut(texteChamp(v.get_object(), "statut"), "En cours")) {
      lotId = texteChamp(v.get_object(), "id");
      break;
    }
  return json::object{{"date", dateDuJour(store.horloge())},
                      {"type", "Mortalité"},
                      {"cible", "Lot"},
                      {"lotId", lotId},
                      {"geniteurId", ""},
                      {"nbMorts", 0},
                      {"motif", ""},
                      {"produit", ""},
                      {"dose", ""},
                      {"voie", voies[0]},
                      {"veterinaire", ""},
                      {"cout", 0},
                      {"delaiAttenteJours", 0},
                      {"prochainRappel", ""},
                      {"statut", "Réalisé"},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "sante";
  r.table = "sante";
  r.prefixe = "SAN";
  r.lectureCode = LectureCode::ChiffresFinaux;
  // The creation notice is left empty here because the notice function composes it with the code
  // and the booking.
  r.notices = {.cree = "",
               .modifie = "Intervention modifiée.",
               .supprime = "Intervention supprimée.",
               .introuvableModification = "Intervention introuvable : modification refusée.",
               .introuvableSuppression = "Intervention introuvable : suppression refusée."};
  r.tablesLues = {tablesProduction.begin(), tablesProduction.end()};
  // Broodstock is added to the production tables because controler looks animals up and vue lists
  // them.
  r.tablesLues.insert(r.tablesLues.end(), {"geniteurs"});
  r.pagination.filtres = {"type"};
  r.pagination.tris = {"code", "date"};
  r.controler = controler;
  // comptabiliser consumes the option controler leaves on a new record and sets the financeId that
  // notice reads, so it belongs between the two.
  r.creationLiee = comptabiliser;
  r.noticeEnregistrement = notice;
  r.refusSuppression = refusSuppression;
  r.actions = {{.nom = "realiser", .introuvable = "Intervention introuvable.", .appliquer = realiser}};
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::sante
