/*
 * Builds the rows of the forecasts page in two stages. lireSimulations reads the tables and groups
 * their quantities, which is the costly part and is kept by the store; vue then scales the kept
 * groups by the percentages asked for and returns the rows of one tab. The order of `sources` ties
 * everything together: it gives the index of each table read, of its counter and of the fallback
 * tab. Unreadable tables do not stop the page, they are reported beside the rows.
 */
#include "core/oversight/previsions/previsions.hpp"

#include <algorithm>
#include <cmath>

#include "core/registre/vue_registre.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/registre/arguments.hpp"
#include "core/registre/pagination.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/nombres.hpp"

namespace kemora::previsions {

namespace {

// Tables read besides the four sources: the batch state counts deaths, samplings, harvests and sales.
constexpr std::array<std::string_view, 3> tablesDeLEtat{"sante", "echantillonnages", "ventes"};

// An absent, non-numeric or non-finite argument gives 20, so the string "30" also gives 20. Other
// values go to the nearest multiple of 5, then into 0..maximum: 37 gives 35, and 98 with a maximum
// of 80 gives 100, then 80. Clamping comes before the cast to int, which would be undefined for a
// huge double.
int pourcentage(const json::object& args, std::string_view nom, int maximum) {
  const json::value* v = args.if_contains(nom);
  if (!v || !v->is_number()) return 20;
  const double d = v->to_number<double>();
  if (!std::isfinite(d)) return 20;
  return static_cast<int>(std::clamp(std::round(d / 5) * 5, 0.0, static_cast<double>(maximum)));
}

double arrondi2(double x) { return std::round(x * 100) / 100; }

// With a threshold of 10, 10.004 rounds to 10 and is flagged, while 10.006 rounds to 10.01 and is
// not. A threshold of 0 means none and flags nothing, not even a zero quantity.
json::object valeur(double quantite, double seuil) {
  // Flagged as shown: a value that reads as the threshold is at the threshold.
  return json::object{{"texte", afficherNombre(quantite)}, {"alerte", seuil > 0 && arrondi2(quantite) <= seuil}};
}

}  // namespace

Scenario scenarioDemande(const json::object& args) {
  return Scenario{pourcentage(args, "baisse", 80), pourcentage(args, "hausse", 100)};
}

// Only the quantity is scaled; the threshold stays as recorded. A group of 150 kg with a threshold
// of 130, at 20 % down and 20 % up, gives 120, 150 and 180, and only the first is flagged.
json::array lignesQuantites(const std::vector<GroupeSimulation>& groupes, const Scenario& s, bool seuils) {
  json::array lignes;
  lignes.reserve(groupes.size());
  for (const GroupeSimulation& g : groupes) {
    // Forcing 0 here empties the note and switches off the alerts for tabs that have no
    // thresholds.
    const double seuil = seuils ? g.seuil : 0;
    lignes.emplace_back(json::object{
        {"nom", g.nom},
        {"note", seuil > 0 ? "Seuil : " + afficherNombre(seuil) + " " + g.unite : std::string()},
        {"unite", g.unite},
        {"reference", afficherNombre(g.quantite)},
        {"valeurs", json::array{valeur(g.quantite * s.pessimiste(), seuil), valeur(g.quantite, seuil),
                                valeur(g.quantite * s.optimiste(), seuil)}}});
  }
  return lignes;
}

// The scenario scales the input and the yield stays constant: 200 in and 80 out give "40 %", then
// 160 × 0.4 = 64, 80 and 240 × 0.4 = 96. The division relies on each group having an input above
// 0.
json::array lignesTransformation(const std::vector<GroupeTransformation>& groupes, const Scenario& s) {
  json::array lignes;
  lignes.reserve(groupes.size());
  for (const GroupeTransformation& g : groupes) {
    // The yield of the group is the ratio of its sums, not a mean of its lines' yields.
    const double rendement = g.sortie / g.entree;
    lignes.emplace_back(json::object{
        {"nom", g.nom},
        {"note", "Entrée : " + afficherNombre(g.entree) + " " + g.unite},
        {"unite", g.unite},
        {"reference", afficherNombre(rendement * 100) + " %"},
        {"valeurs", json::array{valeur(g.entree * s.pessimiste() * rendement, 0), valeur(g.sortie, 0),
                                valeur(g.entree * s.optimiste() * rendement, 0)}}});
  }
  return lignes;
}

Simulations lireSimulations(Store& store) {
  Simulations s;
  std::array<Fiches, 4> lues;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const TableControlee t = store.lireTableControlee(cle(sources[i]));
    // An unreadable source is noted by identifier and the loop goes on, so the other tabs still
    // get their figures.
    if (t.erreur) s.sourcesIllisibles.emplace_back(sources[i]);
    lues[i] = fiches(*t.lignes);
    s.compteurs[i] = lues[i].size();
  }
  // The indexes follow `sources`: 0 production, 1 lots, 2 stocks, 3 transformation. Reordering
  // that array means changing them here too.
  s.recoltes = grouperQuantites(lignesDeFiches(lues[0], "produit", false));
  s.stocks = grouperQuantites(lignesDeFiches(lues[2], "produit", true));
  s.transformations = grouperTransformations(lues[3]);

  // The same batch lines as the counter: one line per batch in progress, its biomass in kg.
  const auto ctx = contexteProduction(store);
  std::vector<LigneQuantite> biomasse;
  for (const json::object* lot : lues[1]) {
    if (!memeStatut(texteChamp(*lot, "statut"), "En cours")) continue;
    // A batch without id has no records of its own (an empty lotId is nobody's).
    static const Fiches aucune;
    const EtatLot etat = texteChamp(*lot, "id").empty() ? etatDuLot(*lot, aucune, aucune, aucune, aucune)
                                                         : etatDuLot(*ctx, *lot);
    // Each batch is rounded before the sum, so the group adds up the rounded figures: two batches
    // of 10.004 kg make 20, not 20.01.
    biomasse.push_back({sansEspaces(texteChamp(*lot, "espece")), "kg", arrondi2(etat.biomasse)});
  }
  s.biomasse = grouperQuantites(biomasse);
  return s;
}

json::object vue(Store& store, const json::object& args) {
  // The kept value depends on the tables alone. The percentages and the tab must stay out of the
  // lambda, or one request's choice would be served to the next.
  const auto sims = store.garder<Simulations>(
      "previsions.simulations",
      {cle("production"), cle("lots"), cle("stocks"), cle("transformation"), cle("sante"), cle("echantillonnages"),
       cle("ventes")},
      [&] { return lireSimulations(store); });
  const Scenario s = scenarioDemande(args);
  std::string_view onglet = texteArgument(args, "onglet");
  // An unknown or missing tab falls back to the first source, which also lets the final branch of
  // the choice below stand for "transformation" alone.
  if (std::find(sources.begin(), sources.end(), onglet) == sources.end()) onglet = sources[0];

  json::object v;
  json::object compteurs;
  for (std::size_t i = 0; i < sources.size(); ++i) compteurs[sources[i]] = sims->compteurs[i];
  v["compteurs"] = std::move(compteurs);
  json::array illisibles;
  for (const auto& id : sims->sourcesIllisibles) illisibles.emplace_back(id);
  v["sourcesIllisibles"] = std::move(illisibles);
  json::array avertissements;
  for (auto t : tablesDeLEtat)
    if (store.estEndommagee(cle(t))) avertissements.emplace_back(avertissementRegistreIllisible(cle(t)));
  v["registresIllisibles"] = std::move(avertissements);
  // The percentages go back as applied, not as asked: a request for 37 answers 35.
  v["baisse"] = s.baisse;
  v["hausse"] = s.hausse;
  v["onglet"] = onglet;
  v["lignes"] = onglet == "production" ? lignesQuantites(sims->recoltes, s, false)
                : onglet == "lots"     ? lignesQuantites(sims->biomasse, s, false)
                : onglet == "stocks"   ? lignesQuantites(sims->stocks, s, true)
                                       : lignesTransformation(sims->transformations, s);
  return paginer(v, args, Pagination{});
}

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("previsions.page", [](Noyau& n, const json::object& a) -> json::value { return vue(n.store, a); });
}

}  // namespace kemora::previsions
