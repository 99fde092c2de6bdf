// The sales page: sales newest first with what their receipts brought in, the four cards, the
// receipts panel, and the sale dialog's batches, articles, customers and taxes.
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/comptes/stocks/mouvements.hpp"
#include "core/commerce/ventes/encaissements.hpp"
#include "core/commerce/ventes/fiscalite.hpp"
#include "core/commerce/ventes/ventes.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/production/figures/delai_attente.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/pagination.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::ventes {

namespace {

std::string fcfa(double n) { return afficherNombre(n, 0) + " FCFA"; }

// Lists batches in progress that still hold fish. One under a withdrawal period stays visible,
// with its end date, but is disabled. preselection must come in empty and receives the id of the
// first batch that can be sold, or stays empty if there is none.
json::array lotsVendables(const ContexteProduction& ctx, std::string_view jour, std::string& preselection) {
  json::array lots;
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    if (!memeStatut(texteChamp(lot, "statut"), "En cours")) continue;
    const EtatLot etat = etatDuLot(ctx, lot);
    if (etat.effectif <= 0) continue;
    // controler makes the same call with the same choice of day, so a batch disabled here is one
    // it would refuse.
    const std::string fin = finDelaiAttente(ctx, lot, jour);
    std::string libelle = std::string(texteChamp(lot, "code")) + " · " + std::string(texteChamp(lot, "nom")) + " · " +
                          afficherNombre(etat.effectif, 0) + " poisson(s) de " + afficherNombre(etat.poidsMoyen, 1) + " g";
    if (!fin.empty()) libelle += " — délai d’attente jusqu’au " + afficherDate(fin);
    else if (preselection.empty()) preselection = texteChamp(lot, "id");
    lots.push_back(json::object{{"valeur", texteChamp(lot, "id")}, {"libelle", libelle}, {"desactive", !fin.empty()}});
  }
  return lots;
}

// Lists the articles with stock left and picks one to preselect: the first of category Production,
// or failing that the first listed. With feed at 5, a Production article at 0 and another at 8,
// the last is chosen, because the empty one is skipped before the category is looked at.
json::array articlesVendables(const json::array& stocks, std::string& preselection) {
  json::array articles;
  std::string premier;
  for (const auto& v : stocks) {
    const json::object& a = v.get_object();
    const std::optional<double> q = stocks::quantiteStockee(a);
    // An unreadable quantity is skipped like an empty one; controler refuses both.
    if (!q || *q <= 0) continue;
    const std::string_view id = texteChamp(a, "id");
    if (premier.empty()) premier = id;
    if (preselection.empty() && texteChamp(a, "categorie") == "Production") preselection = id;
    articles.push_back(json::object{
        {"valeur", id},
        {"libelle", std::string(texteChamp(a, "code")) + " · " + std::string(texteChamp(a, "produit")) + " · " +
                        afficherNombre(*q) + " " + std::string(texteChamp(a, "unite")) + " disponibles"}});
  }
  // Still empty when no article has stock, since premier is then empty too.
  if (preselection.empty()) preselection = premier;
  return articles;
}

}  // namespace

// The receipts panel, newest first, a window of rows at a time: each row says whether its
// sale is still there to print the receipt from.
json::object fenetreRecus(Store& store, std::size_t debut) {
  const Lignes ventes = store.lireTable(cle("ventes"));
  const Lignes encaissements = store.lireTable(cle("encaissements"));
  // The set holds views into the sales table, so ventes must stay alive as long as it is used.
  std::unordered_set<std::string_view> ventesIds;
  for (const auto& v : *ventes) ventesIds.insert(texteChamp(v.get_object(), "id"));
  json::array fenetre;
  std::size_t total = 0;
  for (const auto& v : *encaissements) {
    const json::object& e = v.get_object();
    // This test comes before the count, so rows it rejects shift neither the window nor the total,
    // and before the amount is read below with at, which throws on a missing field.
    if (!encaissementValide(e)) continue;
    // total serves as the row's position and then as the final count. With debut at 20, positions
    // 0 to 19 are passed over and the next ones fill the window. The loop continues rather than
    // breaks once it is full, because encaissementsTotal must cover the rows after it.
    if (total++ < debut || fenetre.size() >= fenetreParDefaut) continue;
    fenetre.push_back(json::object{{"id", texteChamp(e, "id")},
                                   {"code", texteChamp(e, "code")},
                                   {"venteId", texteChamp(e, "venteId")},
                                   {"venteCode", texteChamp(e, "venteCode")},
                                   {"date", afficherDate(texteChamp(e, "date"))},
                                   {"montant", fcfa(e.at("montant").to_number<double>())},
                                   {"mode", texteChamp(e, "mode")},
                                   {"venteExiste", ventesIds.contains(texteChamp(e, "venteId"))},
                                   {"annulee", estAnnulee(e)},
                                   {"annulation", texteAnnulation(e)}});
  }
  return json::object{{"encaissements", std::move(fenetre)}, {"encaissementsTotal", total}};
}

// Gathers in one answer a blank sale with its preselected values, the lists to choose from and the
// tax settings. The values are only a starting point: controler checks the submitted form again
// against the tables as they are then.
json::object choixDialogue(Store& store) {
  const auto ctx = contexteProduction(store);
  std::string lotPreselection, articlePreselection;
  // Uses the cautious day shared with controler, not simply today's date.
  json::array lots = lotsVendables(*ctx, jourDuDelaiDAttente(store.horloge()), lotPreselection);
  json::array articles = articlesVendables(*store.lireTable(cle("stocks")), articlePreselection);
  json::array clients;
  for (const auto& v : *store.lireTable(cle("clients"))) clients.emplace_back(texteChamp(v.get_object(), "nom"));
  const ParametresFiscaux fiscalite = lireParametresFiscaux(store);
  json::array taxes;  // those the user set to apply by default
  for (const Taxe& t : fiscalite.taxes)
    if (t.parDefaut) taxes.emplace_back(t.id);

  // An empty lotId or stockId here means nothing can be sold under that nature. The price starts
  // at 0, which controler would accept as it stands.
  return json::object{{"nouveau", json::object{{"nature", "Produit"},
                                               {"client", ""},
                                               {"lotId", lotPreselection},
                                               {"stockId", articlePreselection},
                                               {"quantite", 1},
                                               {"prixUnitaire", 0},
                                               {"paiement", "Espèces"},
                                               {"taxes", std::move(taxes)}}},
                      {"options", json::object{{"lotId", std::move(lots)},
                                               {"stockId", std::move(articles)},
                                               {"paiement", choix(paiements)},
                                               {"clients", std::move(clients)}}},
                      {"fiscalite", enObjet(fiscalite)}};
}

// Sums the receipts per sale first, then goes through the sales once for the cards and each sale's
// received amount, and leaves the building of rows to a function called per row. The receipts
// table is therefore not searched again for each row shown.
VueEnLignes vue(Store& store) {
  const auto ctx = contexteProduction(store);
  const Lignes ventes = store.lireTable(cle("ventes"));
  const Lignes encaissements = store.lireTable(cle("encaissements"));
  // Keys are views into the receipts table, valid while encaissements is in scope. Several
  // receipts for one sale add up: 2000 and 1500 give 3500.
  std::unordered_map<std::string_view, double> recus;
  for (const auto& v : *encaissements) {
    const json::object& e = v.get_object();
    if (encaissementCompte(e)) recus[texteChamp(e, "venteId")] += e.at("montant").to_number<double>();
  }

  // What each sale's receipts brought in, found in the pass that sums the cards.
  std::vector<double> recuDe;
  recuDe.reserve(ventes->size());
  double chiffre = 0, vivants = 0;
  std::size_t validees = 0;
  for (const auto& v : *ventes) {
    const json::object& s = v.get_object();
    const auto r = recus.find(texteChamp(s, "id"));
    // Must come before the cancelled test below: recuDe is read by row index, so skipping a
    // cancelled sale here would give the sales after it the wrong amounts.
    recuDe.push_back(r == recus.end() ? 0 : r->second);
    // A cancelled sale stays listed, struck through, and counts in no figure.
    if (estAnnulee(s)) continue;
    // This is the tax-included total stored with the sale, whether or not it has been paid.
    chiffre += nombreSouple(s.if_contains("total"));
    ++validees;
    if (natureDe(s) == "Poissons vivants") vivants += nombreSouple(s.if_contains("quantite"));
  }

  // Cancelled purchases are left out of both the sum and the count, as cancelled sales are.
  double achats = 0;
  std::size_t nombreAchats = 0;
  const Lignes tableAchats = store.lireTable(cle("achats"));
  for (const auto& v : *tableAchats)
    if (!estAnnulee(v.get_object())) {
      achats += nombreSouple(v.get_object().if_contains("montant"));
      ++nombreAchats;
    }

  VueEnLignes page;
  page.autres = json::object{
      {"cartes",
       json::array{carteStat("Ventes", afficherCompte(validees), "opérations validées"),
                   carteStat("Chiffre d'affaires", fcfa(chiffre), "montant des ventes, non encaissé automatiquement"),
                   carteStat("Poissons vivants vendus", afficherNombre(vivants, 0), "alevins et poissons sortis des lots"),
                   carteStat("Achats", fcfa(achats), afficherCompte(nombreAchats) + " achat(s) · dépenses liées")}},
      {"aujourdhuiUtc", dateDuJourUtc(store.horloge())},
  };
  // Adds the first window of receipts and their total to the page under the same names that
  // ventes.recus returns, so both can be read alike.
  for (auto& [nom, valeur] : fenetreRecus(store, 0)) page.autres[nom] = std::move(valeur);
  // Sales in stored order: a row is built only when a page shows it.
  page.nombre = ventes->size();
  // Runs after vue has returned, so ctx, ventes and recuDe are captured by value. The clock is
  // captured by reference and must outlive the page. The index i is a position in the stored
  // table, and recuDe has one entry for each of its rows.
  page.ligne = [ctx, ventes, recuDe = std::move(recuDe), &horloge = store.horloge()](std::size_t i) -> json::object {
    const json::object& s = (*ventes)[i].get_object();
    const std::string_view id = texteChamp(s, "id");
    const double total = nombreSouple(s.if_contains("total"));
    const double recu = recuDe[i];
    const bool annulee = estAnnulee(s);
    // Stays empty for a product sale and when the batch is no longer found; the strain is added
    // only if the batch has one.
    std::string lotTexte;
    if (natureDe(s) == "Poissons vivants") {
      if (const json::object* lot = ctx->lot(texteChamp(s, "lotId"))) {
        lotTexte = "Lot " + std::string(texteChamp(*lot, "code")) + " · " + std::string(texteChamp(*lot, "nom"));
        if (const std::string_view souche = texteChamp(*lot, "souche"); !souche.empty())
          lotTexte += " · " + std::string(souche);
      }
    }
    // The order of the tests matters: a cancelled sale shows as such whatever it received. For a
    // total of 5000, receipts of 0 give À confirmer, 2000 Partiellement payée and 5000 Soldée.
    const std::string etat = annulee ? "Annulée" : recu <= 0 ? "À confirmer" : recu >= total ? "Soldée" : "Partiellement payée";
    // Amounts go out both as display text and as plain numbers. The remainder stops at 0, so 5500
    // received on 5000 does not show a negative rest, and a receipt can be added only while the
    // sale is not cancelled and less than its total has come in.
    return json::object{
        {"id", id},
        {"code", texteChamp(s, "code")},
        {"fiche", s},
        {"date", afficherMoment(texteChamp(s, "createdAt"), horloge).substr(0, 10)},
        {"client", texteChamp(s, "client")},
        {"produit", texteChamp(s, "produit")},
        {"lot", lotTexte},
        {"quantite", afficherNombre(s.if_contains("quantite")) + " " + std::string(texteChamp(s, "unite"))},
        {"total", fcfa(total)},
        {"totalMontant", total},
        {"recu", fcfa(recu)},
        {"recuMontant", recu},
        {"reste", "Reste : " + fcfa(std::max(0.0, total - recu))},
        {"etat", etat},
        {"encaissable", !annulee && recu < total},
        {"annulee", annulee},
        {"annulation", texteAnnulation(s)},
        {"statut", etat},
        {"recherche", texteRecherche(s, {"code", "client", "produit", "stockCode"})},
    };
  };
  return page;
}

}  // namespace kemora::ventes
