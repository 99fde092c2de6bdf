// The feeding page: rations newest first, the feeds with their autonomy and alert, the advised
// ration of every batch in progress, the four cards. One production context, one pass per table.
#include <unordered_map>
#include <unordered_set>

#include "core/comptes/stocks/mouvements.hpp"
#include "core/production/alimentation/alimentation.hpp"
#include "core/production/figures/alimentation.hpp"
#include "core/production/figures/figures.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::alimentation {

namespace {

// A text quantity is shown as stored, so a value that is no number stays visible; a missing one
// gives a dash.
std::string nombreStocke(const json::value* q) {
  return q && q->is_number() ? afficherNombre(q->to_number<double>(), 3)
         : q && q->is_string() ? std::string(q->get_string())
                               : "—";
}

std::string quantiteUnite(const json::object& f) {
  return nombreStocke(f.if_contains("quantite")) + " " + std::string(texteChamp(f, "unite"));
}

// Only an exact zero becomes a dash, which here means that nothing was distributed.
std::string kgOuTiret(double kg, int decimales) { return kg == 0 ? "—" : afficherNombre(kg, decimales) + " kg"; }

// A threshold of 0 turns the alert off. Reaching the threshold counts: 50 left with a threshold of
// 50 alerts, 50.1 does not.
bool auSeuil(const json::object& a) {
  const double seuil = nombreChamp(a, "seuilAlerte");
  return seuil > 0 && nombreChamp(a, "quantite") <= seuil;
}

}  // namespace

VueEnLignes vue(Store& store) {
  // Held for the whole function and then by v.ligne: the rations, the map keys and the batch
  // pointers all lead into its tables.
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  // Two calendars are in use: the UTC day sets the dialog's default date and the recent window,
  // the local day the 30-day window and the autonomy. Near midnight they can differ by a day, so
  // one cannot stand in for the other.
  const std::string jourUtc = dateDuJourUtc(store.horloge());
  const std::string jourLocal = dateDuJour(store.horloge());
  const std::string depuisHier = ajouterJours(jourUtc, -1);
  // The 30-day figures count the days of the feeds' autonomy beside them.
  const TrenteJours trenteDerniers = trenteJours(jourLocal);
  Fiches rations = fiches(*ctx.tables().distributions);

  // The 30-day card.
  double kg30 = 0;
  std::size_t n30 = 0;
  for (const json::object* r : rations) {
    // A cancelled ration's feed went back to stock, so it counts in neither the kilos nor the
    // number, though it keeps its row.
    if (trenteDerniers.contient(texteChamp(*r, "date")) && !estAnnulee(*r)) {
      // Rations may carry different units, so each is converted before it is added.
      kg30 += quantiteEnKg(r->if_contains("quantite"), texteChamp(*r, "unite"));
      ++n30;
    }
  }

  // Feeds, stored order, with their autonomy on the local calendar.
  std::unordered_map<std::string_view, Fiches> rationsParArticle;
  // Grouped once, so that each feed finds its rations without going through the whole table again.
  for (const json::object* r : rations)
    if (!estAnnulee(*r)) rationsParArticle[texteChamp(*r, "stockId")].push_back(r);
  // idsAliments holds views of ids in this table, so stocks must stay held until the movements are
  // counted.
  const Lignes stocks = store.lireTable(cle("stocks"));
  std::unordered_set<std::string_view> idsAliments;
  json::array aliments, choixAliments;
  std::size_t alertes = 0;
  for (const auto& v : *stocks) {
    const json::object& a = v.get_object();
    if (texteChamp(a, "categorie") != "Aliment") continue;
    idsAliments.insert(texteChamp(a, "id"));
    const bool alerte = auSeuil(a);
    alertes += alerte;
    static const Fiches aucune;
    // Uses find and not operator[], so a feed never distributed adds no entry and gets the shared
    // empty list.
    const auto it = rationsParArticle.find(texteChamp(a, "id"));
    // An absent autonomy goes out as null and is never flagged low. The limit is strict: 14 days
    // is low, 15 is not.
    const std::optional<long long> jours = autonomieAliment(a, it == rationsParArticle.end() ? aucune : it->second, jourLocal);
    const std::string_view emplacement = texteChamp(a, "emplacement");
    aliments.push_back(json::object{
        {"id", texteChamp(a, "id")},
        {"code", texteChamp(a, "code")},
        {"fiche", a},
        {"produit", texteChamp(a, "produit")},
        {"observations", texteChamp(a, "observations")},
        {"quantite", quantiteUnite(a)},
        {"quantiteActuelle", nombreStocke(a.if_contains("quantite"))},
        {"unite", texteChamp(a, "unite")},
        {"emplacement", emplacement.empty() ? "—" : emplacement},
        {"autonomie", jours ? json::value(afficherNombre(static_cast<double>(*jours), 0) + " jour(s)") : json::value(nullptr)},
        {"autonomieFaible", jours && *jours < 15},
        {"alerte", alerte},
    });
    // Only feeds with something left can be chosen for a ration, since controler would refuse the
    // others; an empty or unreadable stock still has its row above.
    if (const auto q = stocks::quantiteStockee(a); q && *q > 0)
      choixAliments.push_back(json::object{
          {"id", texteChamp(a, "id")},
          {"libelle", std::string(texteChamp(a, "code")) + " · " + std::string(texteChamp(a, "produit")) + " · " +
                          quantiteUnite(a) + " disponibles"}});
  }
  std::size_t mouvementsAliments = 0;
  for (const auto& v : *store.lireTable(cle("mouvements")))
    mouvementsAliments += idsAliments.contains(texteChamp(v.get_object(), "stockId"));

  // Advised ration of every batch in progress, batch table order.
  json::array conseils, choixLots;
  double totalConseille = 0;
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    if (!memeStatut(texteChamp(lot, "statut"), "En cours")) continue;
    // Computed once per batch, then shared by the rate, the ration and the conversion index, so
    // the figures of a row agree.
    const EtatLot etat = etatDuLot(ctx, lot);
    const double taux = tauxDeRationnement(etat.poidsMoyen);
    const double ration = rationConseillee(etat);
    // Adds the unrounded ration: two of 1.234 show as 1.23 each, but total 2.468, shown as 2.5.
    totalConseille += ration;
    double recent = 0, trente = 0;
    for (const json::object* r : ctx.distributionsDuLot(texteChamp(lot, "id"))) {
      const double kg = quantiteEnKg(r->if_contains("quantite"), texteChamp(*r, "unite"));
      const std::string_view date = texteChamp(*r, "date");
      // With a UTC day of 2024-05-10 this takes the 9th and the 10th. The two sums overlap:
      // yesterday's ration is in both.
      if (date >= depuisHier) recent += kg;
      if (trenteDerniers.contient(date)) trente += kg;
    }
    // Without an index the field is null and not flagged. The limit is strict: 2.2 itself is not
    // high.
    const std::optional<double> ic = indiceDeConversion(ctx, lot, etat);
    const std::string code(texteChamp(lot, "code")), nom(texteChamp(lot, "nom"));
    conseils.push_back(json::object{
        {"id", texteChamp(lot, "id")},
        {"code", code},
        {"nom", nom},
        {"effectifPoids", afficherNombre(etat.effectif, 3) + " · " + afficherNombre(etat.poidsMoyen, 1) + " g"},
        {"biomasse", afficherNombre(etat.biomasse, 1) + " kg"},
        {"taux", afficherNombre(taux, 1) + " %"},
        {"ration", afficherNombre(ration, 2) + " kg / jour"},
        {"recent", kgOuTiret(recent, 2)},
        {"trente", kgOuTiret(trente, 1)},
        {"indice", ic ? json::value(afficherNombre(*ic, 2)) : json::value(nullptr)},
        {"indiceEleve", ic && *ic > 2.2},
        // The ration dialog's hint for this batch.
        {"conseil", "Ration conseillée : " + afficherNombre(ration, 2) + " kg / jour (" + afficherNombre(taux, 1) +
                        " % de " + afficherNombre(etat.biomasse, 1) + " kg de biomasse, poids moyen " +
                        afficherNombre(etat.poidsMoyen, 1) + " g)."},
    });
    choixLots.push_back(json::object{{"id", texteChamp(lot, "id")}, {"libelle", code + " · " + nom}});
  }

  // Taken before conseils is moved into v.autres below; read afterwards, the size could no longer
  // be relied on.
  const std::size_t lotsEnCours = conseils.size();
  // Also built before the choices are moved. The first entry of each list is the default, or an
  // empty id when the list is empty.
  json::object nouveau{{"lotId", choixLots.empty() ? "" : choixLots[0].at("id")},
                       {"stockId", choixAliments.empty() ? "" : choixAliments[0].at("id")},
                       {"quantite", 0},
                       {"date", jourUtc},
                       {"observations", ""}};
  VueEnLignes v;
  v.autres = json::object{
      {"aliments", std::move(aliments)},
      {"conseils", std::move(conseils)},
      {"cartes",
       json::array{
           carteStat("Aliments", afficherCompte(idsAliments.size()), afficherCompte(alertes) + " au seuil d’alerte"),
           carteStat("Distribué (30 j)", afficherNombre(kg30, 0) + " kg", afficherCompte(n30) + " ration(s)"),
           carteStat("Ration conseillée", afficherNombre(totalConseille, 1) + " kg/j",
                     "pour les " + afficherCompte(lotsEnCours) + " lot(s) en cours"),
           carteStat("Mouvements", afficherCompte(mouvementsAliments), "historique partagé avec Stocks")}},
      {"nouveau", std::move(nouveau)},
      {"nouvelAliment", json::object{{"produit", ""},
                                     {"categorie", "Aliment"},
                                     {"quantite", 0},
                                     {"unite", "kg"},
                                     {"emplacement", "Magasin à aliments"},
                                     {"seuilAlerte", 0},
                                     {"observations", ""}}},
      {"options", json::object{{"lots", std::move(choixLots)},
                               {"aliments", std::move(choixAliments)},
                               {"categorie", choix(stocks::categories)},
                               {"unite", choix(stocks::unites)},
                               {"type", choix(stocks::typesMouvement)}}},
  };
  // Rations, stored order: a row is built only when a page shows it.
  v.nombre = rations.size();
  // The closure copies contexte and takes over rations, so the record pointers stay good after vue
  // returns. The count above has to be read before this move. The index is not checked: it must
  // stay below v.nombre.
  v.ligne = [contexte, rations = std::move(rations)](std::size_t i) -> json::object {
    const json::object& r = *rations[i];
    const std::string_view date = texteChamp(r, "date");
    const json::object* lot = contexte->lot(texteChamp(r, "lotId"));
    // A batch that is not found shows as a dash in the row, while the search text gets the empty
    // name and so no stray dash.
    const std::string_view nomLot = lot ? texteChamp(*lot, "nom") : "";
    const std::string_view observations = texteChamp(r, "observations");
    return json::object{
        {"id", texteChamp(r, "id")},
        {"code", texteChamp(r, "code")},
        {"fiche", r},
        {"dateAffichee", afficherDate(date)},  // sorting on "date" reads the stored ISO date
        {"lot", nomLot.empty() ? "—" : nomLot},
        {"lotId", texteChamp(r, "lotId")},
        {"aliment", std::string(texteChamp(r, "stockCode")) + " · " + std::string(texteChamp(r, "aliment"))},
        {"quantite", quantiteUnite(r)},
        {"observations", observations.empty() ? "—" : observations},
        {"annulee", estAnnulee(r)},
        {"annulation", texteAnnulation(r)},
        {"recherche", texteRecherche(r, {"code", "date", "stockCode", "aliment", "observations"}, {nomLot})},
    };
  };
  return v;
}

}  // namespace kemora::alimentation
