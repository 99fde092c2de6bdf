/*
 * Checks and builds the stored record of a fish batch, numbers new batches and registers the
 * "lots" page with its commands. A save goes through controler, which reads the form against a
 * model (the stored record, or the defaults from nouveau) and either returns the fields to store
 * or throws a refusal. Pond status and fish losses come from a ContexteProduction, which must be
 * held as long as a pointer or view taken from it is used. enregistrerCommandes ties it together:
 * it fills a ReglesRegistre with these functions and those for deletion, view and moves, then
 * hands it to the generic register.
 */
#include "core/production/lots/lots.hpp"

#include <cmath>

#include "core/registre/arguments.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/figures/figures.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::lots {

namespace {

// A value that is not a string gives an empty view, so a null name is refused like a blank one.
// The view points into v, which must outlive it.
std::string_view texteDe(const json::value& v) { return v.is_string() ? std::string_view(v.get_string()) : ""; }

// The earliest date of the records of the batch in a group, "" when none.
std::string premiereDate(const Fiches& fiches) {
  std::string premiere;
  // Dates are compared as text, which follows the calendar only for a fixed-width, year-first
  // form. Undated rows are skipped, because an empty text sorts before every date and would
  // otherwise win.
  for (const auto* f : fiches)
    if (auto d = texteChamp(*f, "date"); !d.empty() && (premiere.empty() || d < premiere)) premiere = d;
  return premiere;
}

// An edited stocking date must stay before everything already recorded for the batch.
void controlerDateContreHistorique(const ContexteProduction& ctx, const json::object& lot, std::string_view date) {
  const std::string_view id = texteChamp(lot, "id");
  Fiches transferts;
  // A missing or non-array "transferts" leaves the list empty, so the batch counts as never moved
  // and transfers set no bound.
  if (const auto* t = lot.if_contains("transferts"); t && t->is_array()) transferts = fiches(t->get_array());
  // The bounds are tested in this order and the first one broken is reported: a date later than
  // both the first sampling and the closing is refused with the sampling named.
  const std::pair<std::string, std::string_view> bornes[] = {
      {premiereDate(ctx.echantillonnagesDuLot(id)), "un échantillonnage"},
      {premiereDate(ctx.santeDuLot(id)), "un soin"},
      {premiereDate(transferts), "un transfert"},
      {std::string(texteChamp(lot, "dateFin")), "la clôture"},
  };
  // The same day passes, so a batch may be stocked and sampled on one date. An empty bound means
  // nothing of that kind is recorded; without that test every date would compare greater and be
  // refused.
  for (const auto& [borne, quoi] : bornes)
    if (!borne.empty() && date > borne)
      throw RefusFormulaire("dateEmpoissonnement", "Date d’empoissonnement postérieure à " + std::string(quoi) +
                                                       " du lot (" + afficherDate(borne) + ").");
}

// Runs from the form's own fields to the state of the pond; the first failure throws, so a
// returned record has passed every check on its path. stocke is the record being edited, or null
// when there is none, and edition selects the rules that apply.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool edition) {
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  const json::value nom = s.texte("nom", Espaces::Retires),
                    espece = s.choix("espece", [](std::string_view e) { return especeParCle(e) != nullptr; }),
                    souche = s.texte("souche"), stade = s.choix("stade", stades()),
                    origine = s.choix("origine", origines), fournisseur = s.texte("fournisseur"),
                    responsable = s.texte("responsable"), observations = s.note("observations");

  // 1. Required: a name, an existing farm, a pond. The pond changes only by a transfer: an
  // edit keeps the stored one.
  constexpr std::string_view obligatoires = "Nom, ferme et bassin sont obligatoires.";
  if (texteDe(nom).empty()) throw RefusFormulaire("nom", std::string(obligatoires));
  // The farm table and its index last only until the end of this statement, so the result is kept
  // as its own string.
  const std::string fermeId = s.lien("fermeId", indexParId(*store.lireTable(cle("fermes"))), obligatoires);
  const std::string bassinId(stocke ? texteChamp(*stocke, "bassinId") : s.texteExact("bassinId", obligatoires));
  // Also covers an edit of a stored record that has no pond, before the lookup below.
  if (bassinId.empty()) throw RefusFormulaire("bassinId", std::string(obligatoires));
  // 2. Numbers.
  const auto n = s.decimal("nombreInitial"), pm = s.decimal("poidsMoyenInitial"), pc = s.decimal("poidsCible");
  // The count must be whole and at least 1: 250 passes, 0 and 12.5 do not. n is tested first so
  // that a missing number is not dereferenced.
  const bool nOk = n && *n >= 1 && std::floor(*n) == *n;
  // One message serves three fields, and the refusal points to the first faulty one in the order
  // count, starting weight, target. A target of 0 is accepted, a starting weight of 0 is not.
  if (!nOk || !pm || *pm <= 0 || !pc || *pc < 0)
    throw RefusFormulaire(!nOk ? "nombreInitial" : (!pm || *pm <= 0) ? "poidsMoyenInitial" : "poidsCible",
                          "Nombre de poissons (entier) et poids moyen (g) positifs obligatoires.");
  // 3. Stocking date.
  constexpr std::string_view dateInvalide = "Date d’empoissonnement invalide.";
  const std::string date = s.date("dateEmpoissonnement", dateInvalide);
  // Today is accepted, any later day is refused. The day comes from the store's clock.
  if (date > dateDuJour(store.horloge())) throw RefusFormulaire("dateEmpoissonnement", std::string(dateInvalide));
  // 4. The pond.
  const auto contexte = contexteProduction(store);
  // ctx and bassin borrow from contexte, so it stays a named local until the last check.
  const ContexteProduction& ctx = *contexte;
  const json::object* bassin = ctx.bassin(bassinId);
  if (!bassin) throw RefusFormulaire("bassinId", "Bassin introuvable.");
  // The farm follows its pond: a pond of a farm takes only batches of that farm.
  if (const std::string_view fermeDuBassin = texteChamp(*bassin, "fermeId");
      !fermeDuBassin.empty() && fermeId != fermeDuBassin && !s.inchange("fermeId", json::string(fermeId)))
    throw RefusFormulaire("fermeId", std::string(obligatoires));

  // Fields shared by creation and edit. bassinId, statut, dateFin and transferts are left out
  // because the moves change them; only a creation sets them, further down.
  json::object fiche{{"nom", nom},
                     {"espece", espece},
                     {"souche", souche},
                     {"stade", stade},
                     {"fermeId", fermeId},
                     {"origine", origine},
                     {"fournisseur", fournisseur},
                     {"responsable", responsable},
                     {"observations", observations},
                     {"dateEmpoissonnement", date},
                     {"nombreInitial", *n},
                     {"poidsMoyenInitial", *pm},
                     {"poidsCible", *pc}};
  if (edition) {
    if (!stocke) throw Refus("Lot introuvable : modification refusée.");
    // The losses are computed from the stored batch, not from the values being submitted.
    const EtatLot etat = etatDuLot(ctx, *stocke);
    // With 40 dead, 300 harvested and 100 sold, 440 is the lowest count accepted and 439 is
    // refused; a lower count would leave fewer fish than are already accounted for.
    if (*n < etat.morts + etat.recoltes + etat.vendus)
      throw RefusFormulaire("nombreInitial", "Nombre initial inférieur aux poissons déjà morts, récoltés ou vendus.");
    controlerDateContreHistorique(ctx, *stocke, date);
    // Returning here skips the pond status checks, so a batch can still be edited when its pond is
    // out of service.
    return fiche;
  }

  // 5. and 6. The pond must be able to receive the batch today.
  const StatutBassin statut = statutBassin(ctx, *bassin, dateDuJour(store.horloge()));
  // Tested before the "Actif" status, so a pond that fails both tests gets the message carrying
  // statut.detail.
  if (statut.libelle == "En assec")
    throw RefusFormulaire("bassinId", "Bassin en assec : " + statut.detail + ". Choisissez un autre bassin.");
  if (!memeStatut(texteChamp(*bassin, "statut"), "Actif")) throw RefusFormulaire("bassinId", "Bassin hors service.");

  // Starting state of a new batch: transferer later appends to transferts and replaces bassinId,
  // and cloturer sets statut and dateFin.
  fiche["bassinId"] = bassinId;
  fiche["statut"] = "En cours";
  fiche["dateFin"] = "";
  fiche["transferts"] = json::array();
  return fiche;
}

std::string noticeEnregistrement(Store& store, const json::object& lot, bool creation) {
  if (!creation) return "Lot modifié.";
  const auto contexte = contexteProduction(store);  // held: the pond below lives in it
  const json::object* bassin = contexte->bassin(texteChamp(lot, "bassinId"));
  return "Lot " + std::string(texteChamp(lot, "code")) + " empoissonné : " +
         afficherNombre(nombreChamp(lot, "nombreInitial"), 0) + " poissons dans " +
         std::string(bassin ? texteChamp(*bassin, "nom") : std::string_view("—")) + ".";
}

}  // namespace

// Codes LOT-0007, lot-12 and AB-90 give LOT-0013: the last one is ignored and 12 is the largest
// number. Gaps are not filled, but removing the row with the highest number makes that number
// available again.
std::string prochainCodeLot(const json::array& table) {
  long long plusGrand = 0;
  for (const auto& v : table) {
    const auto* o = v.if_object();
    if (!o) continue;
    const std::string_view code = texteChamp(*o, "code");
    // Five characters is the shortest code with something after the dash; the test also keeps the
    // reads of code[0] to code[3] in range.
    if (code.size() < 5) continue;
    auto min = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    if (min(code[0]) != 'l' || min(code[1]) != 'o' || min(code[2]) != 't' || code[3] != '-') continue;
    long long nombre = 0;
    std::size_t i = 4;
    // Reading stops at the first non-digit, so LOT-12b counts as 12. The ceiling on nombre ends
    // the loop well before a long run of digits could overflow a long long.
    for (; i < code.size() && code[i] >= '0' && code[i] <= '9' && nombre < 1'000'000'000'000LL; ++i)
      nombre = nombre * 10 + (code[i] - '0');
    if (i > 4 && nombre > plusGrand) plusGrand = nombre;
  }
  // Pads to four digits without ever cutting: 7 becomes 0007, 12345 stays whole, and an empty
  // table gives 0001.
  std::string chiffres = std::to_string(plusGrand + 1);
  if (chiffres.size() < 4) chiffres.insert(0, 4 - chiffres.size(), '0');
  return "LOT-" + chiffres;
}

// The temporary context lasts until the inner call has returned, and the resulting object holds
// copies of its texts, so nothing in it points back to the context.
json::object nouveau(Store& store) { return nouveau(store, *contexteProduction(store)); }

json::object nouveau(Store& store, const ContexteProduction& ctx) {
  const std::string jour = dateDuJour(store.horloge());
  std::string_view bassinId, fermeId;
  // Table order decides which available pond is proposed. When none is available bassinId stays
  // empty, and controler refuses a creation until a pond is chosen.
  for (const auto& v : ctx.bassins()) {
    const json::object& b = v.get_object();
    if (statutBassin(ctx, b, jour).disponible) {
      bassinId = texteChamp(b, "id");
      fermeId = texteChamp(b, "fermeId");
      break;
    }
  }
  // Held in a named variable because fermeId may point into this table until the object is built.
  const Lignes fermes = store.lireTable(cle("fermes"));
  // Falls back on the first farm both when no pond is available and when the chosen pond names no
  // farm.
  if (fermeId.empty() && !fermes->empty()) fermeId = texteChamp(fermes->front().get_object(), "id");
  return json::object{{"nom", ""},
                      {"espece", "Tilapia"},
                      {"souche", ""},
                      {"stade", "Grossissement"},
                      {"fermeId", fermeId},
                      {"bassinId", bassinId},
                      {"origine", "Achat"},
                      {"fournisseur", ""},
                      {"dateEmpoissonnement", jour},
                      {"nombreInitial", 1000},
                      {"poidsMoyenInitial", 5},
                      {"poidsCible", figuresEspece("Tilapia").poidsCible},
                      {"responsable", ""},
                      {"observations", ""}};
}

// Transfer and closing of a batch in progress (mouvements.cpp).
std::vector<ActionRegistre> mouvements();

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "lots";
  r.table = "lots";
  r.prefixe = "LOT";
  r.code = prochainCodeLot;
  r.dateModification = true;
  r.notices = {.cree = "",
               .modifie = "Lot modifié.",
               .supprime = "Lot supprimé.",
               .introuvableModification = "Lot introuvable : modification refusée.",
               .introuvableSuppression = "Lot introuvable : suppression refusée."};
  // nouveau reads the farms, and the page view reads both farms and staff, on top of the
  // production tables.
  r.tablesLues = {tablesProduction.begin(), tablesProduction.end()};
  r.tablesLues.insert(r.tablesLues.end(), {"fermes", "personnel"});
  r.pagination.tris = {"code", "nom", "dateEmpoissonnement"};
  r.noticeEnregistrement = noticeEnregistrement;
  r.controler = controler;
  r.refusSuppression = refusSuppression;
  r.actions = mouvements();
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
  // Added apart from the generic commands; feuille itself refuses an id that matches no batch.
  registre.ajouter("lots.fiche", [](Noyau& n, const json::object& a) -> json::value {
    return feuille(n.store, texteArgument(a, "id"));
  });
}

}  // namespace kemora::lots
