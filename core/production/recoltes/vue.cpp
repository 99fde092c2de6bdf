// The harvests page: rows in stored order with their stock entry, the four cards over every
// harvest, the dialog's defaults and choices. Built from one ContexteProduction and id maps:
// linear in the records.
#include <algorithm>
#include <set>

#include "core/production/figures/figures.hpp"
#include "core/production/figures/rattachements.hpp"
#include "core/production/recoltes/recoltes.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::recoltes {

namespace {

// The match is on the exact text, accents included. Any other product, an empty one included,
// falls through to the plain fish, so a new product needs no line here to be shown.
std::string_view badge(std::string_view produit) {
  if (produit == "Poisson fumé") return "🔥";
  if (produit == "Poisson séché") return "☀️";
  if (produit == "Alevins") return "🐠";
  if (produit == "Filets") return "🔪";
  return "🐟";
}

// Two decimals for quantities and prices; callers pass 0 for counts, grams per fish and the
// rounded totals.
std::string nombre(double x, int decimales = 2) { return afficherNombre(x, decimales); }

// What the dialog shows of a batch: its choice, the fish left, the hint, the latest withdrawal end.
json::object choixLot(const ContexteProduction& ctx, const json::object& lot) {
  // One state read serves the label, the remaining count and the hint, so the three texts cannot
  // disagree on the number of fish.
  const EtatLot etat = etatDuLot(ctx, lot);
  const std::string code(texteChamp(lot, "code"));
  return json::object{
      {"id", texteChamp(lot, "id")},
      {"libelle", code + " · " + std::string(texteChamp(lot, "nom")) + " (" + nombre(etat.effectif, 0) + " poissons)"},
      {"fermeId", texteChamp(lot, "fermeId")},
      {"enCours", memeStatut(texteChamp(lot, "statut"), "En cours")},
      {"restants", nombre(etat.effectif, 0) + " poisson(s) · le lot sera clôturé"},
      {"indication", "Lot " + code + " : " + nombre(etat.effectif, 0) + " poissons de " + nombre(etat.poidsMoyen, 0) +
                         " g en moyenne, soit environ " + nombre(etat.biomasse, 0) + " kg."},
      // Every period's end is on or after the empty day: the latest end of the batch, compared with
      // the dialog's date as the harvest's own withdrawal end would be.
      {"finDelai", finDelaiAttente(ctx, lot, "")},
  };
}

}  // namespace

VueEnLignes vue(Store& store) {
  // The context is held through a handle, because the row function at the end still asks it for
  // batches and withdrawal ends after this function has returned.
  const auto contexte = contexteProduction(store);
  const Lignes recoltes = store.lireTable(cle("production"));
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs")), fermes = store.lireTable(cle("fermes"));
  // The maps lead from an id to a row inside the tables above, so they are only valid while those
  // tables are held. They are not const, since they are moved into the row function later and a
  // const map would be copied instead.
  IndexParId parPisciculteur = indexParId(*pisciculteurs), parFerme = indexParId(*fermes);
  const Lignes entrees = store.lireTableControlee(cle("productionEntrees")).lignes;
  // Keyed by harvest id: a harvest found here already has its stock entry, which decides both the
  // tick and the withdrawal notice of its row.
  auto entreeDe = entreesParRecolte(*entrees);
  // Kept as text, because it is compared with the withdrawal ends as text; year-first dates sort
  // the same way as the days they name.
  const std::string jour = dateDuJourUtc(store.horloge());

  std::size_t totales = 0;
  double kg = 0, poissons = 0, valeur = 0;
  // The set holds views into the rows of recoltes, not copies, so it must not outlive that handle.
  // The unit totals below copy their unit.
  std::set<std::string_view> produitsVus;
  std::vector<std::pair<std::string, double>> parUnite;  // in order of first appearance
  for (const auto& v : *recoltes) {
    const json::object& r = v.get_object();
    const std::string_view produit = texteChamp(r, "produit"), unite = texteChamp(r, "unite");
    const double quantite = nombreChamp(r, "quantite");
    // The comparison adds 1 or 0. The type comes from typePeche rather than from the raw field, so
    // the card counts by the same rule as the rows.
    totales += typePeche(r) == "Pêche totale";
    // Fry stay out of the kilogram total, but their fish count and value are still added below,
    // and their quantity still goes into the sum of its own unit.
    if (produit != "Alevins") kg += quantiteEnKg(quantite, unite);
    poissons += nombreChamp(r, "nombrePoissons");
    // The price applies to the quantity in the unit it was recorded in, with no conversion: 12 kg
    // at 2000 adds 24000, and a price of 0 adds nothing.
    valeur += quantite * nombreChamp(r, "prixUnitaire");
    produitsVus.insert(produit);
    // A linear search over the units met so far keeps their order of first appearance, which a
    // sorted map would lose. Harvests of 10 kg, 5 of another unit and 2 kg give 12 kg first, then
    // 5 of the other.
    auto u = std::find_if(parUnite.begin(), parUnite.end(), [&](const auto& p) { return p.first == unite; });
    if (u == parUnite.end()) parUnite.emplace_back(std::string(unite), quantite);
    else u->second += quantite;

  }

  std::string sommes;
  // The separator goes in front of each sum but the first. Every harvest creates or feeds a unit,
  // so the text stays empty only when there is no harvest, and the card then shows "0".
  for (const auto& [unite, somme] : parUnite) sommes += (sommes.empty() ? "" : " · ") + nombre(somme) + " " + unite;

  json::array choixPisciculteurs, choixFermes;
  for (const auto& v : *pisciculteurs) {
    const json::object& p = v.get_object();
    choixPisciculteurs.push_back(json::object{
        {"id", texteChamp(p, "id")},
        {"libelle", std::string(texteChamp(p, "code")) + " · " + libellePisciculteur(&p)}});
  }
  // Each farm carries the id of its fish farmer, so the dialog can match the two lists without
  // another request.
  for (const auto& v : *fermes) {
    const json::object& f = v.get_object();
    choixFermes.push_back(json::object{{"id", texteChamp(f, "id")},
                                       {"libelle", std::string(texteChamp(f, "code")) + " · " + libelleFerme(&f)},
                                       {"pisciculteurId", texteChamp(f, "pisciculteurId")}});
  }

  // When there is no value, the page receives an empty text under "arret", not a null.
  const std::optional<std::string> arret = journalEnAttente(store);
  VueEnLignes v;
  v.autres = json::object{
      {"cartes",
       json::array{carteStat("Récoltes", afficherCompte(recoltes->size()), afficherCompte(totales) + " pêche(s) totale(s)"),
                   carteStat("Poisson récolté", nombre(kg, 0) + " kg",
                             nombre(poissons, 0) + " poisson(s) sorti(s) des lots"),
                   carteStat("Produits", afficherCompte(produitsVus.size()), sommes.empty() ? "0" : sommes),
                   carteStat("Valeur estimée", nombre(valeur, 0) + " FCFA", "quantité × prix unitaire")}},
      {"nouveau", nouveau(store)},
      {"aujourdhui", jour},
      {"avertissement", pisciculteurs->empty() || fermes->empty()
                            ? "Créez au moins un pisciculteur et une ferme avant d’enregistrer une récolte."
                            : ""},
      {"arret", arret ? *arret : ""},
      {"options", json::object{{"produits", choix(produits)},
                               {"typesPeche", choix(typesPeche)},
                               {"unites", choix(unites)},
                               {"pisciculteurs", std::move(choixPisciculteurs)},
                               {"fermes", std::move(choixFermes)}}},
  };
  // Harvests in stored order: a row is built only when a page shows it.
  v.nombre = recoltes->size();
  // This function outlives the call, so it owns all it reads. The tables pisciculteurs, fermes and
  // entrees are not named in the body, yet they must stay captured: the three maps point into
  // their rows and would dangle without them. The index must be below v.nombre, as the array
  // access does not check it.
  v.ligne = [contexte, recoltes, pisciculteurs, fermes, entrees, parPisciculteur = std::move(parPisciculteur),
             parFerme = std::move(parFerme), entreeDe = std::move(entreeDe), jour](std::size_t i) -> json::object {
    const json::object& r = (*recoltes)[i].get_object();
    const std::string_view id = texteChamp(r, "id"), code = texteChamp(r, "code"), produit = texteChamp(r, "produit");
    const std::string_view type = typePeche(r), unite = texteChamp(r, "unite");
    const double quantite = nombreChamp(r, "quantite"), n = nombreChamp(r, "nombrePoissons"),
                 prix = nombreChamp(r, "prixUnitaire");
    // An id that matches no row ends as a null pointer, not as an error: the row is still shown,
    // and the search text tests the pointer before reading a name from it.
    const auto p = parPisciculteur.find(texteChamp(r, "pisciculteurId"));
    const auto f = parFerme.find(texteChamp(r, "fermeId"));
    const json::object* pisciculteur = p == parPisciculteur.end() ? nullptr : p->second;
    const json::object* ferme = f == parFerme.end() ? nullptr : f->second;
    const json::object* lot = contexte->lot(texteChamp(r, "lotId"));

    std::string detail;
    // A harvest outside any batch is described by its observations, with a fixed text when there
    // are none. Others show their type, followed by the fish count unless it is 0, as in "Pêche
    // totale · 250 poissons".
    if (type == "Hors lot") {
      detail = texteChamp(r, "observations");
      if (detail.empty()) detail = "Sans observation";
    } else {
      detail = type;
      if (n != 0) detail += " · " + nombre(n, 0) + " poissons";
    }
    const auto entree = entreeDe.find(id);
    const std::string fin = delaiAttenteRecolte(*contexte, r);
    // The notice needs three things: no stock entry yet, a known withdrawal end, and today not
    // past it. The last day still counts: with an end on the 10th, the notice shows on the 10th
    // and is gone on the 11th.
    const bool ecarte = entree == entreeDe.end() && !fin.empty() && jour <= fin;

    // The dialog reads an older record with the rules of today's records.
    json::object fiche = r;
    // Only the copy is changed; the stored record keeps its own fields.
    fiche["typePeche"] = type;
    fiche["lotId"] = texteChamp(r, "lotId");
    fiche["nombrePoissons"] = n;

    // The weight per fish is given only for kilograms and a non-zero count, which also avoids a
    // division by zero: 12 kg for 40 fish is 12 * 1000 / 40 = 300 g. The record is moved in last,
    // and the views used before it point into the stored row, not into the copy.
    return json::object{
        {"id", id},
        {"code", code},
        {"icone", badge(produit)},
        {"produit", produit},
        {"detail", detail},
        {"pisciculteur", libellePisciculteur(pisciculteur)},
        {"ferme", libelleFerme(ferme)},
        {"lot", lot ? std::string(texteChamp(*lot, "code")) + " · " + std::string(texteChamp(*lot, "nom")) : ""},
        {"date", afficherDate(texteChamp(r, "dateProduction"))},
        {"quantite", nombre(quantite) + " " + std::string(unite)},
        {"parPoisson", unite == "kg" && n != 0 ? nombre(quantite * 1000 / n, 0) + " g/poisson" : ""},
        {"prix", prix == 0 ? "—" : nombre(prix) + " FCFA"},
        {"entree", entree == entreeDe.end() ? json::value(nullptr)
                                            : json::value("✓ " + std::string(texteChamp(*entree->second, "stockCode")))},
        {"ecarte", ecarte ? json::value("Délai d'attente jusqu'au " + afficherDate(fin)) : json::value(nullptr)},
        {"confirmation", "Entrer " + nombre(quantite) + " " + std::string(unite) + " de " + std::string(code) +
                             " dans un nouvel article de stock ? Cette opération est irréversible."},
        {"suppression", "La production " + std::string(code) + " · " + std::string(produit) +
                            " sera supprimée de cet ordinateur."},
        {"recherche", texteRecherche(r, {"code", "produit", "dateProduction", "unite"},
                                     {pisciculteur ? texteChamp(*pisciculteur, "nom") : "",
                                      pisciculteur ? texteChamp(*pisciculteur, "prenom") : "",
                                      ferme ? texteChamp(*ferme, "nom") : "", lot ? texteChamp(*lot, "nom") : ""})},
        {"fiche", std::move(fiche)},
    };
  };
  return v;
}

// Choices for the dialog's batch list. The batch already named by the harvest comes first whatever
// its status or farm, so that editing an old harvest does not lose it; the batches in progress
// follow in stored order.
json::object choixLots(Store& store, std::string_view fermeId, std::string_view lotId) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  json::array lots;
  // An empty or unknown id adds nothing here, and the list then holds only the batches in
  // progress.
  if (const json::object* propre = lotId.empty() ? nullptr : ctx.lot(lotId)) lots.push_back(choixLot(ctx, *propre));
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    // The id test keeps the batch added above from appearing twice. An empty fermeId lifts the
    // farm filter.
    if (memeStatut(texteChamp(lot, "statut"), "En cours") && texteChamp(lot, "id") != lotId &&
        (fermeId.empty() || texteChamp(lot, "fermeId") == fermeId))
      lots.push_back(choixLot(ctx, lot));
  }
  return json::object{{"lots", std::move(lots)}};
}

}  // namespace kemora::recoltes
