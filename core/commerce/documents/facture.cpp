// The invoice of a sale: its customer, one line for what was sold, the tax breakdown recorded
// with it (or the historical total of a sale made before taxes existed), the declared payment.
#include "core/commerce/documents/documents.hpp"
#include "core/commerce/documents/mise_en_page.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/refus.hpp"

namespace kemora::documents {

namespace {

// Embedded in the page, so the invoice prints without fetching a stylesheet. The four column
// widths add up to 100 % and match the four cells of the sale line. Long unbroken names may wrap
// anywhere, which keeps them inside the fixed table.
constexpr std::string_view styleFacture =
    "@page{size:A4 portrait;margin:14mm 15mm}"
    "*{box-sizing:border-box}"
    "html,body{margin:0;padding:0}"
    "body{font:12px/1.45 Arial,Helvetica,sans-serif;color:#173021;background:#fff}"
    ".sheet{max-width:190mm;margin:0 auto;padding:18px 20px}"
    ".header{display:flex;justify-content:space-between;align-items:flex-start;gap:18px;"
    "border-bottom:2px solid #087744;padding-bottom:12px}"
    ".brand{font-size:21px;font-weight:750;color:#087744;word-break:break-all;overflow-wrap:anywhere}"
    ".sub{font-size:10px;color:#5c6d63;margin-top:3px}"
    ".identity{font-size:11px;margin-top:2px;overflow-wrap:anywhere}"
    ".document-title{text-align:right;white-space:nowrap}"
    ".document-title h1{margin:0;color:#087744;font-size:22px;letter-spacing:.5px}"
    ".document-title strong{font-size:13px}"
    ".document-title .date{font-size:11px}"
    ".meta-grid{display:grid;grid-template-columns:1fr 1fr;gap:16px;margin:16px 0 13px}"
    ".meta-card{border:1px solid #dbe7de;border-radius:5px;padding:10px 12px;min-height:65px}"
    ".caption{font-size:10px;color:#627469;text-transform:uppercase;letter-spacing:.6px;font-weight:700;"
    "margin-bottom:4px}"
    ".client-name{font-size:14px;font-weight:700;overflow-wrap:anywhere;word-break:break-all}"
    "table{border-collapse:collapse;width:100%;margin-bottom:14px;table-layout:fixed}"
    "col.c1{width:39%}col.c2{width:16%}col.c3{width:23%}col.c4{width:22%}"
    "th{background:#e8f3ec;color:#193728;text-align:left;font-size:10px}"
    "th,td{padding:9px 8px;border-bottom:1px solid #dce7df;vertical-align:top;overflow-wrap:anywhere}"
    "th.number,td.number,.number{text-align:right}"
    ".amounts{width:58%;margin-left:auto;margin-top:4px}"
    ".amount-row{display:flex;justify-content:space-between;gap:14px;padding:5px 0;border-bottom:1px solid #edf2ee}"
    ".amount-row span:last-child{white-space:nowrap}"
    ".grand-total{display:flex;justify-content:space-between;gap:14px;align-items:baseline;background:#e8f3ec;"
    "border-top:2px solid #087744;padding:10px;margin-top:7px;font-size:15px;font-weight:700}"
    ".grand-total span:last-child{font-size:17px;white-space:nowrap}"
    ".note{color:#64736a;font-size:10px;padding:6px 0}"
    ".extra{margin-top:14px;border-top:1px solid #dce7df;padding-top:9px;font-size:11px;line-height:1.65;"
    "overflow-wrap:anywhere}"
    ".footer{margin-top:17px;padding-top:9px;border-top:1px solid #dce7df;color:#65736a;font-size:9px;"
    "line-height:1.45}"
    "@media print{.sheet{max-width:none;padding:0}"
    ".header,.meta-grid,table,.amounts,.extra,.footer{break-inside:avoid;page-break-inside:avoid}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}}";

// "Lot {code} · {nom}" and " · {souche}" when the batch is still stored; empty otherwise.
std::string libelleLot(Store& store, const json::object& vente) {
  // Only live fish come from a batch, so another nature returns before the table is read. The
  // caller leaves the line out when the result is empty.
  if (texteChamp(vente, "nature") != "Poissons vivants") return "";
  const Lignes lots = store.lireTable(cle("lots"));
  const json::object* lot = ficheParId(*lots, texteChamp(vente, "lotId"));
  if (!lot) return "";
  std::string l = "Lot " + texte(*lot, "code") + " · " + texte(*lot, "nom");
  if (const std::string souche = texte(*lot, "souche"); !souche.empty()) l += " · " + souche;
  return l;
}

// Escapes both texts itself, so callers must pass them raw: a name already turned into "A &amp; B"
// would print with the entity visible.
void ligneMontant(std::string& h, std::string_view libelle, const std::string& valeur) {
  h += "<div class=\"amount-row\"><span>" + echapperHtml(libelle) + "</span><span>" + echapperHtml(valeur) +
       "</span></div>";
}

}  // namespace

// Builds the page from top to bottom in one string, reading only stored values. Text from records
// is escaped at the point where it is added.
Document facture(Store& store, std::string_view venteId) {
  const Lignes ventes = store.lireTable(cle("ventes"));
  // Points into ventes, which therefore has to live as long as the vente reference below is used.
  const json::object* trouvee = ficheParId(*ventes, venteId);
  if (!trouvee) throw Refus("Vente introuvable.");
  const json::object& vente = *trouvee;
  const std::string code = texte(vente, "code");
  const json::value* f = vente.if_contains("fiscal");
  // Null both when "fiscal" is missing and when it is not an object. This one pointer chooses
  // between the taxed and the historical layout throughout the page.
  const json::object* fiscal = f ? f->if_object() : nullptr;
  const std::string createdAt = texte(vente, "createdAt");
  const std::string moment = afficherMoment(createdAt, store.horloge());
  // When the formatter gives the stored text back unchanged, there is no known layout to cut and
  // the whole text is shown. Otherwise the first ten characters are kept, the length of a date
  // written jj/mm/aaaa, for the heading; the reference card shows the full moment.
  const std::string jour = moment == createdAt ? moment : moment.substr(0, 10);
  const bool vivants = texteChamp(vente, "nature") == "Poissons vivants";
  const std::string lot = libelleLot(store, vente);

  // The title is passed already escaped. The cancellation rules are joined to the invoice's own
  // styles because the banner added further down uses them.
  std::string h = debutDocument(echapperHtml("Facture " + code), std::string(styleFacture) + std::string(styleAnnulation), true);
  h += "<body><div class=\"sheet\"><header class=\"header\"><div><div class=\"brand\">" +
       echapperHtml(nomOrganisation(store)) + "</div>";
  for (const std::string& ligne : identiteOrganisation(store)) h += "<div class=\"identity\">" + ligne + "</div>";
  h += "<div class=\"sub\">Document commercial établi hors connexion</div></div>"
       "<div class=\"document-title\"><h1>FACTURE</h1><strong>" +
       echapperHtml(code) + "</strong><div class=\"date\">" + echapperHtml(jour) + "</div></div></header>";
  // Placed directly under the header, so a cancelled sale is recognisable before its amounts are
  // read.
  h += bandeauAnnulation(vente, "ANNULÉE");
  h += "<section class=\"meta-grid\"><div class=\"meta-card\"><div class=\"caption\">Client</div>"
       "<div class=\"client-name\">" +
       echapperHtml(texte(vente, "client")) +
       "</div></div><div class=\"meta-card\"><div class=\"caption\">Référence et date</div><strong>" +
       echapperHtml(code) + "</strong><div>" + echapperHtml(moment) + "</div></div></section>";
  h += "<table><colgroup><col class=\"c1\"><col class=\"c2\"><col class=\"c3\"><col class=\"c4\"></colgroup>"
       "<thead><tr><th>";
  h += vivants ? "Poissons vivants" : "Produit";
  h += "</th><th>Quantité</th><th class=\"number\">Prix unitaire</th><th class=\"number\">Montant HT";
  // A sale without a tax record has no known amount before tax. The heading then says "initial"
  // too, and the cell below shows the sale's total instead of "ht".
  if (!fiscal) h += " / initial";
  h += "</th></tr></thead><tbody><tr><td>" + echapperHtml(texte(vente, "produit"));
  if (!lot.empty()) h += "<div class=\"note\">" + echapperHtml(lot) + "</div>";
  h += "</td><td>" + echapperHtml(nombreFrancais(vente.if_contains("quantite")) + " " + texte(vente, "unite")) +
       "</td><td class=\"number\">" + echapperHtml(montantFcfa(vente.if_contains("prixUnitaire"))) +
       "</td><td class=\"number\">" +
       echapperHtml(montantFcfa(fiscal ? fiscal->if_contains("ht") : vente.if_contains("total"))) +
       "</td></tr></tbody></table>";

  h += "<section class=\"amounts\">";
  if (fiscal) {
    ligneMontant(h, "Montant hors taxes", montantFcfa(fiscal->if_contains("ht")));
    // Counts the tax lines actually printed, not the array's size. Entries that are not objects
    // are skipped, so a list holding only such entries still ends with the note that no tax
    // applies.
    std::size_t taxes = 0;
    if (const json::value* t = fiscal->if_contains("taxes"); t && t->is_array())
      for (const auto& v : t->get_array())
        if (const json::object* taxe = v.if_object()) {
          ++taxes;
          // The rate goes in the label: a tax named "TVA" at 18 reads "TVA (18 %)". The amount is
          // the one recorded with the sale and is not recomputed from the rate, so later rate
          // changes leave old invoices as they were.
          ligneMontant(h, texte(*taxe, "nom") + " (" + nombreFrancais(taxe->if_contains("taux")) + " %)",
                       montantFcfa(taxe->if_contains("montant")));
        }
    if (taxes == 0) h += "<div class=\"note\">Aucune taxe appliquée à cette vente.</div>";
  } else {
    h += "<div class=\"note\">Vente historique : aucune ventilation fiscale enregistrée. Montant d’origine "
         "conservé.</div>";
  }
  // Both layouts print the sale's recorded total; only its caption differs. It is not added up
  // from the lines above.
  h += "<div class=\"grand-total\"><span>";
  h += fiscal ? "TOTAL TTC" : "TOTAL HISTORIQUE";
  h += "</span><span>" + echapperHtml(montantFcfa(vente.if_contains("total"))) + "</span></div></section>";

  // The payment mode is what was declared at the sale, and the footer says the page is no proof of
  // payment.
  h += "<section class=\"extra\"><strong>Mode de paiement déclaré :</strong> " + echapperHtml(texte(vente, "paiement"));
  if (fiscal) {
    h += "<br><strong>Pays :</strong> " + echapperHtml(texte(*fiscal, "pays"));
    // The tax identifier comes from the sale's own tax record, so the invoice shows the one
    // declared then. The line is dropped when it is empty.
    if (const std::string id = texte(*fiscal, "identifiantFiscal"); !id.empty())
      h += "<br><strong>Identifiant fiscal déclaré lors de la vente :</strong> " + echapperHtml(id);
  }
  h += "</section><footer class=\"footer\">Document établi à partir de la vente " + echapperHtml(code) +
       ". Il ne constitue pas une preuve d&#039;encaissement et ne crée aucune écriture dans Finances. Document "
       "commercial non certifié SECeF/DGI. Les taxes déclarées doivent être vérifiées selon la réglementation "
       "applicable. Ne remplace pas une facture fiscale certifiée.</footer></div></body></html>";
  // The page text is moved to avoid copying it; the sale's code doubles as the reference the
  // document is filed under.
  return {std::move(h), code, "Facture"};
}

}  // namespace kemora::documents
