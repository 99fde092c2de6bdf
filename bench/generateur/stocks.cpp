// The feed store of each farm and the rations of its batches: a ration every ten days to three weeks
// taken from the farm's feed (fine granules while the fish are small, then coarser), deliveries
// when the store would run out, every quantity change written as a movement.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "bench/generateur/atelier.hpp"
#include "core/store/dates.hpp"

namespace kemora::generateur::detail {

namespace {

// Feed is simulated in two passes. During generation, each ration is written at once and queued as
// a stock event, without looking at what is left in the store. At the end, finirStocks sets the
// final codes, replays the queue in time order, inserts a delivery where a ration exceeds the
// balance and turns the events into movements. The queue a.evenements joins the two passes, so
// finirStocks must come after the last ration; it takes the tables out of the Atelier and empties
// the queue.
constexpr std::string_view aliments[] = {"Granulé flottant 2 mm", "Granulé flottant 4 mm"};
constexpr double livraison = 500;  // kg delivered at a time

// The farm's two feeds, created with the farm, with a first delivery.
const std::vector<std::string>& alimentsDeLaFerme(Atelier& a, const std::string& fermeId) {
  // Looking up a new farm inserts an empty list, so a filled list means that its feeds exist and
  // the opening delivery is made only once.
  auto& ids = a.alimentsParFerme[fermeId];
  if (!ids.empty()) return ids;
  Alea& r = a.alea;
  std::int64_t jour = a.aujourdhui;
  // The day added here is taken off again for createdAt: a farm created on day 100 gets its feed
  // on day 100. If the farm is not found, the feed dates from yesterday.
  for (const auto& f : a.fermes)
    if (f.get_object().at("id").get_string() == fermeId) jour = jourDe(f.get_object().at("createdAt").get_string()) + 1;
  for (std::string_view produit : aliments) {
    const std::string id = r.identifiant(), createdAt = instant(jour - 1, r.entre(420, 900));
    a.ajouter(a.stocks, json::object{{"id", id},
                                     {"code", "STK-0000"},
                                     {"produit", produit},
                                     {"categorie", "Aliment"},
                                     {"quantite", livraison},
                                     {"unite", "kg"},
                                     {"emplacement", "Magasin à aliments"},
                                     {"seuilAlerte", r.chance(0.5) ? 100 : 0},
                                     {"observations", r.chance(0.3) ? "Sacs de 25 kg" : ""},
                                     {"createdAt", createdAt}});
    // The batch id is left empty, which tells finirStocks to use the motive given here.
    a.evenements.push_back({id, createdAt, "Entrée", "Stock initial", r.identifiant(), livraison, {}});
    ids.push_back(id);
  }
  return ids;
}

}  // namespace

void rations(Atelier& a, const Cycle& c) {
  Alea& r = a.alea;
  // A cycle that ends before its first draw of 2 to 10 days gets no ration and, as the feeds are
  // looked up inside the loop, creates none.
  for (std::int64_t d = c.debut + r.entre(2, 10); d <= c.fin; d += r.entre(10, 21)) {
    const auto& ids = alimentsDeLaFerme(a, c.fermeId);
    const double avance = static_cast<double>(d - c.debut) / std::max(1, c.duree);
    // The list follows the order of aliments, so this test and the one for the feed's name below
    // must stay the same. A 100-day cycle changes feed on day 40.
    const std::string& stockId = ids[avance < 0.4 ? 0 : 1];
    // The ration grows with the cycle: a draw of 20 gives 10 kg at the start and 30 kg when avance
    // reaches 1.
    const double quantite = arrondi(r.reel(5, 40) * (0.5 + avance), 1);
    // The movement's id is drawn now so that the ration can point to it before finirStocks writes
    // the movement.
    const std::string id = r.identifiant(), mouvementId = r.identifiant(), createdAt = instant(d, r.entre(420, 1080));
    a.ajouter(a.distributions, json::object{{"id", id},
                                            {"code", "ALI-0000"},
                                            {"date", texteDate(d)},
                                            {"lotId", c.lotId},
                                            {"stockId", stockId},
                                            {"stockCode", "STK-0000"},
                                            {"aliment", aliments[avance < 0.4 ? 0 : 1]},
                                            {"quantite", quantite},
                                            {"unite", "kg"},
                                            {"movementId", mouvementId},
                                            {"observations", r.chance(0.1) ? "2 repas, bon appétit" : ""},
                                            {"createdAt", createdAt}});
    a.evenements.push_back({stockId, createdAt, "Sortie", "", mouvementId, quantite, c.lotId});
    // The movement's text, counted now so the size aims stay true.
    a.octets += 310;
    a.echappements += 44;
  }
}

TablesStock finirStocks(Atelier& a, const json::array& lotsOrdonnes) {
  TablesStock t;
  t.stocks = enOrdre(std::move(a.stocks), "STK");
  t.distributions = enOrdre(std::move(a.distributions), "ALI");
  // Keys and pointers refer into t.stocks, so that array must not grow or be reordered from here
  // on.
  std::unordered_map<std::string_view, json::object*> articles;
  for (auto& v : t.stocks) articles[v.get_object().at("id").get_string()] = &v.get_object();
  std::unordered_map<std::string_view, std::string> motifs;
  for (const auto& v : lotsOrdonnes) {
    const json::object& l = v.get_object();
    motifs[l.at("id").get_string()] =
        "Ration " + std::string(l.at("code").get_string()) + " · " + std::string(l.at("nom").get_string());
  }
  for (auto& v : t.distributions) {
    json::object& d = v.get_object();
    d["stockCode"] = articles.at(d.at("stockId").get_string())->at("code");
  }

  // Events were queued cycle by cycle, but balances need time order. The stable sort keeps the
  // queue's order for equal instants.
  std::stable_sort(a.evenements.begin(), a.evenements.end(),
                   [](const EvenementStock& x, const EvenementStock& y) { return x.createdAt < y.createdAt; });
  std::unordered_map<std::string_view, double> solde;
  json::array chronologie;
  auto mouvement = [&](const EvenementStock& e, std::string_view type, double q, std::string_view motif,
                       std::string id) {
    const json::object& art = *articles.at(e.articleId);
    double& s = solde[e.articleId];
    const double avant = s;
    // Rounded at each step so that binary fractions do not pile up over hundreds of movements.
    s = type == "Sortie" ? arrondi(s - q, 1) : arrondi(s + q, 1);
    chronologie.push_back(json::object{{"id", std::move(id)},
                                       {"stockId", e.articleId},
                                       {"stockCode", art.at("code")},
                                       {"produit", art.at("produit")},
                                       {"type", type},
                                       {"quantite", q},
                                       {"avant", avant},
                                       {"apres", s},
                                       {"motif", motif},
                                       {"createdAt", e.createdAt}});
  };
  for (const EvenementStock& e : a.evenements) {
    // Deliveries are whole multiples of 500 kg, logged just before the ration at the same instant.
    // With 12 kg left and a ration of 30.5, the shortfall of 18.5 brings 500, and the balance goes
    // from 512 to 481.5, so it never falls below zero.
    if (e.type == "Sortie" && solde[e.articleId] < e.quantite)
      mouvement(e, "Entrée", livraison * std::ceil((e.quantite - solde[e.articleId]) / livraison), "Livraison fournisseur",
                a.alea.identifiant());
    mouvement(e, e.type, e.quantite, e.lotId.empty() ? e.motif : motifs.at(e.lotId), e.id);
  }
  // Replaces the opening quantity with the final balance, so the article agrees with its last
  // movement.
  for (const auto& [id, s] : solde) (*articles.at(id))["quantite"] = s;
  t.mouvements.reserve(chronologie.size());
  // Movements are stored newest first.
  for (auto it = chronologie.rbegin(); it != chronologie.rend(); ++it) t.mouvements.push_back(std::move(*it));
  a.evenements.clear();
  return t;
}

}  // namespace kemora::generateur::detail
