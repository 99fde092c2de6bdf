// Rules 9 to 13 of the alert engine: stock thresholds, feed autonomy, batches without rations,
// unpaid invoices, overdue maintenance.
#include <cmath>

#include "core/commerce/ventes/encaissements.hpp"
#include "core/oversight/alertes/regles.hpp"
#include "core/production/figures/alimentation.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"

namespace kemora::alertes {

namespace json = boost::json;

namespace {
// Makes a string of the view so that the messages can be joined with +, which string and
// string_view do not support together.
std::string texte(std::string_view v) { return std::string(v); }
}  // namespace

void regleSeuilsStock(const Donnees& d, std::vector<Alerte>& a) {
  for (const auto& v : *d.stocks) {
    const json::object* ligne = v.if_object();
    if (!ligne) continue;
    const double seuil = nombreChamp(*ligne, "seuilAlerte"), quantite = nombreChamp(*ligne, "quantite");
    // The same test as auSeuil on the stocks page, so keep the two alike. With a threshold of 20,
    // a quantity of 20 alerts and 21 does not.
    if (!(seuil > 0) || quantite > seuil) continue;
    // Feed goes under "Alimentation", which changes both the advice shown and the page the alert
    // leads to.
    const bool aliment = texteChamp(*ligne, "categorie") == "Aliment";
    a.push_back({"stock-" + texte(texteChamp(*ligne, "id")), "Attention", aliment ? "Alimentation" : "Stocks",
                 "Stock au seuil d’alerte",
                 texte(texteChamp(*ligne, "produit")) + " : " + afficherNombre(quantite) + " " +
                     texte(texteChamp(*ligne, "unite")) + " (seuil " + afficherNombre(seuil) + ")",
                 aliment ? "alimentation" : "stocks"});
  }
}

// First groups the recent rations by article, then looks up the group of each feed and turns its
// stock into days left.
void regleAutonomie(const Donnees& d, std::vector<Alerte>& a) {
  // The rations of the window by article, once, so the pace of every feed is read in one pass;
  // older rations never count.
  const std::string debut = ajouterJours(d.jour, -(joursAutonomie - 1));
  // The keys are views into the distributions table, which the context holds for the whole run.
  std::unordered_map<std::string_view, Fiches> rations;
  for (const auto& v : *d.ctx->tables().distributions)
    if (const auto* r = v.if_object(); r && texteChamp(*r, "date") >= debut && !estAnnulee(*r))
      rations[texteChamp(*r, "stockId")].push_back(r);
  for (const auto& v : *d.stocks) {
    const json::object* ligne = v.if_object();
    if (!ligne || texteChamp(*ligne, "categorie") != "Aliment") continue;
    const auto it = rations.find(texteChamp(*ligne, "id"));
    // Without a ration in the window there is no pace to divide by, so such a feed gets no alert
    // here, even with little stock.
    if (it == rations.end()) continue;
    // A quantity restored as a text still counts, read as a number.
    const json::value* q = ligne->if_contains("quantite");
    // Stays empty when the stored quantity is a usable number, and the record itself is then
    // passed on. Otherwise it stands in for the record, with only the id and the converted
    // quantity.
    json::object lue;
    if (!q || !q->is_number() || !std::isfinite(q->to_number<double>())) {
      lue = {{"id", texteChamp(*ligne, "id")}, {"quantite", nombreChamp(*ligne, "quantite")}};
    }
    const std::optional<long long> jours = autonomieAliment(lue.empty() ? *ligne : lue, it->second, d.jour);
    // 6 days left is "Urgent", 7 to 14 "Attention", and 15 or more gives nothing.
    if (!jours || *jours >= 15) continue;
    a.push_back({"auto-" + texte(texteChamp(*ligne, "id")), *jours < 7 ? "Urgent" : "Attention", "Alimentation",
                 "Autonomie en aliment faible",
                 texte(texteChamp(*ligne, "produit")) + " : environ " + std::to_string(*jours) +
                     " jour(s) au rythme des 30 derniers jours",
                 "alimentation"});
  }
}

void regleSansRation(const Donnees& d, std::vector<Alerte>& a) {
  const std::string depuis = ajouterJours(d.jour, -3);
  std::size_t n = 0;
  std::string detail;
  for (const json::object* lot : d.lotsEnCours) {
    // A batch stocked less than 3 days ago is not expected to have rations yet. An unreadable
    // stocking date counts as 0 days, so that batch is skipped as well.
    if (joursDepuis(texteChamp(*lot, "dateEmpoissonnement"), d.jour).value_or(0) < 3) continue;
    bool nourri = false;
    for (const json::object* r : d.ctx->distributionsDuLot(texteChamp(*lot, "id")))
      if (texteChamp(*r, "date") >= depuis) {
        nourri = true;
        break;
      }
    if (nourri) continue;
    // The count goes on past ten while the detail stops: 12 batches give a title with 12 and a
    // detail with the first ten.
    if (++n <= 10)
      detail += (detail.empty() ? "" : " · ") + libelleLot(lot) + " (" +
                nomBassin(d.ctx->bassin(texteChamp(*lot, "bassinId"))) + ")";
  }
  if (n > 0)
    a.push_back({"non-nourris", "Information", "Alimentation",
                 std::to_string(n) + " lot(s) sans ration enregistrée depuis 3 jours", detail, "alimentation"});
}

void regleImpayes(const Donnees& d, std::vector<Alerte>& a) {
  // Receipts counted as the sales page counts them, so both agree on what a sale still owes.
  std::unordered_map<std::string_view, double> recus;
  for (const auto& v : *d.encaissements)
    if (const auto* e = v.if_object(); e && ventes::encaissementCompte(*e))
      recus[texteChamp(*e, "venteId")] += e->at("montant").to_number<double>();
  const std::string limite = ajouterJours(d.jour, -30);
  std::size_t n = 0;
  std::string detail;
  for (const auto& v : *d.ctx->tables().ventes) {
    const json::object* vente = v.if_object();
    if (!vente || estAnnulee(*vente)) continue;
    const std::string_view date = texteChamp(*vente, "date");
    // A sale exactly 30 days old is not listed yet; at 31 days it is. Undated sales are left out.
    if (date.empty() || date >= limite) continue;
    const auto it = recus.find(texteChamp(*vente, "id"));
    // Receipts of 60 and 40 settle a total of 100, and an overpaid sale is settled too. A sale
    // without receipts counts as 0 received, so a total of 0 is never reported.
    if ((it == recus.end() ? 0 : it->second) >= nombreChamp(*vente, "total")) continue;
    ++n;
    detail += (detail.empty() ? "" : " · ") + texte(texteChamp(*vente, "code")) + " · " + texte(texteChamp(*vente, "client"));
  }
  if (n > 0)
    a.push_back({"impayes", "Attention", "Ventes", std::to_string(n) + " facture(s) non soldée(s) depuis plus de 30 jours",
                 detail, "ventes-achats"});
}

void regleMaintenances(const Donnees& d, std::vector<Alerte>& a) {
  std::size_t n = 0;
  std::string detail;
  for (const auto& v : *d.maintenances) {
    const json::object* m = v.if_object();
    if (!m) continue;
    const std::string_view date = texteChamp(*m, "date");
    // Maintenance planned for today is not overdue; it is reported from the next day, as long as
    // its status is still "Prévue".
    if (!memeStatut(texteChamp(*m, "statut"), "Prévue") || date.empty() || date >= d.jour) continue;
    ++n;
    detail += (detail.empty() ? "" : " · ") + texte(texteChamp(*m, "code")) + " · " + texte(texteChamp(*m, "description"));
  }
  // One alert covers all the overdue work, and none is added when the count is 0.
  if (n > 0)
    a.push_back({"maintenance", "Information", "Équipements", std::to_string(n) + " maintenance(s) prévue(s) dépassée(s)",
                 detail, "equipements"});
}

}  // namespace kemora::alertes
