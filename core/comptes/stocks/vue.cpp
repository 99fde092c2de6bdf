// The stocks page: articles in stored order with their alert, the four cards, and the movement
// history a window at a time (kept until the articles or the movements change).
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "core/comptes/stocks/mouvements.hpp"
#include "core/comptes/stocks/stocks.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"

namespace kemora::stocks {

namespace {

// At its threshold: a threshold above 0 and a quantity at or below it.
bool auSeuil(const json::object& a) {
  // With a threshold of 10, a quantity of 10 raises the alert and 11 does not. A threshold of 0
  // switches it off, so an article with no stock and no threshold stays "Disponible".
  const double seuil = nombreChamp(a, "seuilAlerte");
  return seuil > 0 && nombreChamp(a, "quantite") <= seuil;
}

// A stored number as the page shows it; a quantity that is not a number as it is stored.
std::string afficherStocke(const json::value* v) {
  // Text is returned unformatted, so a damaged quantity stays visible on the page. A missing
  // field, a null or a boolean gives the dash.
  if (v && v->is_number()) return afficherNombre(v->to_number<double>(), 3);
  if (v && v->is_string()) return std::string(v->get_string());
  return "—";
}

// The position here is also the index into the sums of vue(), and it sets the order in which the
// units appear on the quantity card.
constexpr std::array<std::string_view, 4> autresUnites{"litres", "sacs", "unités", "doses"};

}  // namespace

// One pass over the table builds the rows and gathers the figures of the cards, which are put
// together after the loop.
json::object vue(Store& store) {
  const Lignes table = store.lireTable(cle("stocks"));
  json::array lignes;
  lignes.reserve(table->size());
  double kg = 0;
  std::array<double, autresUnites.size()> autres{};
  // The views point into the table's own strings, which `table` keeps alive until the cards are
  // built. Names are compared exactly, so two spellings count as two products.
  std::set<std::string_view> produits;
  std::size_t alertes = 0;
  for (const auto& v : *table) {
    const json::object& a = v.get_object();
    const std::string_view unite = texteChamp(a, "unite");
    // A quantity that gives no number is left out of the totals, but its row is still listed with
    // the stored value.
    if (const auto q = quantiteStockee(a)) {
      // Called whatever the unit is, so the total relies on quantiteEnKg adding nothing for the
      // units summed separately below.
      kg += quantiteEnKg(*q, unite);
      for (std::size_t i = 0; i < autresUnites.size(); ++i)
        if (unite == autresUnites[i]) autres[i] += *q;
    }
    if (!texteChamp(a, "produit").empty()) produits.insert(texteChamp(a, "produit"));
    const bool alerte = auSeuil(a);
    alertes += alerte;
    const std::string_view observations = texteChamp(a, "observations");
    const std::string_view emplacement = texteChamp(a, "emplacement");
    // "fiche" carries the whole record beside the display texts. A missing quantity in sacks reads
    // "— sacs" in "quantite" and "—" in "quantiteActuelle".
    lignes.push_back(json::object{
        {"id", texteChamp(a, "id")},
        {"code", texteChamp(a, "code")},
        {"fiche", a},
        {"produit", texteChamp(a, "produit")},
        {"observations", observations.empty() ? "Sans observation" : observations},
        {"categorie", texteChamp(a, "categorie")},
        {"quantite", afficherStocke(a.if_contains("quantite")) + " " + std::string(unite)},
        {"quantiteActuelle", afficherStocke(a.if_contains("quantite"))},
        {"unite", unite},
        {"emplacement", emplacement.empty() ? "—" : emplacement},
        {"alerte", alerte},
        {"statut", alerte ? "À réapprovisionner" : "Disponible"},
        {"recherche", texteRecherche(a, {"code", "produit", "categorie", "unite", "emplacement", "observations"})},
    });
  }
  std::string detail;
  for (std::size_t i = 0; i < autresUnites.size(); ++i) {
    // Units whose sum is zero are dropped: 3 sacs and 40 doses give two parts joined by " · ",
    // sacs first.
    if (autres[i] == 0) continue;
    if (!detail.empty()) detail += " · ";
    detail += afficherNombre(autres[i]) + " " + std::string(autresUnites[i]);
  }
  if (detail.empty()) detail = "kg et tonnes convertis en kg";
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Lignes de stock", afficherCompte(table->size()), "enregistrements locaux"),
                             carteStat("Quantité totale", afficherNombre(kg) + " kg", detail),
                             carteStat("Produits", afficherCompte(produits.size()), "références différentes"),
                             carteStat("Alertes", afficherCompte(alertes), "au seuil minimum")}},
      {"nouveau", nouveau()},
      {"options", json::object{{"categorie", choix(categories)},
                               {"unite", choix(unites)},
                               {"type", choix(typesMouvement)}}},
  };
}

// The formatted rows are kept in the store and shared between calls; only the requested slice is
// copied for the answer.
json::object historique(Store& store, const json::object& args) {
  // Every row once per change of the two tables; a window is a slice of them.
  const auto lignes = store.garder<json::array>("stocks.historique", {cle("mouvements"), cle("stocks")}, [&] {
    // The articles supply only the unit, yet their table must be among the keys above: otherwise a
    // changed unit would leave old rows in the history.
    const Lignes articles = store.lireTable(cle("stocks"));
    const IndexParId parId = indexParId(*articles);
    const Lignes mouvements = store.lireTable(cle("mouvements"));
    json::array r;
    r.reserve(mouvements->size());
    for (const auto& v : *mouvements) {
      const json::object& m = v.get_object();
      const auto it = parId.find(texteChamp(m, "stockId"));
      std::string quantite = afficherStocke(m.if_contains("quantite"));
      // A movement whose article is no longer found keeps its quantity without a unit. Its label
      // still reads well, because code and product come from the movement itself.
      if (it != parId.end()) quantite += " " + std::string(texteChamp(*it->second, "unite"));
      r.push_back(json::object{{"id", texteChamp(m, "id")},
                               {"date", afficherMoment(texteChamp(m, "createdAt"), store.horloge())},
                               {"article", std::string(texteChamp(m, "stockCode")) + " · " +
                                               std::string(texteChamp(m, "produit"))},
                               {"type", texteChamp(m, "type")},
                               {"quantite", std::move(quantite)},
                               {"avant", afficherStocke(m.if_contains("avant"))},
                               {"apres", afficherStocke(m.if_contains("apres"))},
                               {"motif", texteChamp(m, "motif")}});
    }
    return r;
  });
  // Rounds down and clamps before the cast, since converting a negative or huge double to size_t
  // is undefined. For "nombre", 2.7 gives 2, -5 gives 0, 5000 gives 1000, and a value that is not
  // a number gives 200.
  const auto borne = [&](std::string_view nom, double defaut, double max) {
    const json::value* v = args.if_contains(nom);
    const double n = v && v->is_number() ? v->to_number<double>() : defaut;
    return static_cast<std::size_t>(std::clamp(std::floor(n), 0.0, max));
  };
  // A start past the end becomes the row count, so the window is empty and the returned "debut"
  // equals "total".
  const std::size_t debut = std::min(borne("debut", 0, 1e12), lignes->size());
  const std::size_t nombre = borne("nombre", 200, 1000);
  json::array fenetre;
  // With 250 rows, a start of 200 and a size of 200, rows 200 to 249 are returned: 50 in all.
  for (std::size_t i = debut; i < lignes->size() && i < debut + nombre; ++i) fenetre.push_back((*lignes)[i]);
  return json::object{{"lignes", std::move(fenetre)},
                      {"total", lignes->size()},
                      {"debut", debut},
                      {"illisible", store.estEndommagee(cle("mouvements"))}};
}

}  // namespace kemora::stocks
