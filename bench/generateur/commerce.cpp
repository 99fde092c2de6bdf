// Sales, receipts and purchases as the commerce pages would have recorded them: a product sale
// takes its quantity out of the article by a movement, a live-fish sale stays within the batch's
// fish, receipts never pass their sale's total and each books its protected income, each
// purchase its protected expense.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "bench/generateur/atelier.hpp"
#include "bench/generateur/noms.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"

namespace kemora::generateur::detail {

namespace {

constexpr std::array<std::string_view, 5> formes{"Restaurant", "Hôtel", "Poissonnerie", "Maquis", "Cantine"};
constexpr std::array<std::string_view, 4> paiementsVente{"Espèces", "Mobile Money", "Virement", "À crédit"};
constexpr std::array<std::string_view, 4> modes{"Espèces", "Mobile Money", "Virement", "Autre"};
constexpr std::array<std::string_view, 3> magasins{"Quincaillerie du marché", "Établissements Maïga",
                                                   "Agro-service Niamey"};
struct Materiel {
  std::string_view nature, libelle;
};
constexpr std::array<Materiel, 5> materiels{{{"Matériel", "Filet de pêche"},
                                             {"Matériel", "Bâche de bassin"},
                                             {"Matériel", "Aérateur"},
                                             {"Autre", "Analyse d'eau"},
                                             {"Autre", "Réparation de la digue"}}};

// A customer of the register, mostly one of the latest (a member's regular buyers), sometimes a new
// one; now and then a passer-by who has no card. Names are unique by their number.
std::string client(Atelier& a, std::int64_t jour) {
  Alea& r = a.alea;
  if (r.chance(0.12)) return "Client de passage";
  // The size test comes first, so the 25 % draw is made only once three customers exist; until
  // then anyone but a passer-by becomes a new customer.
  if (a.clients.size() < 3 || r.chance(0.25)) {
    const std::string nom = std::string(r.parmi(formes)) + " " + std::string(r.parmi(noms)) + " de " +
                            std::string(r.parmi(villages)) + " n° " + std::to_string(a.clients.size() + 1);
    // The card is dated 1 to 30 days before the sale that brought the customer in, so the register
    // never shows a customer younger than that first purchase.
    a.ajouter(a.clients, json::object{{"id", r.identifiant()},
                                      {"code", "CLI-0000"},
                                      {"nom", nom},
                                      {"telephone", "+227 9" + std::to_string(r.entre(0, 9)) + " " +
                                                        std::to_string(r.entre(10, 99)) + " " +
                                                        std::to_string(r.entre(10, 99)) + " " +
                                                        std::to_string(r.entre(10, 99))},
                                      {"adresse", r.chance(0.6) ? std::string(r.parmi(villages)) : std::string()},
                                      {"observations", r.chance(0.15) ? "Paie à la livraison" : ""},
                                      {"createdAt", instant(jour - r.entre(1, 30), r.entre(420, 900))}});
    return nom;
  }
  // Counts back from the newest card over at most eight of them: with 20 customers, k runs from 0
  // to 7 and picks indexes 19 down to 12. At least three cards exist here, so the range is never
  // empty.
  const std::size_t n = a.clients.size(), k = static_cast<std::size_t>(r.entre(0, static_cast<int>(std::min<std::size_t>(8, n)) - 1));
  return std::string(a.clients[n - 1 - k].at("nom").get_string());
}

// The income category a confirmed payment books, from what was sold.
std::string_view categorie(std::string_view nature, std::string_view produit) {
  // Relies on the product text built by ventesVivantes, which starts with "Alevins" for a batch at
  // the fry stage. Changing that prefix would book fry sales as ordinary fish sales.
  if (nature == "Poissons vivants") return produit.starts_with("Alevins") ? "Vente d'alevins" : "Vente de poissons";
  for (auto mot : {"fumé", "séché", "Filets"})
    if (produit.find(mot) != std::string_view::npos) return "Vente de produits transformés";
  return "Vente de poissons";
}

// What vendre needs to know of a sale. A product sale sets stockId and a live-fish sale sets
// lotId; the other one stays empty. The text views must outlive the call, since they are not
// copied here.
struct Vente {
  std::string_view nature, produit, unite;
  std::string stockId, lotId;
  double quantite = 0, prix = 0;
  std::int64_t jour = 0;
  int minute = 0;
};

// The sale, its tax breakdown (a few with VAT, a few old ones without breakdown) and the
// payments received on it: all, part or nothing, never more than its total.
std::string vendre(Atelier& a, const Vente& v) {
  Alea& r = a.alea;
  const std::string id = r.identifiant(), nom = client(a, v.jour), createdAt = instant(v.jour, v.minute);
  // Amounts are kept whole by rounding halves up: 2.5 kg at 1501 is 3752.5 and becomes 3753. The
  // payment split below depends on the total being whole.
  const double ht = std::floor(v.quantite * v.prix + 0.5);
  json::object vente{{"id", id},
                     {"code", "VTE-0000"},
                     {"date", texteDate(v.jour)},
                     {"client", nom},
                     {"nature", v.nature},
                     {"stockId", v.stockId},
                     {"stockCode", v.stockId.empty() ? "" : "STK-0000"},
                     {"produit", v.produit},
                     {"quantite", v.quantite},
                     {"unite", v.unite},
                     {"prixUnitaire", v.prix},
                     {"total", ht},
                     {"paiement", r.parmi(paiementsVente)},
                     {"createdAt", createdAt}};
  // Only live-fish sales carry this key at all, so a reader must not expect it on a product sale.
  if (v.nature == "Poissons vivants") vente["lotId"] = v.lotId;
  double total = ht;
  // One sale in ten keeps no "fiscal" entry. Of the others 30 % bear VAT, about 27 % of all sales;
  // the rest get a breakdown with an empty tax list, whose total equals the pre-tax amount.
  if (!r.chance(0.1)) {
    json::array taxes;
    if (r.chance(0.3)) {
      // For a pre-tax amount of 18450, 19 % is 3505.5, rounded to 3506, and the total becomes
      // 21956.
      const double tva = std::floor(ht * 19 / 100 + 0.5);
      taxes.push_back(json::object{{"nom", "TVA"}, {"taux", 19}, {"montant", tva}});
      total += tva;
    }
    // Replaces the pre-tax figure set above, so that the sale's total and the breakdown's "ttc"
    // agree and the payments are measured against the taxed amount.
    vente["total"] = total;
    vente["fiscal"] = json::object{{"pays", "Niger"}, {"identifiantFiscal", ""}, {"ht", ht}, {"taxes", std::move(taxes)}, {"ttc", total}};
  }
  // The record is moved away here; what follows works from the local id, customer name and total.
  a.ajouter(a.ventes, std::move(vente));

  const double x = r.reel(0, 1);
  // About 30 % of sales receive no payment, 25 % one and 45 % two. A total below 2 gets none, as
  // it could not be split into two whole payments.
  const int versements = total < 2 || x < 0.3 ? 0 : x < 0.55 ? 1 : 2;
  const bool solde = r.chance(0.65);
  double reste = total;
  std::int64_t jour = v.jour;
  int minute = v.minute;
  for (int k = 0; k < versements && reste > 0; ++k) {
    const bool dernier = k + 1 == versements;
    // The last payment clears the balance in 65 % of cases; otherwise a payment takes 30 to 70 %
    // of what is left, rounded down but at least 1. From 21956 with a draw of 0.5, the first
    // payment is 10978 and a settling second one is the other 10978. The balance is whole and
    // above zero here, so the minimum of 1 cannot exceed it.
    const double montant = dernier && solde ? reste : std::max(1.0, std::floor(reste * r.reel(0.3, 0.7)));
    reste -= montant;
    // Day and minute both build on the previous payment and are capped at today and at 23:59.
    // Because the minute moves forward too, a payment on the same day as the sale is not stamped
    // before it.
    jour = std::min(a.aujourdhui, jour + r.entre(0, 20));
    minute = std::min(1439, minute + r.entre(5, 120));
    // The ledger entry's id is drawn before either record is built, because the receipt has to
    // store it; nommerCommerce later follows that link to rewrite the texts.
    const std::string t = instant(jour, minute), financeId = r.identifiant(), mode(r.parmi(modes));
    a.ajouter(a.encaissements, json::object{{"id", r.identifiant()},
                                            {"code", "REC-0000"},
                                            {"venteId", id},
                                            {"venteCode", "VTE-0000"},
                                            {"montant", montant},
                                            {"mode", mode},
                                            {"date", texteDate(jour)},
                                            {"createdAt", t},
                                            {"financeId", financeId},
                                            {"financeCode", "FIN-0000"}});
    // Day, time stamp, amount and payment mode repeat those of the receipt, so the two records
    // always tell the same story. The codes in the texts are placeholders until nommerCommerce
    // runs.
    a.ajouter(a.finances, json::object{{"id", financeId},
                                       {"code", "FIN-0000"},
                                       {"type", "Recette"},
                                       {"dateOperation", texteDate(jour)},
                                       {"libelle", "Encaissement REC-0000 · VTE-0000 · " + nom},
                                       {"categorie", categorie(v.nature, v.produit)},
                                       {"montant", montant},
                                       {"modePaiement", mode},
                                       {"observations", "Versement confirmé REC-0000 pour VTE-0000 — écriture protégée"},
                                       {"createdAt", t},
                                       {"origine", "Encaissement REC-0000"}});
  }
  return id;
}

// The purchase and its protected expense, one time stamp for both.
void acheter(Atelier& a, json::object achat) {
  Alea& r = a.alea;
  const std::string financeId = r.identifiant();
  // A view into the purchase's own string, as is the category below when it falls back to it. Both
  // are used up before fields are inserted into the purchase and it is moved into its table.
  const std::string_view nature = achat.at("nature").get_string();
  // Only fry purchases have a category name of their own; for the others, such as "Matériel" or
  // "Autre", the nature serves as the category.
  const std::string_view categorieDepense = nature == "Alevins / juvéniles" ? "Achat d'alevins" : nature;
  a.ajouter(a.finances, json::object{{"id", financeId},
                                     {"code", "FIN-0000"},
                                     {"type", "Dépense"},
                                     {"dateOperation", achat.at("date")},
                                     {"libelle", "Achat ACH-0000 · " + std::string(achat.at("libelle").get_string()) +
                                                     " · " + std::string(achat.at("fournisseur").get_string())},
                                     {"categorie", categorieDepense},
                                     {"montant", achat.at("montant")},
                                     {"modePaiement", achat.at("modePaiement")},
                                     {"observations", "Écriture créée par l'achat ACH-0000 — écriture protégée"},
                                     {"createdAt", achat.at("createdAt")},
                                     {"origine", "Achat ACH-0000"}});
  // Added after the expense exists, so callers pass a purchase without these two fields.
  // nommerCommerce needs financeId to find the expense again.
  achat["financeId"] = financeId;
  achat["financeCode"] = "FIN-0000";
  a.ajouter(a.achats, std::move(achat));
}

}  // namespace

void ventesDuProduit(Atelier& a, const std::string& stockId, std::string_view produit, double quantite,
                     std::int64_t jourEntree, double prixKg) {
  Alea& r = a.alea;
  double restant = quantite;
  std::int64_t jour = jourEntree;
  // No sale in 35 % of cases, otherwise one or two, each 1 to 15 days after the one before.
  for (int k = r.chance(0.35) ? 0 : r.entre(1, 2); k > 0; --k) {
    jour += r.entre(1, 15);
    // Each sale takes 20 to 45 % of what remains, to the nearest 0.1 kg: from 100 kg with draws of
    // 0.3, 30 kg and then 21 kg go, leaving 49. The sales made here therefore cannot empty the
    // article.
    const double q = arrondi(restant * r.reel(0.2, 0.45), 1);
    // Leaves the loop for good, since the next sale would fall on a still later day and have no
    // more left to sell.
    if (jour > a.aujourdhui || q < 0.1) return;
    restant = arrondi(restant - q, 1);
    const int minute = r.entre(480, 1000);
    const std::string venteId =
        vendre(a, {.nature = "Produit", .produit = produit, .unite = "kg", .stockId = stockId, .quantite = q,
                   .prix = prixKg, .jour = jour, .minute = minute});
    const std::string mouvementId = r.identifiant();
    // The movement shares the sale's day and minute. Its motif stays empty because the sale has no
    // final code yet; the pair kept on the next line lets nommerCommerce fill it in.
    a.evenements.push_back({stockId, instant(jour, minute), "Sortie", "", mouvementId, q, {}});
    a.sortiesDeVente.emplace_back(mouvementId, venteId);
    // The movement is only an event at this point, not a record passed through ajouter, so flat
    // amounts stand in for its measured text and escapes.
    a.octets += 300;
    a.echappements += 40;
  }
}

void ventesVivantes(Atelier& a, const Cycle& c) {
  Alea& r = a.alea;
  if (c.statut != "En cours" || !r.chance(0.4)) return;
  // Searched from the end because the batch was added just before its steps run. The pointer stays
  // valid through the sale, as vendre appends to other tables but not to the batches.
  const json::object* lot = nullptr;
  for (auto it = a.lots.rbegin(); it != a.lots.rend() && !lot; ++it)
    if (it->at("id").get_string() == c.lotId) lot = &it->get_object();
  if (!lot) return;
  // The fish still there: the deaths and fishings recorded for this batch are the tables' last records.
  double restants = c.nombreInitial;
  std::int64_t jour = c.debut + r.entre(30, 120);
  // Both loops stop at the first record of another batch. They see the full losses only if this
  // step runs after the health and harvest steps of the same batch and before those of the next
  // one.
  for (auto it = a.sante.rbegin(); it != a.sante.rend() && it->at("lotId").get_string() == c.lotId; ++it) {
    restants -= it->at("nbMorts").to_number<double>();
    // Never within a withdrawal period.
    const double delai = it->at("delaiAttenteJours").to_number<double>();
    const std::int64_t debut = jourDe(it->at("date").get_string());
    // A sale day inside the treated span moves to the day after it: day 50, with a 10-day delay
    // counted from day 45, becomes day 56.
    if (delai > 0 && jour >= debut && jour <= debut + static_cast<std::int64_t>(delai))
      jour = debut + static_cast<std::int64_t>(delai) + 1;
  }
  for (auto it = a.recoltes.rbegin(); it != a.recoltes.rend() && it->at("lotId").get_string() == c.lotId; ++it)
    restants -= it->at("nombrePoissons").to_number<double>();
  // Sells 2 to 8 % of the fish left, at least one: 1000 fish and a draw of 0.05 give 50. The sale
  // is dropped if its day is still to come or if fewer than 10 fish would remain.
  const double n = std::max(1.0, std::round(restants * r.reel(0.02, 0.08)));
  if (jour > a.aujourdhui || restants - n < 10) return;
  const bool alevins = lot->at("stade").get_string() == "Alevinage";
  const std::string produit = std::string(alevins ? "Alevins · " : "Poissons vivants · ") + c.espece;
  // Unit prices run from 25 to 100 in steps of 25 for fry, and from 200 to 1000 in steps of 50 for
  // larger fish.
  vendre(a, {.nature = "Poissons vivants", .produit = produit, .unite = "poisson(s)", .lotId = c.lotId, .quantite = n,
             .prix = alevins ? r.entre(1, 4) * 25.0 : r.entre(4, 20) * 50.0, .jour = jour, .minute = r.entre(480, 1000)});
}

void achatAlevins(Atelier& a, const Cycle& c) {
  // Needs a table that is not empty, with this batch as its last record; the id test below gives
  // up if another batch comes last.
  const json::object& lot = a.lots.back().get_object();
  if (lot.at("id").get_string() != c.lotId || lot.at("origine").get_string() != "Achat" || !a.alea.chance(0.6)) return;
  Alea& r = a.alea;
  const bool alevins = lot.at("stade").get_string() == "Alevinage";
  // Date, supplier and time stamp are copied from the batch so that purchase and stocking match.
  // The price is 20 to 60 per fish in steps of 10: 2000 fish at 30 cost 60000.
  acheter(a, json::object{{"id", r.identifiant()},
                          {"code", "ACH-0000"},
                          {"date", lot.at("dateEmpoissonnement")},
                          {"fournisseur", lot.at("fournisseur")},
                          {"nature", "Alevins / juvéniles"},
                          {"libelle", afficherNombre(c.nombreInitial, 0) + (alevins ? " alevins de " : " juvéniles de ") + c.espece},
                          {"montant", c.nombreInitial * r.entre(2, 6) * 10},
                          {"modePaiement", r.parmi(modes)},
                          {"observations", ""},
                          {"createdAt", lot.at("createdAt")},
                          {"stockId", ""},
                          {"movementId", ""},
                          {"quantite", c.nombreInitial},
                          {"unite", "poisson(s)"},
                          {"lotId", c.lotId}});
}

void achatsDuBassin(Atelier& a, const Activite& activite) {
  Alea& r = a.alea;
  if (!r.chance(0.3)) return;
  // Capped at the end of the pond's activity, so a pond active for ten days cannot buy something
  // on day 40.
  const std::int64_t jour = std::min(activite.fin, activite.debut + r.entre(5, 60));
  const Materiel& m = r.parmi(materiels);
  // Amounts go from 5000 to 150000 in steps of 500. Empty article and movement ids with a zero
  // quantity mark a purchase that does not enter stock.
  acheter(a, json::object{{"id", r.identifiant()},
                          {"code", "ACH-0000"},
                          {"date", texteDate(jour)},
                          {"fournisseur", r.parmi(magasins)},
                          {"nature", m.nature},
                          {"libelle", m.libelle},
                          {"montant", r.entre(10, 300) * 500},
                          {"modePaiement", r.parmi(modes)},
                          {"observations", r.chance(0.2) ? "Facture classée" : ""},
                          {"createdAt", instant(jour, r.entre(480, 1000))},
                          {"stockId", ""},
                          {"movementId", ""},
                          {"quantite", 0},
                          {"unite", ""},
                          {"lotId", ""}});
}

// Replaces the placeholder codes by following ids, so it must run after the last change of a code:
// the texts copy the codes and do not follow later changes.
void nommerCommerce(const Atelier& a, const std::function<json::array&(std::string_view nom)>& table) {
  auto parId = [&](std::string_view nom) {
    std::unordered_map<std::string_view, json::object*> m;
    // Keys and pointers refer directly into the table's records. The callback must therefore
    // return the stored array itself, and nothing may be added to or removed from these arrays
    // while the maps are in use.
    for (auto& v : table(nom)) m.emplace(v.as_object().at("id").get_string(), &v.as_object());
    return m;
  };
  // Lookups go through at(), so a link to an id that is absent from its table throws instead of
  // leaving a placeholder behind.
  const auto ventes = parId("ventes"), finances = parId("finances"), stocks = parId("stocks"),
             mouvements = parId("mouvements");
  auto code = [](const json::object* o) { return std::string(o->at("code").get_string()); };
  for (auto& [id, v] : ventes)
    if (!v->at("stockId").get_string().empty()) (*v)["stockCode"] = stocks.at(v->at("stockId").get_string())->at("code");
  // Completes the movements that ventesDuProduit left without a motif.
  for (const auto& [mouvementId, venteId] : a.sortiesDeVente) {
    const json::object* v = ventes.at(venteId);
    (*mouvements.at(mouvementId))["motif"] = "Vente " + code(v) + " · " + std::string(v->at("client").get_string());
  }
  for (auto& e : table("encaissements")) {
    json::object& p = e.as_object();
    const json::object* v = ventes.at(p.at("venteId").get_string());
    json::object& f = *finances.at(p.at("financeId").get_string());
    const std::string recu = code(&p), vente = code(v);
    // The receipt and its income are updated together. Receipt REC-0007 of sale VTE-0003 gives the
    // label "Encaissement REC-0007 · VTE-0003 · " followed by the customer's name.
    p["venteCode"] = vente;
    p["financeCode"] = f.at("code");
    f["libelle"] = "Encaissement " + recu + " · " + vente + " · " + std::string(v->at("client").get_string());
    f["observations"] = "Versement confirmé " + recu + " pour " + vente + " — écriture protégée";
    f["origine"] = "Encaissement " + recu;
  }
  for (auto& e : table("achats")) {
    json::object& achat = e.as_object();
    json::object& f = *finances.at(achat.at("financeId").get_string());
    const std::string c = code(&achat);
    achat["financeCode"] = f.at("code");
    // Rebuilds the same wording as acheter, with the real code in place of ACH-0000; a change to
    // one text has to be made in the other.
    f["libelle"] = "Achat " + c + " · " + std::string(achat.at("libelle").get_string()) + " · " +
                   std::string(achat.at("fournisseur").get_string());
    f["observations"] = "Écriture créée par l'achat " + c + " — écriture protégée";
    f["origine"] = "Achat " + c;
  }
}

}  // namespace kemora::generateur::detail
