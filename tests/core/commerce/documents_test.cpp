// The printable invoice and receipt: every stored text escaped, the breakdown or the historical
// total, the receipt's balance in the receipts' own order, the refusals when a record is gone.
#include <gtest/gtest.h>

#include "core/commerce/documents/documents.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Checks the HTML returned by the commands ventes.facture and ventes.recu, by storing hand-built
// JSON records and searching the page for exact fragments. vente() and recu() build the records,
// stocker() puts them in place, then facture() or recuHtml() runs the command, checks the kind of
// document and hands back its html. Records have to be stored first, because a command receives
// only an identifier. The client of a sale built by vente() is an HTML tag, so escaping is
// exercised wherever that client is printed.
constexpr const char* hostile = "<img src=x onerror=alert(1)>";
constexpr const char* hostileEchappe = "&lt;img src=x onerror=alert(1)&gt;";

struct CasEchappement {
  const char* entree;
  const char* sortie;
};

// The ampersand has to be replaced first: done last, it would turn the "&lt;" just produced from
// "<" into "&amp;lt;". Text that already looks escaped is not recognised as such, so "&lt;" comes
// out as "&amp;lt;". Accented letters and guillemets pass through unchanged.
TEST(EchapperHtml, EsperluetteDAbordPuisLesQuatreAutres) {
  for (const auto& c : {CasEchappement{"", ""}, CasEchappement{hostile, hostileEchappe},
                        CasEchappement{"a&b\"c'd", "a&amp;b&quot;c&#039;d"}, CasEchappement{"&lt;", "&amp;lt;"},
                        CasEchappement{"Étang « A »", "Étang « A »"}})
    EXPECT_EQ(documents::echapperHtml(c.entree), c.sortie) << c.entree;
}

// The total is passed in and never derived, so a test can store 10 000 (2.5 × 4000), a total with
// taxes, or even a text. There is no "fiscal" key: the sale counts as historical until a test adds
// one.
json::object vente(std::string_view id, std::string_view code, json::value total) {
  return json::object{{"id", id},           {"code", code},          {"date", "2025-06-14"},
                      {"client", hostile},  {"nature", "Produit"},   {"stockId", "s1"},
                      {"stockCode", "STK-0001"}, {"produit", "Poisson fumé"}, {"quantite", 2.5},
                      {"unite", "kg"},      {"prixUnitaire", 4000},  {"total", std::move(total)},
                      {"paiement", "À crédit"}, {"createdAt", "2025-06-14T09:30:00.000Z"}};
}

// The payment date is fixed at 14 June while createdAt varies, so only createdAt can tell which of
// two receipts came first. The sale code is fixed too, whatever venteId says.
json::object recu(std::string_view id, std::string_view code, std::string_view venteId, double montant,
                  std::string_view createdAt) {
  return json::object{{"id", id},          {"code", code},       {"venteId", venteId}, {"venteCode", "VTE-0001"},
                      {"montant", montant}, {"mode", "Espèces"},  {"date", "2025-06-14"}, {"createdAt", createdAt},
                      {"financeId", "f-" + std::string(id)}, {"financeCode", "FIN-0001"}};
}

class Documents : public AvecFerme {
 protected:
  json::object document(std::string_view commande, std::string_view champ, std::string_view id) {
    return soumettre(commande, {{champ, id}});
  }
  std::string facture(std::string_view id) {
    const json::object d = document("ventes.facture", "venteId", id);
    // EXPECT is used because an ASSERT macro returns without a value and so cannot compile in a
    // function that returns a string.
    EXPECT_EQ(d.at("kind").as_string(), "Facture");
    return std::string(d.at("html").as_string());
  }
  std::string recuHtml(std::string_view id) {
    const json::object d = document("ventes.recu", "encaissementId", id);
    EXPECT_EQ(d.at("kind").as_string(), "Reçu");
    // Knows two identifiers only: "r1" must give REC-0001 and any other id REC-0002. A test
    // printing a third receipt has to extend this line.
    EXPECT_EQ(d.at("reference").as_string(), id == "r1" ? "REC-0001" : "REC-0002");
    return std::string(d.at("html").as_string());
  }
};

struct CasFacture {
  const char* nom;
  json::value fiscal;  // null: a sale recorded before taxes existed
  json::value total;
  // Each of the first must be found in the page, and none of the second may be.
  std::vector<std::string> presents, absents;
};

class FactureSelonVentilation : public Documents, public ::testing::WithParamInterface<CasFacture> {};

TEST_P(FactureSelonVentilation, TexteEchappeEtMontants) {
  const auto& c = GetParam();
  json::object v = vente("v1", "VTE-0001", c.total);
  // For a null breakdown the key is left out altogether, rather than stored with a null value.
  if (!c.fiscal.is_null()) v["fiscal"] = c.fiscal;
  stocker("ventes", json::array{v});
  // A name made only of blanks must not prevent printing; the page still has to carry the KEMORA
  // name checked below.
  stocker("structure", json::object{{"nom", "  "}});
  // Kept to prove at the end that printing an invoice leaves the sales table exactly as it was.
  const std::string avant = texteStocke("ventes");

  const std::string html = facture("v1");
  EXPECT_TRUE(html.starts_with("<!doctype html>"));
  EXPECT_NE(html.find("<title>Facture VTE-0001</title>"), std::string::npos);
  EXPECT_NE(html.find(std::string("<div class=\"client-name\">") + hostileEchappe + "</div>"), std::string::npos);
  // Finding the escaped name once does not prove that no raw copy is printed elsewhere, hence this
  // search over the whole page.
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("KEMORA Dizururadozu Duz"), std::string::npos);
  EXPECT_NE(html.find("<td>2,5 kg</td>"), std::string::npos);
  // Thousands are separated by U+202F, the narrow no-break space; an ordinary space in the
  // expected text would not match.
  EXPECT_NE(html.find("4\u202f000 FCFA"), std::string::npos);
  for (const auto& p : c.presents) EXPECT_NE(html.find(p), std::string::npos) << p;
  for (const auto& a : c.absents) EXPECT_EQ(html.find(a), std::string::npos) << a;
  EXPECT_EQ(texteStocke("ventes"), avant);
}

// Nothing here checks that the amounts agree, so callers keep ht plus taxes equal to ttc: 10 000 +
// 50 + 1 200 = 11 250. The apostrophes in the tax number are there to be escaped as &#039;.
json::object ventilation(json::array taxes, double ht, double ttc) {
  return json::object{{"pays", "Niger"}, {"identifiantFiscal", "NIF-'7'"}, {"ht", ht}, {"taxes", std::move(taxes)}, {"ttc", ttc}};
}

// An absent breakdown and an empty one are different cases: the first prints TOTAL HISTORIQUE and
// a note, the second TOTAL TTC and the line saying no tax applied. The taxed case has 0.5 % of 10
// 000 = 50 and 12 % = 1 200, with a tax name that must be escaped. Each nom becomes part of a test
// name, so it must be unique and keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cas, FactureSelonVentilation,
    ::testing::Values(
        CasFacture{"historique",
                   nullptr,
                   10000,
                   {"Montant HT / initial", "<td class=\"number\">10\u202f000 FCFA</td>",
                    "Vente historique : aucune ventilation fiscale enregistrée. Montant d’origine conservé.",
                    "<span>TOTAL HISTORIQUE</span><span>10\u202f000 FCFA</span>"},
                   {"TOTAL TTC", "Pays :", "Montant hors taxes"}},
        CasFacture{"sansTaxe",
                   ventilation({}, 10000, 10000),
                   10000,
                   {"<span>Montant hors taxes</span><span>10\u202f000 FCFA</span>",
                    "Aucune taxe appliquée à cette vente.", "<span>TOTAL TTC</span><span>10\u202f000 FCFA</span>",
                    "<strong>Pays :</strong> Niger", "lors de la vente :</strong> NIF-&#039;7&#039;"},
                   {"/ initial", "TOTAL HISTORIQUE"}},
        CasFacture{"tvaDemiPourCent",
                   ventilation({json::object{{"nom", "TVA"}, {"taux", 0.5}, {"montant", 50}},
                                json::object{{"nom", "Taxe <locale>"}, {"taux", 12}, {"montant", 1200}}},
                               10000, 11250),
                   11250,
                   {"<span>TVA (0,5 %)</span><span>50 FCFA</span>",
                    "<span>Taxe &lt;locale&gt; (12 %)</span><span>1\u202f200 FCFA</span>",
                    "<span>TOTAL TTC</span><span>11\u202f250 FCFA</span>"},
                   {"Aucune taxe appliquée", "<locale>"}},
        // A restored table may hold a text where a number belongs: it is shown as text, escaped.
        CasFacture{"totalEnTexte",
                   nullptr,
                   "<b>1</b>",
                   {"<span>TOTAL HISTORIQUE</span><span>&lt;b&gt;1&lt;/b&gt; FCFA</span>"},
                   {"<b>"}}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Documents, FactureDePoissonsVivantsAvecSonLotEtLaStructure) {
  // The sale below stores only the batch's id; the code LOT-0001 and the name Tilapia A on the
  // invoice must be looked up from it.
  const std::string lotId = empoissonner("Tilapia A", "b1", "2025-05-15", 100, 5);
  json::object v = vente("v1", "VTE-0003", 1000);
  v["nature"] = "Poissons vivants";
  v["lotId"] = lotId;
  v["produit"] = "Poissons vivants · Tilapia";
  stocker("ventes", json::array{v});
  stocker("structure", json::object{{"nom", "Coop \"Niger\" & fils"}});
  const std::string html = facture("v1");
  EXPECT_NE(html.find("<th>Poissons vivants</th>"), std::string::npos);
  EXPECT_NE(html.find("<div class=\"note\">Lot LOT-0001 · Tilapia A</div>"), std::string::npos);
  EXPECT_NE(html.find("<div class=\"brand\">Coop &quot;Niger&quot; &amp; fils</div>"), std::string::npos);
  EXPECT_NE(html.find("<strong>VTE-0003</strong><div class=\"date\">14/06/2025</div>"), std::string::npos);

  EXPECT_EQ(refus("ventes.facture", {{"venteId", "absente"}}), "Vente introuvable.");
}

// 10 000 FCFA paid 4 000 then 6 000: each receipt prints the balance its own payment left,
// whatever order they are printed in; a receipt of another sale counts for nothing.
TEST_F(Documents, SoldeDuRecuDansLOrdreDesVersements) {
  // The other sale is stored first, so taking the first record instead of matching the id would
  // print a total of 500.
  stocker("ventes", json::array{vente("v2", "VTE-0002", 500), vente("v1", "VTE-0001", 10000)});
  // Stored newest first, while balances run by createdAt: r1 leaves 10 000 - 4 000 = 6 000 and r2
  // leaves 0. r9 falls between the two in time, so counting it would take r2's balance to -500.
  stocker("encaissements",
          json::array{recu("r9", "REC-0009", "v2", 500, "2025-06-14T08:00:00.000Z"),
                      recu("r2", "REC-0002", "v1", 6000, "2025-06-14T10:00:00.000Z"),
                      recu("r1", "REC-0001", "v1", 4000, "2025-06-13T10:00:00.000Z")});
  // The opening of the cell is part of the search because "0 FCFA" alone would also be found
  // inside "6 000 FCFA".
  const std::string solde = "<tr><td>Solde après ce versement</td><td>";
  for (const auto& ordre : {std::vector<std::string>{"r2", "r1"}, std::vector<std::string>{"r1", "r2"}})
    for (const auto& id : ordre) {
      const std::string html = recuHtml(id);
      EXPECT_NE(html.find(solde + (id == "r1" ? "6\u202f000 FCFA" : "0 FCFA") + "</td></tr>"), std::string::npos) << id;
      EXPECT_NE(html.find("<tr><td>Total de la facture</td><td>10\u202f000 FCFA</td></tr>"), std::string::npos);
      EXPECT_NE(html.find(std::string("<tr><td>Client</td><td>") + hostileEchappe + "</td></tr>"), std::string::npos);
      EXPECT_NE(html.find("<tr><td>Objet</td><td>Poisson fumé · 2,5 kg</td></tr>"), std::string::npos);
      // Both receipts show the 14th although r1 was created on the 13th: the printed day is the
      // payment's date, not createdAt.
      EXPECT_NE(html.find("<tr><td>Date du versement</td><td>14/06/2025</td></tr>"), std::string::npos);
      EXPECT_EQ(html.find("<img"), std::string::npos);
    }
}

// Quantities and rates are written the French way on both documents; a text a restored table
// holds there is shown as it is.
TEST_F(Documents, QuantitesEtTauxALaFrancaise) {
  struct Cas {
    json::value quantite;
    std::string attendu;
  };
  // Numbers get a decimal comma, grouped thousands and no padding zeros, whereas the text "2.5"
  // keeps its point.
  const Cas cas[] = {{196.7, "196,7 kg"}, {1250.5, "1\u202f250,5 kg"}, {3, "3 kg"}, {0.125, "0,125 kg"}, {"2.5", "2.5 kg"}};
  for (const Cas& c : cas) {
    json::object v = vente("v1", "VTE-0001", 10000);
    v["quantite"] = c.quantite;
    v["fiscal"] = ventilation({json::object{{"nom", "TVA"}, {"taux", 19.25}, {"montant", 1925}}}, 10000, 11925);
    // Storing replaces the whole table, so each round can use the id v1 again.
    stocker("ventes", json::array{v});
    stocker("encaissements", json::array{recu("r1", "REC-0001", "v1", 4000, "2025-06-13T10:00:00.000Z")});
    const std::string f = facture("v1");
    EXPECT_NE(f.find("<td>" + c.attendu + "</td>"), std::string::npos) << c.attendu;
    EXPECT_NE(f.find("<span>TVA (19,25 %)</span>"), std::string::npos);
    EXPECT_NE(recuHtml("r1").find("<td>Poisson fumé · " + c.attendu + "</td>"), std::string::npos) << c.attendu;
  }
}

// The organisation's address, telephone, NIF and RCCM head both documents when filled, escaped;
// an organisation without them prints its name only.
TEST_F(Documents, IdentiteDeLaStructureEnTete) {
  stocker("ventes", json::array{vente("v1", "VTE-0001", 10000)});
  stocker("encaissements", json::array{recu("r1", "REC-0001", "v1", 4000, "2025-06-13T10:00:00.000Z")});
  stocker("structure", json::object{{"nom", "Coopérative de Say"}});
  // The search is for the attribute, not the bare word, so a style rule of the same name would not
  // make it fail.
  for (const std::string& html : {facture("v1"), recuHtml("r1")}) EXPECT_EQ(html.find("class=\"identity\""), std::string::npos);

  stocker("structure", json::object{{"nom", "Coopérative de Say"}, {"adresse", "Quartier <Plateau>"},
                                    {"telephone", "+227 90 00 00 00"}, {"nif", "12345/P"}, {"rccm", "  "}});
  for (const std::string& html : {facture("v1"), recuHtml("r1")}) {
    // One unbroken string fixes the order of address, telephone and NIF, and that nothing stands
    // between them.
    EXPECT_NE(html.find("<div class=\"identity\">Quartier &lt;Plateau&gt;</div><div class=\"identity\">Tél. : +227 90 "
                        "00 00 00</div><div class=\"identity\">NIF : 12345/P</div>"),
              std::string::npos)
        << html;
    // A RCCM made of blanks counts as not filled: its label disappears along with its value.
    EXPECT_EQ(html.find("RCCM"), std::string::npos);
  }
}

// The receipts panel is sent a window at a time, newest first, with the count of all of them.
TEST_F(Documents, LesRecusParFenetres) {
  // Large enough for the 201 receipts of 10 FCFA, 2 010 in all, to stay below the sale's total.
  stocker("ventes", json::array{vente("v1", "VTE-0001", 1'000'000)});
  json::array recus;
  // Counts down so that REC-0201 is stored first. The receipts share one createdAt, so their
  // stored order is what the page has to keep.
  for (int i = 201; i >= 1; --i) {
    char code[16];
    std::snprintf(code, sizeof code, "REC-%04d", i);
    recus.push_back(recu("r" + std::to_string(i), code, "v1", 10, "2025-06-13T10:00:00.000Z"));
  }
  recus.push_back(json::object{{"id", "abime"}, {"venteId", "v1"}, {"montant", "10"}});  // not a receipt the page counts
  stocker("encaissements", recus);
  const json::value page = appeler("ventes.page");
  EXPECT_EQ(page.at("encaissementsTotal").to_number<std::int64_t>(), 201);
  ASSERT_EQ(page.at("encaissements").as_array().size(), 200u);
  EXPECT_EQ(page.at("encaissements").at(0).at("code").as_string(), "REC-0201");
  // debut is the number of receipts to skip: after 200 of the 201, only the oldest is left.
  const json::value suite = appeler("ventes.recus", {{"debut", 200}});
  ASSERT_EQ(suite.at("encaissements").as_array().size(), 1u);
  EXPECT_EQ(suite.at("encaissements").at(0).at("code").as_string(), "REC-0001");
  EXPECT_EQ(suite.at("encaissements").at(0).at("montant").as_string(), "10 FCFA");
  EXPECT_EQ(suite.at("encaissements").at(0).at("date").as_string(), "14/06/2025");
}

TEST_F(Documents, RecuDontLaVenteADisparu) {
  stocker("ventes", json::array{vente("v1", "VTE-0001", 10000)});
  // The receipt's venteCode is still that of the stored sale, so the link must be followed through
  // venteId; matching on the code would wrongly find a sale.
  stocker("encaissements", json::array{recu("r1", "REC-0001", "v-partie", 4000, "2025-06-13T10:00:00.000Z")});
  EXPECT_EQ(refus("ventes.recu", {{"encaissementId", "r1"}}), "Vente liée introuvable");
  // And the page says so on that receipt's row before anything is asked.
  EXPECT_FALSE(appeler("ventes.page").at("encaissements").at(0).at("venteExiste").as_bool());
}

}  // namespace
}  // namespace kemora::test
