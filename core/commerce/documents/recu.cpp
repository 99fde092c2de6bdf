// The receipt of one confirmed payment: what it paid, the invoice it belongs to and the balance
// left once it and the sale's earlier receipts are counted.
#include <algorithm>

#include "core/commerce/documents/documents.hpp"
#include "core/commerce/documents/mise_en_page.hpp"
#include "core/commerce/ventes/encaissements.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/refus.hpp"

namespace kemora::documents {

namespace {

constexpr std::string_view styleRecu =
    "@page{size:A4;margin:18mm}"
    "body{font-family:Arial,sans-serif;font-size:13px;color:#173021;max-width:680px;margin:35px auto}"
    "h1{color:#087744}"
    "header{border-bottom:2px solid #087744;padding-bottom:15px}"
    "table{width:100%;border-collapse:collapse;margin:24px 0}"
    "td{padding:10px;border-bottom:1px solid #ddd}"
    ".total{font-size:23px;font-weight:700;color:#087744}"
    "footer{margin-top:30px;font-size:10px;color:#666}";

// Escapes both cells itself, so callers pass raw text; passing a piece that is already escaped
// would escape it twice.
void ligne(std::string& h, std::string_view libelle, const std::string& valeur, bool total = false) {
  h += "<tr><td>" + echapperHtml(libelle) + "</td><td" + (total ? " class=\"total\"" : "") + ">" +
       echapperHtml(valeur) + "</td></tr>";
}

}  // namespace

// Finds the payment, then its sale, computes the balance as it stood just after that payment, and
// writes the page. A missing payment or sale throws a Refus before any HTML is built.
Document recu(Store& store, std::string_view encaissementId) {
  const Lignes recus = store.lireTable(cle("encaissements"));
  // Position in the table breaks a tie of time stamps: the table is newest first.
  std::size_t position = recus->size();
  // The table size stands for "not found". The loop does not stop at a match, so with duplicate
  // ids the last one in the table is used.
  for (std::size_t i = 0; i < recus->size(); ++i)
    if (texteChamp((*recus)[i].get_object(), "id") == encaissementId) position = i;
  if (position == recus->size()) throw Refus("Reçu introuvable.");
  const json::object& paiement = (*recus)[position].get_object();
  const Lignes ventes = store.lireTable(cle("ventes"));
  const json::object* vente = ficheParId(*ventes, texteChamp(paiement, "venteId"));
  if (!vente) throw Refus("Vente liée introuvable");

  // This receipt and those of the same sale made before it, whatever order they are printed in.
  const std::string_view moment = texteChamp(paiement, "createdAt");
  double encaisse = 0;
  for (std::size_t i = 0; i < recus->size(); ++i) {
    const json::object& r = (*recus)[i].get_object();
    // Other receipts must be valid, not cancelled and of the same sale. The printed one skips this
    // test, so a cancelled receipt still shows the balance with its own amount deducted, under the
    // cancellation band.
    if (i != position && (!ventes::encaissementCompte(r) || texteChamp(r, "venteId") != texteChamp(*vente, "id"))) continue;
    const std::string_view t = texteChamp(r, "createdAt");
    // At equal time stamps a higher index means an older receipt, so it counts as earlier. For a
    // sale of 10000 paid 4000 then 3000, the first receipt sums 4000 and leaves 6000, and the
    // second sums 7000 and leaves 3000, even if the first is reprinted later.
    if (i == position || t < moment || (t == moment && i > position)) encaisse += nombreChamp(r, "montant");
  }
  // Never below zero: if the receipts exceed the sale's total, the balance prints as 0.
  const double solde = std::max(0.0, nombreChamp(*vente, "total") - encaisse);

  const std::string code = texte(paiement, "code");
  std::string h = debutDocument(echapperHtml(code), std::string(styleRecu) + std::string(styleAnnulation), false);
  h += "<body><header><strong>" + echapperHtml(nomOrganisation(store)) + "</strong>";
  // These lines come escaped from identiteOrganisation and go in unchanged, unlike the name above.
  // The loop variable hides the function ligne only inside this loop.
  for (const std::string& ligne : identiteOrganisation(store)) h += "<div class=\"identity\">" + ligne + "</div>";
  h += "<h1>REÇU D’ENCAISSEMENT</h1><div>" + echapperHtml(code) + "</div></header>" +
       bandeauAnnulation(paiement, "ANNULÉ") + "<table>";
  ligne(h, "Facture liée", texte(*vente, "code"));
  ligne(h, "Client", texte(*vente, "client"));
  ligne(h, "Objet",
        texte(*vente, "produit") + " · " + nombreFrancais(vente->if_contains("quantite")) + " " + texte(*vente, "unite"));
  ligne(h, "Date du versement", afficherDate(texte(paiement, "date")));
  ligne(h, "Mode", texte(paiement, "mode"));
  ligne(h, "Montant encaissé", montantFcfa(paiement.if_contains("montant")), true);
  ligne(h, "Total de la facture", montantFcfa(vente->if_contains("total")));
  // montantFcfa takes a pointer to a JSON value, so the computed balance needs a named one that
  // outlives the call.
  const json::value soldeValeur(solde);
  ligne(h, "Solde après ce versement", montantFcfa(&soldeValeur));
  h += "</table><footer>Reçu du versement " + echapperHtml(code) +
       ", et non de la totalité de la facture sauf si son solde est nul. Document commercial non certifié "
       "SECeF/DGI.</footer></body></html>";
  return {std::move(h), code, "Reçu"};
}

}  // namespace kemora::documents
