/*
 * Checks, records and cancels sales by plugging its functions into a generic register. controler
 * turns the dialog's form into the row to store, sortieDeStock prepares the stock movement
 * committed with it, and notice words the confirmation. annulerVente reverses a sale once no
 * counted receipt is left on it. The two natures part ways at each step: a product sale moves an
 * article's stock, while a live fish sale writes only its own row, because a batch's headcount is
 * worked out from the sales. enregistrerCommandes wires this up and adds the customer, tax,
 * receipt and preview commands.
 */
#include "core/commerce/ventes/ventes.hpp"

#include <charconv>
#include <cmath>

#include "core/comptes/stocks/mouvements.hpp"
#include "core/commerce/ventes/encaissements.hpp"
#include "core/commerce/ventes/fiscalite.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/production/figures/delai_attente.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/refus.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::ventes {

namespace {

constexpr std::string_view noticeClientPrix = "Vente refusée : client ou prix invalide";
constexpr std::string_view noticeProduit = "Vente refusée : client, quantité, prix ou stock invalide";
constexpr std::string_view noticeFiscal = "Montant fiscal invalide";

std::string entier(double n) { return afficherNombre(n, 0); }


// A missing or non-array field gives an empty list, so the sale carries no tax, and entries that
// are not text are skipped. The ids are not matched with the settings here.
std::vector<std::string> taxesCochees(const json::object& formulaire) {
  std::vector<std::string> ids;
  if (const auto* v = formulaire.if_contains("taxes"); v && v->is_array())
    for (const auto& t : v->get_array())
      if (t.is_string()) ids.emplace_back(t.get_string());
  return ids;
}

// Both natures get their amounts here. The form is refused when quantity or price is not a number,
// when an amount is too large, or when ht or ttc is negative. For 3 at 1500 with one ticked tax of
// 19 percent, ht is 4500, the tax 855 and ttc 5355.
json::object ventilation(const Saisie& s, Store& store, const json::object& formulaire) {
  const std::optional<Decimal> montant = montantDuFormulaire(s);
  std::optional<json::object> fiscal =
      montant ? calculerFiscalite(*montant, lireParametresFiscaux(store), taxesCochees(formulaire)) : std::nullopt;
  if (!fiscal || fiscal->at("ht").to_number<double>() < 0 || fiscal->at("ttc").to_number<double>() < 0)
    throw RefusFormulaire("prixUnitaire", std::string(noticeFiscal));
  return std::move(*fiscal);
}

// Runs the checks shared by both natures, then one branch per nature; a refusal is thrown, so a
// returned row has passed them all. Nothing is written here. The row has no code or createdAt yet,
// and sortieDeStock reads both, so they have to be filled in between the two calls.
json::object controler(Store& store, const json::object& formulaire, const json::object*, bool) {
  const Saisie s(formulaire);
  const std::string nature(s.choix("nature", natures).get_string());
  const json::value* client = s.valeur("client");
  const std::string nom(client && client->is_string() ? sansEspaces(client->get_string()) : std::string_view());
  const std::optional<double> prix = s.decimal("prixUnitaire");
  // A price of 0 is accepted. The finite test is needed because NaN would get past the comparison
  // with 0.
  if (nom.empty() || nombreDeCaracteres(nom) > longueurTexteCourt || !prix || !std::isfinite(*prix) || *prix < 0)
    throw RefusFormulaire(nom.empty() ? "client" : "prixUnitaire", std::string(noticeClientPrix));
  // Read here but judged in each branch: fish are sold whole and up to the headcount, an article
  // in any positive quantity, fractions included, up to its stock.
  const std::optional<double> quantite = s.decimal("quantite");

  json::object vente{{"date", dateDuJourUtc(store.horloge())}, {"client", nom}, {"nature", nature}};
  if (nature == "Poissons vivants") {
    const auto ctx = contexteProduction(store);
    const std::string_view lotId = s.valeur("lotId") && s.valeur("lotId")->is_string()
                                       ? std::string_view(s.valeur("lotId")->get_string())
                                       : std::string_view();
    const json::object* lot = ctx->lot(lotId);
    if (!lot || !memeStatut(texteChamp(*lot, "statut"), "En cours"))
      throw RefusFormulaire("lotId", "Vente refusée : choisissez un lot en cours");
    const double disponible = etatDuLot(*ctx, *lot).effectif;
    const std::string code(texteChamp(*lot, "code"));
    // With 120 fish available, 120 passes while 121, 0 and 2.5 are refused. NaN differs from its
    // own floor and infinity exceeds the headcount, so neither needs a finite test of its own.
    if (!quantite || *quantite != std::floor(*quantite) || *quantite < 1 || *quantite > disponible)
      throw RefusFormulaire("quantite", "Vente refusée : " + entier(disponible) + " poisson(s) disponible(s) dans " + code);
    // A non-empty end date means the withdrawal period still holds on the day checked, and blocks
    // the sale even when enough fish are available.
    if (const std::string fin = finDelaiAttente(*ctx, *lot, jourDuDelaiDAttente(store.horloge())); !fin.empty())
      throw RefusFormulaire("lotId", "Vente refusée : délai d'attente sanitaire du lot " + code + " jusqu'au " +
                                         afficherDate(fin));
    const std::string_view espece = texteChamp(*lot, "espece");
    json::object fiscal = ventilation(s, store, formulaire);
    // The stock fields are stored empty so that rows of both natures have the same shape.
    vente["stockId"] = "";
    vente["stockCode"] = "";
    vente["lotId"] = lotId;
    vente["produit"] = std::string(texteChamp(*lot, "stade") == "Alevinage" ? "Alevins · " : "Poissons vivants · ") +
                       std::string(espece);
    vente["quantite"] = *quantite;
    vente["unite"] = "poisson(s)";
    vente["prixUnitaire"] = *prix;
    // The total is the tax-included amount, not quantite × prixUnitaire. It has to be copied
    // before fiscal is moved into the row below.
    vente["total"] = fiscal.at("ttc");
    vente["paiement"] = s.choix("paiement", paiements).get_string();
    vente["fiscal"] = std::move(fiscal);
    return vente;
  }
  // article points into the table held by articles, which must therefore stay in scope until the
  // row is filled.
  const Lignes articles = store.lireTable(cle("stocks"));
  const json::value* stockId = s.valeur("stockId");
  const json::object* article = stockId && stockId->is_string() ? ficheParId(*articles, stockId->get_string()) : nullptr;
  const std::optional<double> stocke = article ? stocks::quantiteStockee(*article) : std::nullopt;
  // stocke is empty when there is no article or its quantity cannot be read, and both cases refuse
  // the sale. Selling the whole stock is allowed: 10 out of 10 passes, 10.5 does not.
  if (!article || !quantite || !std::isfinite(*quantite) || *quantite <= 0 || !stocke || *quantite > *stocke)
    throw RefusFormulaire(article ? "quantite" : "stockId", std::string(noticeProduit));
  json::object fiscal = ventilation(s, store, formulaire);
  vente["stockId"] = texteChamp(*article, "id");
  vente["stockCode"] = texteChamp(*article, "code");
  vente["produit"] = texteChamp(*article, "produit");
  vente["quantite"] = *quantite;
  vente["unite"] = texteChamp(*article, "unite");
  vente["prixUnitaire"] = *prix;
  vente["total"] = fiscal.at("ttc");
  vente["paiement"] = s.choix("paiement", paiements).get_string();
  vente["fiscal"] = std::move(fiscal);
  return vente;
}

// A product sale takes its quantity out of the article in the sale's own commit.
std::vector<Ecriture> sortieDeStock(Store& store, const json::object*, const json::object* vente) {
  // An empty list means no linked write: that is the answer when there is no new row and for a
  // live fish sale.
  std::vector<Ecriture> commit;
  if (!vente || natureDe(*vente) != "Produit") return commit;
  const Lignes articles = store.lireTable(cle("stocks"));
  // The article is looked up again from the stored stockId, and its absence aborts the sale
  // instead of recording it without a movement.
  const json::object* article = ficheParId(*articles, texteChamp(*vente, "stockId"));
  if (!article) throw Refus(std::string(noticeProduit));
  const std::string motif =
      "Vente " + std::string(texteChamp(*vente, "code")) + " · " + std::string(texteChamp(*vente, "client"));
  // The movement takes the sale's createdAt as its own time, so both carry the same moment in the
  // history.
  stocks::mouvementStock(store, commit, *article,
                         {.type = "Sortie",
                          .quantite = vente->at("quantite").to_number<double>(),
                          .motif = motif,
                          .horodatage = texteChamp(*vente, "createdAt")});
  return commit;
}

std::string notice(Store& store, const json::object& vente, bool) {
  const std::string code(texteChamp(vente, "code"));
  // Only a live fish sale names its batch, which is read again here; if the batch is not found,
  // its code is left blank and the sale is still confirmed.
  if (natureDe(vente) != "Poissons vivants") return "Vente " + code + " enregistrée";
  const auto ctx = contexteProduction(store);
  const json::object* lot = ctx->lot(texteChamp(vente, "lotId"));
  return "Vente " + code + " enregistrée · " + entier(nombreSouple(vente.if_contains("quantite"))) +
         " poisson(s) sorti(s) du lot " + std::string(lot ? texteChamp(*lot, "code") : std::string_view());
}

// A sale is cancelled once no receipt counts against it: a product goes back into its article,
// live fish back into their batch (its figures no longer count the sale). No ledger entry: a sale
// books none.
std::string annulerVente(Store& store, const json::object& vente, const Annulation& a, std::vector<Ecriture>& commit) {
  const std::string code(texteChamp(vente, "code"));
  // The checked read matters: an unreadable table must not pass for one without receipts, or a
  // paid sale could be cancelled.
  const TableControlee recus = store.lireTableControlee(cle("encaissements"));
  if (recus.erreur) throw Refus(noticeRegistreIllisible(cle("encaissements")));
  std::string codes;
  for (const auto& v : *recus.lignes) {
    const json::object& e = v.get_object();
    // This is the same encaissementCompte test that vue uses to sum receipts, so a receipt blocks
    // the cancellation exactly when it counts as money received. The loop goes on to the end so
    // that the refusal names all the blocking codes at once.
    if (texteChamp(e, "venteId") != texteChamp(vente, "id") || !encaissementCompte(e)) continue;
    codes += (codes.empty() ? "" : ", ") + std::string(texteChamp(e, "code"));
  }
  if (!codes.empty())
    throw Refus("Annulation refusée : la vente " + code + " a des encaissements (" + codes +
                "). Annulez d’abord ces encaissements.");
  if (natureDe(vente) == "Produit") {
    const Lignes articles = store.lireTable(cle("stocks"));
    const json::object* article = ficheParId(*articles, texteChamp(vente, "stockId"));
    // Without the article there is nowhere to put the quantity back, so the sale stays as it is.
    if (!article) throw Refus("Annulation refusée : l’article vendu par " + code + " n’est plus dans Stocks.");
    stocks::mouvementStock(store, commit, *article,
                           {.type = "Entrée", .quantite = nombreChamp(vente, "quantite"),
                            .motif = "Annulation " + code + " · " + a.motif, .horodatage = a.horodatage});
    return "Vente " + code + " annulée · quantité remise en stock";
  }
  // Nothing is added to commit for live fish; the batch is looked up only to name it in the
  // message.
  const auto ctx = contexteProduction(store);
  const json::object* lot = ctx->lot(texteChamp(vente, "lotId"));
  return "Vente " + code + " annulée · " + entier(nombreChamp(vente, "quantite")) + " poisson(s) remis dans le lot " +
         std::string(lot ? texteChamp(*lot, "code") : std::string_view());
}

}  // namespace

// With local time one hour ahead, at 00:30 on the 11th it is still the 10th in UTC, so the 10th is
// returned.
std::string jourDuDelaiDAttente(const Horloge& horloge) { return std::min(dateDuJour(horloge), dateDuJourUtc(horloge)); }

std::string_view natureDe(const json::object& vente) {
  // The returned view points into the sale unless the default is used, so the sale must outlive
  // it.
  const std::string_view n = texteChamp(vente, "nature");
  return n.empty() ? std::string_view("Produit") : n;
}

// Takes the largest number in use rather than the count of rows, so gaps cannot lead to a code
// already given. Codes VTE-0007, VTE-0012 and VTE-15b give VTE-0013: the last is ignored because
// its suffix is not all digits. An empty table gives VTE-0001.
std::string prochainCodeApresTiret(const json::array& table, std::string_view prefixe) {
  std::uint64_t plus = 0;
  for (const auto& v : table) {
    if (!v.is_object()) continue;
    const std::string_view code = texteChamp(v.get_object(), "code");
    const auto tiret = code.rfind('-');
    const std::string_view suite = tiret == std::string_view::npos ? code : code.substr(tiret + 1);
    std::uint64_t n = 0;
    const auto [fin, ec] = std::from_chars(suite.data(), suite.data() + suite.size(), n);
    // The whole suffix must be consumed; a number too large for 64 bits sets ec and is ignored as
    // well.
    if (ec == std::errc() && fin == suite.data() + suite.size() && !suite.empty() && n > plus) plus = n;
  }
  std::string chiffres = std::to_string(plus + 1);
  // Zeros pad to at least four digits, and longer numbers are kept whole: 9999 is followed by
  // 10000.
  if (chiffres.size() < 4) chiffres.insert(0, 4 - chiffres.size(), '0');
  return std::string(prefixe) + "-" + chiffres;
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "ventes";
  r.table = "ventes";
  r.prefixe = "VTE";
  r.modifiable = false;
  r.supprimable = false;
  r.notices = {.cree = "Vente enregistrée",
               .introuvableModification = "Vente introuvable.",
               .introuvableSuppression = "Vente introuvable.",
               .echecEcriture = "Enregistrement impossible : aucune vente validée",
               .nonModifiable = "Une vente validée ne se modifie pas.",
               .nonSupprimable = "Une vente validée ne se supprime pas."};
  r.code = [](const json::array& table) { return prochainCodeApresTiret(table, "VTE"); };
  r.noticeEnregistrement = notice;
  r.tablesLues = {tablesProduction.begin(), tablesProduction.end()};
  r.tablesLues.insert(r.tablesLues.end(), {"stocks", "encaissements", "achats", "clients", "fiscalite"});
  // The register already has this table as its own in r.table, so it is taken out of the list of
  // other tables read.
  std::erase(r.tablesLues, std::string_view("ventes"));
  r.pagination.tris = {"code"};
  r.controler = controler;
  r.ecrituresLiees = sortieDeStock;
  r.actions.push_back(actionAnnulation(
      "ventes", {.introuvable = "Vente introuvable.",
                 .designation = [](const json::object& v) { return "la vente " + std::string(texteChamp(v, "code")); },
                 .inverser = annulerVente}));
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
  enregistrerCommandesClients(registre);
  enregistrerCommandesFiscalite(registre);
  enregistrerCommandesEncaissements(registre);
  registre.ajouter("ventes.choix", [](Noyau& n, const json::object&) -> json::value { return choixDialogue(n.store); });
  registre.ajouter("ventes.recus", [](Noyau& n, const json::object& args) -> json::value {
    const json::value* d = args.if_contains("debut");
    // The bounds are tested before the cast, since converting a negative or oversized double to
    // size_t is undefined. A missing, non-numeric or out-of-range start shows the first window.
    const double debut = d && d->is_number() ? d->to_number<double>() : 0;
    return fenetreRecus(n.store, debut > 0 && debut < 1e12 ? static_cast<std::size_t>(debut) : 0);
  });
  // The dialog's two read-only totals, as the sale will compute them.
  registre.ajouter("ventes.totaux", [](Noyau& n, const json::object& args) -> json::value {
    const Saisie s(args);
    const std::optional<Decimal> montant = montantDuFormulaire(s);
    // Unlike ventilation, this does not throw on an unreadable quantity or price: a default
    // Decimal stands in while the form is incomplete.
    const std::optional<json::object> f = calculerFiscalite(montant ? *montant : Decimal{},
                                                            lireParametresFiscaux(n.store), taxesCochees(args));
    const auto franc = [&](std::string_view champ) {
      // The dash appears when calculerFiscalite returns nothing, as for an amount beyond its
      // limit.
      return f ? afficherNombre(f->at(champ).to_number<double>(), 0) + " FCFA" : std::string("—");
    };
    return json::object{{"ht", franc("ht")}, {"ttc", franc("ttc")}};
  });
}

}  // namespace kemora::ventes
