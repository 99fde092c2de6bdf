// The growth page: one row per batch in progress with its latest weight, growth, biomass and
// estimated harvest; cards over the rows shown; the growth dialog of one batch.
#include <algorithm>
#include <set>

#include "core/registre/vue_registre.hpp"
#include "core/production/echantillonnages/echantillonnages.hpp"
#include "core/production/figures/figures.hpp"
#include "core/production/figures/rattachements.hpp"
#include "core/store/index.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/refus.hpp"
#include "core/store/textes.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::echantillonnages {

namespace {

std::string nombre(double x, int decimales) { return afficherNombre(x, decimales); }
// Unknown growth stays null, so the page can tell it from a measured growth of 0.
json::value gmq(const std::optional<double>& g) { return g ? json::value(*g) : json::value(nullptr); }
std::string texteGmq(const std::optional<double>& g) { return g ? nombre(*g, 2) + " g/j" : "—"; }

}  // namespace

// A single loop over the batches feeds the form's choices, the cards and the rows. What comes
// before the search test covers all batches in progress; what comes after it covers only the rows
// shown.
json::object vue(Store& store, std::string_view recherche) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const IndexParId fermes = indexParId(*store.lireTable(cle("fermes")));
  const std::string jour = dateDuJour(store.horloge());

  // The sort key is the stored date, kept apart because the row carries only the date formatted
  // for display.
  struct Ligne {
    std::string dateTri;  // latest sampling date, "" when never sampled
    json::object ligne;
  };
  std::vector<Ligne> lignes;
  std::size_t mesures = 0, prets = 0, aEchantillonner = 0;
  double sommeGmq = 0;
  json::array alertes;  // rows with a known growth ≤ 0
  json::array choixLots;
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    if (!memeStatut(texteChamp(lot, "statut"), "En cours")) continue;
    const std::string libelle = libelleLot(&lot);
    // Added before the search test, so the form offers every batch in progress even when the
    // search hides its row.
    choixLots.push_back(json::object{{"id", texteChamp(lot, "id")},
                                     {"libelle", libelle + " · " + std::string(texteChamp(lot, "espece"))}});
    const json::object* bassin = ctx.bassin(texteChamp(lot, "bassinId"));
    const std::string_view nomBassin = bassin ? texteChamp(*bassin, "nom") : "";
    // The search covers the batch's code, name and species and the pond's name. A pond that is
    // missing or unnamed counts as a dash here.
    const std::string cherche = std::string(texteChamp(lot, "code")) + " " + std::string(texteChamp(lot, "nom")) +
                                " " + std::string(texteChamp(lot, "espece")) + " " +
                                std::string(nomBassin.empty() ? "—" : nomBassin);
    // From here on a hidden batch contributes nothing: no growth in the mean, no warning, no count
    // in the cards.
    if (!contientFr(cherche, recherche)) continue;

    const EtatLot etat = etatDuLot(ctx, lot);
    const Croissance c = croissanceDuLot(ctx, lot);
    const std::optional<int> jours = joursAvantCible(lot, etat, c);
    const double cible = nombreChamp(lot, "poidsCible");
    // Without the test on the target, a batch with a target of 0 would count as ready at any
    // weight.
    const bool pret = cible > 0 && etat.poidsMoyen >= cible;
    const std::size_t nb = ctx.echantillonnagesDuLot(texteChamp(lot, "id")).size();
    // Latest sampling date of any sampling of the batch (the "last measure" of the page).
    std::string derniere;
    // Keeps the greatest date whatever the order of the list. The empty starting text is lower
    // than any date, so it remains only if no sampling has one.
    for (const auto* e : ctx.echantillonnagesDuLot(texteChamp(lot, "id")))
      if (auto d = texteChamp(*e, "date"); d > std::string_view(derniere)) derniere = d;
    // A batch never sampled waits since its stocking. depuis can be a view of derniere, so it must
    // be used before derniere is moved into the row's sort key.
    const std::string_view depuis = derniere.empty() ? texteChamp(lot, "dateEmpoissonnement") : derniere;
    // A gap that can't be computed counts as 0 days, which keeps the batch out of the late ones.
    const int attente = ecartJours(depuis, jour).value_or(0);

    // Batches without a recent growth are left out of both the sum and the count, so they don't
    // pull the mean down: growths of 2 and 3 g/j plus one unknown give 2.5, not 1.67. A growth of
    // exactly 0 is measured and also raises the warning.
    if (c.gmqRecent) {
      ++mesures;
      sommeGmq += *c.gmqRecent;
      if (*c.gmqRecent <= 0) alertes.push_back(json::value(libelle + " (" + nombre(*c.gmqRecent, 2) + " g/j)"));
    }
    prets += pret;
    // The limit is strict: a batch last sampled 21 days ago isn't counted, one sampled 22 days ago
    // is.
    aEchantillonner += attente > 21;

    // The harvest date and its countdown go together. Both are null when the batch has already
    // reached its target or when no number of days could be estimated; with 12 days they give
    // today's date plus 12 and "dans 12 j".
    json::object l{
        {"id", texteChamp(lot, "id")},
        {"libelle", libelle},
        {"echantillonnages", std::to_string(nb) + " échantillonnage(s)"},
        {"nbEchantillonnages", nb},
        {"espece", texteChamp(lot, "espece")},
        {"age", std::to_string(ecartJours(texteChamp(lot, "dateEmpoissonnement"), jour).value_or(0)) + " jour(s)"},
        {"bassin", libelleBassin(bassin, fermes)},
        {"dernier", derniere.empty() ? json::value(nullptr) : json::value(afficherDate(derniere))},
        {"poidsMoyen", nombre(etat.poidsMoyen, 1) + " g"},
        {"vise", "visé " + nombre(cible, 0) + " g"},
        {"gmqRecent", gmq(c.gmqRecent)},
        {"croissanceRecente", texteGmq(c.gmqRecent)},
        {"croissanceGlobale", texteGmq(c.gmqGlobal)},
        {"biomasse", nombre(etat.biomasse, 1) + " kg"},
        {"effectif", nombre(etat.effectif, 0) + " poissons"},
        {"pret", pret},
        {"recolte", !pret && jours ? json::value(afficherDate(ajouterJours(jour, *jours))) : json::value(nullptr)},
        {"dans", !pret && jours ? json::value("dans " + std::to_string(*jours) + " j") : json::value(nullptr)},
    };
    // derniere is moved only now because the row built above still reads it for the last sampling
    // shown.
    lignes.push_back({std::move(derniere), std::move(l)});
  }
  // Newest sampling first; never sampled last; equal dates keep the batch order.
  std::stable_sort(lignes.begin(), lignes.end(), [](const Ligne& a, const Ligne& b) { return a.dateTri > b.dateTri; });
  json::array rangs;
  for (auto& l : lignes) rangs.push_back(std::move(l.ligne));

  // Read from the whole table, so batches that are closed or hidden by the search count too. The
  // set keeps one entry per batch however many samplings it has.
  std::set<std::string_view> suivis;
  for (const auto& v : *ctx.tables().echantillonnages)
    if (const auto* id = v.get_object().if_contains("lotId"); id && id->is_string()) suivis.insert(id->get_string());

  std::string avertissement;
  if (!alertes.empty()) {
    avertissement = "⚠️ Croissance nulle ou négative : ";
    // The separator goes before each entry except the first, so a single alert has none and two
    // read "A · B".
    for (std::size_t i = 0; i < alertes.size(); ++i)
      avertissement += (i ? " · " : "") + std::string(alertes[i].get_string());
    avertissement += ". Vérifiez la ration, la qualité de l’eau et la densité.";
  }
  // Taken from the choices and not from the sorted rows, so the search doesn't change the batch
  // proposed. The view points into choixLots: nouveau has to stay before options in the braces
  // below, which are evaluated left to right, so that the id is copied before choixLots is moved.
  const std::string_view premier =
      choixLots.empty() ? std::string_view() : std::string_view(choixLots.front().at("id").get_string());
  // The mean growth is divided only when at least one batch was measured; otherwise the card shows
  // a dash instead of the result of 0 / 0.
  return json::object{
      {"lignes", std::move(rangs)},
      {"cartes",
       json::array{carteStat("Échantillonnages", afficherCompte(ctx.tables().echantillonnages->size()),
                             afficherCompte(suivis.size()) + " lot(s) suivis"),
                   carteStat("Croissance moyenne", mesures ? nombre(sommeGmq / mesures, 2) + " g/j" : "—",
                             afficherCompte(mesures) + " lot(s) en cours mesurés"),
                   carteStat("Prêts à récolter", afficherCompte(prets), "poids visé atteint"),
                   carteStat("À échantillonner", afficherCompte(aEchantillonner),
                             "aucune mesure depuis plus de 21 jours")}},
      {"avertissement", avertissement},
      {"aujourdhui", jour},
      {"nouveau", json::object{{"lotId", premier},
                               {"date", jour},
                               {"nbPeses", 30},
                               {"poidsTotal", 0},
                               {"tailleMoyenne", 0},
                               {"observations", ""}}},
      {"options", json::object{{"lots", std::move(choixLots)}}},
  };
}

// An unknown batch is refused. The status isn't tested, so the curve of a finished batch remains
// available.
json::object courbe(Store& store, std::string_view lotId) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const json::object* lot = ctx.lot(lotId);
  if (!lot) throw Refus("Lot introuvable.");
  // The list is a local copy because it is sorted below; the context's own order must not change.
  Fiches liste = ctx.echantillonnagesDuLot(lotId);
  // The curve starts from the initial weight on the stocking date, so a batch never sampled still
  // has one point. Its id is a fixed word, as no sampling record stands behind it.
  json::array points{json::object{{"id", "empoissonnement"},
                                  {"date", texteChamp(*lot, "dateEmpoissonnement")},
                                  {"valeur", nombreChamp(*lot, "poidsMoyenInitial")}}};
  // The points are taken before the sort below, which puts the newest first for the table; after
  // it, the curve would receive them in reverse date order.
  for (const auto* e : liste)
    points.push_back(json::object{
        {"id", texteChamp(*e, "id")}, {"date", texteChamp(*e, "date")}, {"valeur", nombreChamp(*e, "poidsMoyen")}});
  std::stable_sort(liste.begin(), liste.end(),
                   [](const auto* a, const auto* b) { return texteChamp(*a, "date") > texteChamp(*b, "date"); });
  json::array lignes;
  for (const auto* e : liste) {
    // controler stores 0 for a length that wasn't measured, hence the dash for that value.
    const double taille = nombreChamp(*e, "tailleMoyenne");
    const std::string_view obs = texteChamp(*e, "observations");
    // Formatted once so that the table and the deletion question show the same weight.
    const std::string poids = nombre(nombreChamp(*e, "poidsMoyen"), 1) + " g";
    lignes.push_back(json::object{
        {"id", texteChamp(*e, "id")},
        {"code", texteChamp(*e, "code")},
        {"date", afficherDate(texteChamp(*e, "date"))},
        {"peses", nombre(nombreChamp(*e, "nbPeses"), 0)},
        {"poidsMoyen", poids},
        {"taille", taille == 0 ? "—" : nombre(taille, 1) + " cm"},
        {"observations", obs.empty() ? "—" : obs},
        {"confirmation", "Supprimer l’échantillonnage " + std::string(texteChamp(*e, "code")) + " du " +
                             afficherDate(texteChamp(*e, "date")) + " (" + poids + ") ?"},
    });
  }
  // The batch's target weight, drawn over its curve.
  const double cible = nombreChamp(*lot, "poidsCible");
  // Stays empty when the batch has no target, so that no line is drawn at 0.
  json::array seuils;
  if (cible > 0) seuils.push_back(json::object{{"valeur", cible}, {"libelle", "poids visé " + afficherNombre(cible, 1) + " g"}});
  return json::object{{"titre", libelleLot(lot)}, {"points", std::move(points)}, {"seuils", std::move(seuils)}, {"lignes", std::move(lignes)}};
}

}  // namespace kemora::echantillonnages
