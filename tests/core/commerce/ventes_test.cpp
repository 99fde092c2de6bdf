// Sales: the tax breakdown, live fish out of a batch, a product out of the stock with its
// movement in the same commit, the refusals in their order, customers, tax settings.
#include <gtest/gtest.h>

#include "core/commerce/ventes/encaissements.hpp"
#include "core/commerce/ventes/fiscalite.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Exercises the sale, customer, tax and payment commands against a test store, and the tax
// arithmetic directly through calculerFiscalite. Ventes prepares a batch of 100 fish and an
// article of 10 kg; its tests send a command, then compare the notice and the stored tables.
// Encaissements adds one recorded sale of 10 000 FCFA to be paid. Tables are read back through
// lire(), which turns a table never written, or a text that is not an array, into an empty array.
// New records go to the front, so index 0 is the latest.
json::array lire(const std::string& texte) {
  boost::system::error_code ec;
  json::value v = analyserJson(texte.empty() ? "[]" : texte, ec);
  return v.is_array() ? v.get_array() : json::array{};
}

// Quantity and price as typed; HT and every tax rounded on the exact decimal value.
struct CasFiscal {
  const char* nom;
  // Kept as text because parsing is part of the case: a decimal comma and a space between
  // thousands must both be accepted.
  const char *quantite, *prix;
  // Identifiers of the ticked taxes. Their order does not matter, and an identifier absent from
  // the settings is ignored.
  std::vector<std::string> cochees;
  double ht, ttc;
  // Expected amounts in the order of the settings, not of the ticks: ticking loc then tva still
  // gives 713 then 38.
  std::vector<double> taxes;
};

// Needs no farm or store, since the calculation depends only on its arguments.
class Fiscalite : public ::testing::TestWithParam<CasFiscal> {};

TEST_P(Fiscalite, ArrondiAuFrancDemiVersLeHautSurLaValeurExacte) {
  const auto& c = GetParam();
  ventes::ParametresFiscaux p;
  p.taxes = {{"tva", "TVA", 19}, {"loc", "Taxe locale", 1}, {"com", "Taxe communale", 0.35}};
  // Parsed to Decimal and not to double: 0.47 has no exact binary form, and an error in the last
  // place is enough to push 1 010.5 under the half.
  const std::optional<Decimal> q = decimalDeTexte(c.quantite), prix = decimalDeTexte(c.prix);
  ASSERT_TRUE(q && prix);
  const std::optional<json::object> f = ventes::calculerFiscalite(produit(*q, *prix), p, c.cochees);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->at("ht").to_number<double>(), c.ht);
  // The total adds amounts already rounded. With 3 750 taxed at 19 % and 1 %, 712.5 gives 713 and
  // 37.5 gives 38, hence 4 501; rounding the two taxes together would give 4 500.
  EXPECT_EQ(f->at("ttc").to_number<double>(), c.ttc);
  ASSERT_EQ(f->at("taxes").as_array().size(), c.taxes.size());
  for (std::size_t i = 0; i < c.taxes.size(); ++i)
    EXPECT_EQ(f->at("taxes").at(i).at("montant").to_number<double>(), c.taxes[i]);
  // The settings built above name no country, so this is the default value.
  EXPECT_EQ(f->at("pays").as_string(), "Niger");
}

// The cases sit on each side of a half franc. 0.4699 × 2 150 = 1 010.285 goes down to 1 010, while
// 0.47 × 2 150.01 = 1 010.5047 goes up to 1 011; 2.5 × 1 001 = 2 502.5 is an exact half and gives
// 2 503. For a tax, 0.35 % of 10 999 is 38.4965 and gives 38, and 19 % of 1 050 is 199.5 and gives
// 200.
INSTANTIATE_TEST_SUITE_P(
    Cas, Fiscalite,
    ::testing::Values(CasFiscal{"uneTaxe", "3", "1250", {"tva"}, 3750, 4463, {713}},
                      CasFiscal{"deuxTaxes", "3", "1250", {"loc", "tva"}, 3750, 4501, {713, 38}},
                      // 0,47 × 2 150 is exactly 1 010,5: HT 1 011, TVA 192,09 → 192.
                      CasFiscal{"demiFrancExact", "0,47", "2 150", {"tva"}, 1011, 1203, {192}},
                      CasFiscal{"justeSousLeDemi", "0,4699", "2150", {}, 1010, 1010, {}},
                      CasFiscal{"justeAuDessusDuDemi", "0,47", "2150,01", {}, 1011, 1011, {}},
                      CasFiscal{"demiFranc", "2,5", "1001", {}, 2503, 2503, {}},
                      // 0,35 % of 11 000 is exactly 38,5.
                      CasFiscal{"taxeDemiFrancExact", "1", "11000", {"com"}, 11000, 11039, {39}},
                      CasFiscal{"taxeSousLeDemi", "1", "10999", {"com"}, 10999, 11037, {38}},
                      CasFiscal{"taxeDemiFrancTva", "1", "1050", {"tva"}, 1050, 1250, {200}},
                      CasFiscal{"aucuneTaxe", "3750", "1", {}, 3750, 3750, {}},
                      CasFiscal{"taxeInconnue", "1000", "1", {"autre"}, 1000, 1000, {}}),
    [](const auto& info) { return std::string(info.param.nom); });

// The bound is 2^53 - 1, up to which a double holds every whole number exactly. It also covers the
// total with taxes: the same amount is accepted untaxed and refused at 19 %, with no breakdown
// returned rather than an inexact one.
TEST(FiscaliteLimite, auDelaDuPlusGrandEntierSurRienNestCalcule) {
  ventes::ParametresFiscaux p;
  p.taxes = {{"tva", "TVA", 19}};
  EXPECT_TRUE(ventes::calculerFiscalite(*decimalDeTexte("9007199254740991"), p, {}));
  EXPECT_FALSE(ventes::calculerFiscalite(*decimalDeTexte("9007199254740992"), p, {}));
  const std::vector<std::string> tva{"tva"};
  EXPECT_FALSE(ventes::calculerFiscalite(*decimalDeTexte("9007199254740991"), p, tva));
}

// The members are public because the lambdas of the refusal cases, which are not part of the
// class, call vivants() and produit() on the fixture.
class Ventes : public AvecFerme {
 public:
  void SetUp() override {
    AvecFerme::SetUp();
    // Comes after the base SetUp, which prepares the store this call writes to. The returned id is
    // kept because the sale forms need it.
    lotId = empoissonner("Tilapia A", "b1", "2025-05-15", 100, 5);
    stocker("stocks", json::array{json::object{{"id", "s1"}, {"code", "STK-0001"}, {"produit", "Poisson fumé"},
                                               {"categorie", "Production"}, {"quantite", 10}, {"unite", "kg"},
                                               {"emplacement", "Magasin principal"}, {"seuilAlerte", 0}}});
  }
  // The blanks around the client are deliberate: the stored sale must have them trimmed. No date
  // is given, so the sale takes the day of the test clock. The number is a json::value so that a
  // case can pass 1.5 as easily as 100.
  json::object vivants(json::value nombre, json::value prix = 1250) {
    return json::object{{"nature", "Poissons vivants"}, {"client", " Awa Traoré "}, {"lotId", lotId},
                        {"quantite", nombre},            {"prixUnitaire", prix},       {"paiement", "Espèces"}};
  }
  // Inside the fixture this name hides the free function produit() that multiplies two decimals in
  // the tax test. The defaults give a price of 1 001 and the article s1, of which 10 kg are in
  // stock.
  json::object produit(json::value quantite, json::value prix = 1001, std::string_view stockId = "s1") {
    return json::object{{"nature", "Produit"}, {"client", "Hôtel du fleuve"}, {"stockId", stockId},
                        {"quantite", quantite}, {"prixUnitaire", prix},     {"paiement", "À crédit"}};
  }
  std::string lotId;
};

TEST_F(Ventes, ToutLEffectifPuisUnPoissonDeTrop) {
  json::object r = soumettre("ventes.enregistrer", {{"fiche", vivants(101)}});
  EXPECT_EQ(r.at("notice").as_string(), "Vente refusée : 100 poisson(s) disponible(s) dans LOT-0001");
  // Empty text, not an empty array: the refused sale has not written the table at all.
  EXPECT_EQ(texteStocke("ventes"), "");

  r = soumettre("ventes.enregistrer", {{"fiche", vivants(100)}});
  EXPECT_EQ(r.at("notice").as_string(), "Vente VTE-0001 enregistrée · 100 poisson(s) sorti(s) du lot LOT-0001");
  const json::object v = lire(texteStocke("ventes"))[0].as_object();
  EXPECT_EQ(v.at("client").as_string(), "Awa Traoré");
  // The product name is made from the batch's species; the form did not send one.
  EXPECT_EQ(v.at("produit").as_string(), "Poissons vivants · Tilapia");
  EXPECT_EQ(v.at("unite").as_string(), "poisson(s)");
  EXPECT_EQ(v.at("stockId").as_string(), "");
  EXPECT_EQ(v.at("total").to_number<double>(), 125000);
  EXPECT_EQ(v.at("date").as_string(), "2025-06-14");
  // A sale without tax still stores a breakdown with an empty list, which sets it apart from a
  // sale recorded before taxes existed.
  EXPECT_TRUE(v.at("fiscal").at("taxes").as_array().empty());
  // Selling the last fish does not close the batch, so the next attempt is refused for its number
  // of fish and not for the batch's status.
  EXPECT_EQ(lot(lotId).at("statut").as_string(), "En cours");
  EXPECT_EQ(texteStocke("mouvements"), "");  // live fish move no stock

  r = soumettre("ventes.enregistrer", {{"fiche", vivants(1)}});
  EXPECT_EQ(r.at("notice").as_string(), "Vente refusée : 0 poisson(s) disponible(s) dans LOT-0001");
}

struct CasRefus {
  const char* nom;
  // A function rather than a ready form, because the cases are built before any fixture exists and
  // the lotId is known only after SetUp. The lambdas capture nothing, which is what lets them
  // convert to this pointer type.
  json::object (*fiche)(Ventes&);
  const char* notice;
};

class RefusVente : public Ventes, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(RefusVente, RienNEstEcrit) {
  const auto& c = GetParam();
  // The stock table already has content, so it is compared with its earlier text; sales and
  // movements must remain unwritten.
  const std::string stocks = texteStocke("stocks");
  const json::object r = soumettre("ventes.enregistrer", {{"fiche", c.fiche(*this)}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), c.notice);
  EXPECT_EQ(texteStocke("ventes"), "");
  EXPECT_EQ(texteStocke("stocks"), stocks);
  EXPECT_EQ(texteStocke("mouvements"), "");
}

const char* const clientPrix = "Vente refusée : client ou prix invalide";
// One notice covers several faults of a product sale: too large a quantity, a zero quantity and an
// unknown article all give it.
const char* const produitInvalide = "Vente refusée : client, quantité, prix ou stock invalide";

// An unreadable price gets the client-or-price notice even on a product sale, although the product
// notice names the price too: that check comes before the one on the stock. For live fish, 1.5 is
// refused with the count available, since fish are sold whole. For a product, decimals are allowed
// and 10.5 fails only because 10 kg are in stock.
INSTANTIATE_TEST_SUITE_P(
    Ordre, RefusVente,
    ::testing::Values(
        CasRefus{"clientVide", [](Ventes& t) { auto f = t.vivants(1); f["client"] = "  "; return f; }, clientPrix},
        CasRefus{"prixNegatif", [](Ventes& t) { return t.vivants(1, -1); }, clientPrix},
        CasRefus{"prixIllisible", [](Ventes& t) { return t.produit(1, "abc"); }, clientPrix},
        CasRefus{"lotAbsent", [](Ventes& t) { auto f = t.vivants(1); f["lotId"] = "x"; return f; },
                 "Vente refusée : choisissez un lot en cours"},
        CasRefus{"nombreDecimal", [](Ventes& t) { return t.vivants(1.5); },
                 "Vente refusée : 100 poisson(s) disponible(s) dans LOT-0001"},
        CasRefus{"plusQueLeStock", [](Ventes& t) { return t.produit(10.5); }, produitInvalide},
        CasRefus{"quantiteNulle", [](Ventes& t) { return t.produit(0); }, produitInvalide},
        CasRefus{"articleAbsent", [](Ventes& t) { return t.produit(1, 100, "x"); }, produitInvalide}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Ventes, DelaiDAttenteSanitaire) {
  // Five days from 10 June end on the 15th and the test clock stands on the 14th, so the batch is
  // still held back.
  stocker("sante", json::array{json::object{{"id", "h1"}, {"code", "SAN-0001"}, {"lotId", lotId}, {"cible", "Lot"},
                                            {"statut", "Réalisé"}, {"date", "2025-06-10"}, {"delaiAttenteJours", 5}}});
  const json::object r = soumettre("ventes.enregistrer", {{"fiche", vivants(1)}});
  EXPECT_EQ(r.at("notice").as_string(), "Vente refusée : délai d'attente sanitaire du lot LOT-0001 jusqu'au 15/06/2025");
  const json::value choix = appeler("ventes.choix");
  EXPECT_TRUE(choix.at("options").at("lotId").at(0).at("desactive").as_bool());
  // The only batch is blocked, so the dialog opens with none selected instead of proposing one
  // that would be refused.
  EXPECT_EQ(choix.at("nouveau").at("lotId").as_string(), "");
}

// A period ending on 14/06 still runs while it is the 14th on either calendar: Niamey is
// UTC+1, so from 23:00 to 24:00 UTC the local date is already the 15th.
TEST_F(Ventes, DelaiDAttenteSurLesDeuxCalendriers) {
  // Four days from 10 June end on the 14th, the last blocked day.
  stocker("sante", json::array{json::object{{"id", "h1"}, {"code", "SAN-0001"}, {"lotId", lotId}, {"cible", "Lot"},
                                            {"statut", "Réalisé"}, {"date", "2025-06-10"}, {"delaiAttenteJours", 4}}});
  const struct {
    const char* instant;
    bool enCours;
  } cas[] = {{"2025-06-14T22:59:00Z", true},   // 23:59 local, the 14th on both calendars
             {"2025-06-14T23:00:00Z", true},   // 00:00 local the 15th, still the 14th in UTC
             {"2025-06-14T23:59:59Z", true},
             {"2025-06-15T00:00:00Z", false},  // the 15th on both calendars
             {"2025-06-15T09:00:00Z", false}};
  for (const auto& c : cas) {
    horloge.regler(*lireInstantIso(c.instant));
    const json::value choix = appeler("ventes.choix");
    const json::value& option = choix.at("options").at("lotId").at(0);
    EXPECT_EQ(option.at("desactive").as_bool(), c.enCours) << c.instant;
    // The label carries the end date only while the period runs; its apostrophe is the typographic
    // one, unlike the straight one in the notice below.
    EXPECT_EQ(option.at("libelle").as_string().ends_with(" — délai d’attente jusqu’au 14/06/2025"), c.enCours)
        << c.instant;
    EXPECT_EQ(choix.at("nouveau").at("lotId").as_string(), c.enCours ? "" : lotId) << c.instant;
    // The dialog and the command must agree at each instant. Each accepted round sells a fish, so
    // the code changes between rounds and only its prefix is compared.
    const json::object r = soumettre("ventes.enregistrer", {{"fiche", vivants(1)}});
    if (c.enCours)
      EXPECT_EQ(r.at("notice").as_string(), "Vente refusée : délai d'attente sanitaire du lot LOT-0001 jusqu'au 14/06/2025")
          << c.instant;
    else
      EXPECT_TRUE(r.at("notice").as_string().starts_with("Vente VTE-")) << c.instant;
  }
}

TEST_F(Ventes, UnProduitSortDuStockDansLeMemeCommit) {
  stocker("fiscalite", json::object{{"taxes", json::array{json::object{{"id", "tva"}, {"nom", "TVA"}, {"taux", 19}}}}});
  // Takes the whole stock: 10 × 1 001 = 10 010 before tax, and 19 % of it, 1 901.9, is rounded to
  // 1 902.
  json::object fiche = produit(10);
  fiche["taxes"] = json::array{"tva"};
  const json::object r = soumettre("ventes.enregistrer", {{"fiche", fiche}});
  EXPECT_EQ(r.at("notice").as_string(), "Vente VTE-0001 enregistrée");
  const json::object v = lire(texteStocke("ventes"))[0].as_object();
  EXPECT_EQ(v.at("fiscal").at("ht").to_number<double>(), 10010);
  EXPECT_EQ(v.at("total").to_number<double>(), 10010 + 1902);
  // A product sale has no lotId key at all, whereas a live fish sale keeps an empty stockId.
  EXPECT_FALSE(v.contains("lotId"));
  EXPECT_EQ(lire(texteStocke("stocks"))[0].at("quantite").to_number<double>(), 0);
  // The movement records the quantity before and after, so its figures must agree with the stock
  // left by the sale: 10, then 0.
  const json::object m = lire(texteStocke("mouvements"))[0].as_object();
  EXPECT_EQ(m.at("type").as_string(), "Sortie");
  EXPECT_EQ(m.at("quantite").to_number<double>(), 10);
  EXPECT_EQ(m.at("avant").to_number<double>(), 10);
  EXPECT_EQ(m.at("apres").to_number<double>(), 0);
  EXPECT_EQ(m.at("motif").as_string(), "Vente VTE-0001 · Hôtel du fleuve");
  EXPECT_EQ(m.at("createdAt"), v.at("createdAt"));
}

// The dialog's totals and the stored breakdown are one computation, on the texts typed or on
// numbers; a sale stored before keeps its amounts.
TEST_F(Ventes, TotauxDuDialogueEtVenteStockeeConcordent) {
  stocker("fiscalite", json::object{{"taxes", json::array{json::object{{"id", "tva"}, {"nom", "TVA"}, {"taux", 19}}}}});
  // The same sale entered three ways: comma and no-break space, point, and plain numbers. Each
  // gives 1 010.5, so 1 011 before tax, 192 of tax and 1 203 in all.
  const std::pair<json::value, json::value> saisies[] = {{"0,47", "2\u00A0150"}, {"0.47", "2150"}, {0.47, 2150}};
  for (const auto& [quantite, prix] : saisies) {
    const json::value t =
        appeler("ventes.totaux", {{"quantite", quantite}, {"prixUnitaire", prix}, {"taxes", json::array{"tva"}}});
    EXPECT_EQ(t.at("ht").as_string(), "1\u202F011 FCFA") << quantite;
    EXPECT_EQ(t.at("ttc").as_string(), "1\u202F203 FCFA") << quantite;
  }
  // Same quantity and price, but stored with 1 010 and 1 202. Recomputing it would give 1 011 and
  // 1 203, so any rewriting of old amounts would show.
  stocker("ventes", json::array{json::object{{"id", "ancienne"}, {"code", "VTE-0001"}, {"date", "2025-06-01"},
                                             {"client", "Awa"}, {"quantite", 0.47}, {"prixUnitaire", 2150},
                                             {"total", 1202}, {"createdAt", "2025-06-01T09:00:00.000Z"},
                                             {"fiscal", json::object{{"ht", 1010}, {"ttc", 1202}}}}});
  json::object fiche = produit("0,47", "2 150");
  fiche["taxes"] = json::array{"tva"};
  EXPECT_EQ(soumettre("ventes.enregistrer", {{"fiche", fiche}}).at("notice").as_string(), "Vente VTE-0002 enregistrée");
  const json::array ventes = lire(texteStocke("ventes"));
  // The new sale is placed before the old one, which has moved to index 1.
  const json::object& v = ventes[0].as_object();
  EXPECT_EQ(v.at("fiscal").at("ht").to_number<double>(), 1011);
  EXPECT_EQ(v.at("fiscal").at("taxes").at(0).at("montant").to_number<double>(), 192);
  EXPECT_EQ(v.at("total").to_number<double>(), 1203);
  EXPECT_EQ(ventes[1].at("total").to_number<double>(), 1202);
  EXPECT_EQ(ventes[1].at("fiscal").at("ht").to_number<double>(), 1010);
}

TEST_F(Ventes, UneEcritureRefuseeNeLaisseRien) {
  // A product sale changes three tables: sales, stock and movements. Refusing the first, second
  // and third write in turn shows that no stopping point leaves part of the sale behind.
  for (int rang = 1; rang <= 3; ++rang) {
    const std::string stocks = texteStocke("stocks");
    support->refuserEcriture(rang);
    EXPECT_EQ(refus("ventes.enregistrer", {{"fiche", produit(4)}}), "Enregistrement impossible : aucune vente validée")
        << rang;
    // Lifts the refusal so that it does not carry over into the next round.
    support->accepterTout();
    EXPECT_EQ(texteStocke("stocks"), stocks);
    EXPECT_EQ(texteStocke("ventes"), "");
    EXPECT_EQ(texteStocke("mouvements"), "");
  }
}

TEST_F(Ventes, CodesApresLeDernierTiret) {
  // The part after the dash in VTE-12A is not a number, so that code is passed over; the next one
  // follows 0009 and becomes 0010.
  stocker("ventes", json::array{json::object{{"id", "a"}, {"code", "VTE-12A"}, {"client", "x"}},
                                json::object{{"id", "b"}, {"code", "VTE-0009"}, {"client", "y"}}});
  soumettre("ventes.enregistrer", {{"fiche", vivants(2)}});
  EXPECT_EQ(lire(texteStocke("ventes"))[0].at("code").as_string(), "VTE-0010");
  EXPECT_EQ(refus("ventes.supprimer", {{"id", "a"}}), "Une vente validée ne se supprime pas.");
}

TEST_F(Ventes, ClientsUniquesSansTenirCompteDeLaCasse) {
  // The name is trimmed before it is stored. The duplicate below differs only by case, including
  // Ô, so lowering ASCII letters alone would let it through.
  const json::object r = soumettre("clients.enregistrer", {{"fiche", json::object{{"nom", "  Hôtel du Fleuve "}}}});
  EXPECT_EQ(r.at("notice").as_string(), "Client CLI-0001 enregistré");
  EXPECT_EQ(soumettre("clients.enregistrer", {{"fiche", json::object{{"nom", "HÔTEL DU FLEUVE"}}}}).at("notice").as_string(),
            "Ce nom de client existe déjà");
  EXPECT_EQ(soumettre("clients.enregistrer", {{"fiche", json::object{{"nom", " "}}}}).at("notice").as_string(),
            "Nom du client obligatoire");
  // This sale and the next write the client's name with different capitals, and neither matches
  // the stored name exactly. Both must still be counted for that one customer.
  soumettre("ventes.enregistrer", {{"fiche", produit(1)}});
  json::object autre = produit(1);
  autre["client"] = "hôtel du fleuve";
  soumettre("ventes.enregistrer", {{"fiche", autre}});
  const json::value clients = appeler("clients.page");
  EXPECT_EQ(clients.at("lignes").at(0).at("nom").as_string(), "Hôtel du Fleuve");
  EXPECT_EQ(clients.at("lignes").at(0).at("ventes").to_number<double>(), 2);
  // A customer saved without a telephone shows a dash rather than an empty cell.
  EXPECT_EQ(clients.at("lignes").at(0).at("telephone").as_string(), "—");
}

TEST_F(Ventes, ParametresFiscaux) {
  // A restored or damaged setting must not stop the reading: a country that is not a text gives
  // way to Niger, and a tax with a rate of 120 or without a name is dropped, which leaves one of
  // three.
  stocker("fiscalite", json::object{{"pays", 12},
                                    {"taxes", json::array{json::object{{"id", "a"}, {"nom", "TVA"}, {"taux", 19}},
                                                          json::object{{"id", "b"}, {"nom", "Trop"}, {"taux", 120}},
                                                          json::object{{"id", "c"}, {"taux", 5}}}},
                                    {"autre", "gardé"}});
  json::value lu = appeler("fiscalite.lire");
  EXPECT_EQ(lu.at("fiscalite").at("pays").as_string(), "Niger");
  EXPECT_EQ(lu.at("fiscalite").at("taxes").as_array().size(), 1u);
  EXPECT_EQ(appeler("fiscalite.ajouterTaxe", {{"nom", "  "}, {"taux", "5"}}).at("notice").as_string(), "Nom ou taux invalide");
  // 100.5 is above the highest rate accepted, and blanks do not make a name; both give the same
  // notice.
  EXPECT_EQ(appeler("fiscalite.ajouterTaxe", {{"nom", "Taxe"}, {"taux", "100,5"}}).at("notice").as_string(),
            "Nom ou taux invalide");
  json::value r = appeler("fiscalite.ajouterTaxe", {{"nom", " Taxe locale "}, {"taux", "1,5"}});
  EXPECT_EQ(r.at("notice").as_string(), "Paramètres fiscaux enregistrés");
  // Index 1 and not 3, since the two unusable taxes were dropped before this one was added.
  EXPECT_EQ(r.at("fiscalite").at("taxes").at(1).at("nom").as_string(), "Taxe locale");
  EXPECT_EQ(r.at("fiscalite").at("taxes").at(1).at("taux").to_number<double>(), 1.5);
  r = appeler("fiscalite.retirerTaxe", {{"id", "a"}});
  EXPECT_EQ(r.at("fiscalite").at("taxes").as_array().size(), 1u);
  // Only the country and the tax number are sent. The key "autre", which the settings do not use
  // here, must survive the rewriting.
  appeler("fiscalite.enregistrer", {{"pays", "Mali"}, {"identifiantFiscal", " NIF 123 "}});
  boost::system::error_code ec;
  const json::object stocke = analyserJson(texteStocke("fiscalite"), ec).as_object();
  EXPECT_EQ(stocke.at("pays").as_string(), "Mali");
  EXPECT_EQ(stocke.at("identifiantFiscal").as_string(), "NIF 123");
  EXPECT_EQ(stocke.at("autre").as_string(), "gardé");
  support->refuserEcriture(1);
  EXPECT_EQ(refus("fiscalite.enregistrer", {{"pays", "Togo"}}), "Échec de sauvegarde des paramètres fiscaux");
  support->accepterTout();
  // Togo was refused by the medium, so it must not linger in memory either: reading still gives
  // Mali.
  EXPECT_EQ(appeler("fiscalite.lire").at("fiscalite").at("pays").as_string(), "Mali");
}

// A tax applies by default only once the user says so: a tax stored without the flag, or with
// anything but true, stays off; the sale dialog opens with the default taxes ticked.
TEST_F(Ventes, TaxesAppliqueesParDefaut) {
  stocker("fiscalite", json::object{{"taxes", json::array{json::object{{"id", "a"}, {"nom", "TVA"}, {"taux", 19}},
                                                          json::object{{"id", "b"}, {"nom", "Local"}, {"taux", 1}, {"parDefaut", "oui"}},
                                                          json::object{{"id", "c"}, {"nom", "Port"}, {"taux", 2}, {"parDefaut", true}}}}});
  struct Cas {
    const char* id;
    json::value parDefaut;
    std::vector<std::string> cochees;  // the dialog's ticked taxes afterwards
  };
  // The cases build on one another and must run in this order: c alone, then a and c, then a
  // alone. The last sends the text "oui" for b, which does not count as true, so the ticks do not
  // change.
  const Cas cas[] = {
      {"", nullptr, {"c"}},  // as stored
      {"a", true, {"a", "c"}},
      {"c", false, {"a"}},
      {"b", "oui", {"a"}},
  };
  for (const Cas& c : cas) {
    // An empty id marks the first case, which looks at the settings as stored without sending a
    // command.
    if (*c.id) {
      const json::value r = appeler("fiscalite.parDefaut", {{"id", c.id}, {"parDefaut", c.parDefaut}});
      EXPECT_EQ(r.at("notice").as_string(), "Paramètres fiscaux enregistrés");
    }
    std::vector<std::string> cochees;
    const json::value choix = appeler("ventes.choix");
    for (const auto& id : choix.at("nouveau").at("taxes").as_array()) cochees.emplace_back(id.as_string());
    EXPECT_EQ(cochees, c.cochees) << c.id;
  }
  const json::array taxes = appeler("fiscalite.lire").at("fiscalite").at("taxes").as_array();
  // The settings read back hold true booleans for each tax, even for b, which was stored with a
  // text.
  EXPECT_TRUE(taxes.at(0).at("parDefaut").as_bool());
  EXPECT_FALSE(taxes.at(1).at("parDefaut").as_bool());
  EXPECT_EQ(refus("fiscalite.parDefaut", {{"id", "absente"}, {"parDefaut", true}}),
            "Taxe introuvable : elle a peut-être été retirée.");
  // A tax added afterwards starts off.
  EXPECT_FALSE(appeler("fiscalite.ajouterTaxe", {{"nom", "Autre"}, {"taux", "3"}}).at("fiscalite").at("taxes").at(3).at("parDefaut").as_bool());
}

TEST_F(Ventes, PageAvecEncaissementsEtCartes) {
  soumettre("ventes.enregistrer", {{"fiche", vivants(8, 1250)}});  // 10 000
  const std::string venteId(lire(texteStocke("ventes"))[0].at("id").as_string());
  // The second receipt has neither code nor date and a fractional amount, and must be left out
  // everywhere: the remainder is 10 000 - 4 000 = 6 000, not 5 998.5, and the page lists one
  // receipt.
  stocker("encaissements", json::array{json::object{{"id", "e1"}, {"code", "REC-0001"}, {"venteId", venteId},
                                                    {"venteCode", "VTE-0001"}, {"financeId", "f1"}, {"montant", 4000},
                                                    {"date", "2025-06-14"}, {"mode", "Espèces"}},
                                       json::object{{"id", "e2"}, {"venteId", venteId}, {"financeId", "f2"},
                                                    {"montant", 1.5}}});
  const json::value vue = appeler("ventes.page");
  const json::value& l = vue.at("lignes").at(0);
  EXPECT_EQ(l.at("etat").as_string(), "Partiellement payée");
  EXPECT_EQ(l.at("reste").as_string(), "Reste : 6\u202f000 FCFA");
  EXPECT_TRUE(l.at("encaissable").as_bool());
  EXPECT_EQ(l.at("lot").as_string(), "Lot LOT-0001 · Tilapia A");
  EXPECT_EQ(vue.at("encaissements").as_array().size(), 1u);
  EXPECT_EQ(vue.at("cartes").at(2).at("valeur").as_string(), "8");
}

}  // namespace
}  // namespace kemora::test

namespace kemora::test {
namespace {

class Encaissements : public Ventes {
 protected:
  void SetUp() override {
    Ventes::SetUp();
    // The sale goes through the real command rather than stocker(), so its id is generated and has
    // to be read back from the table.
    soumettre("ventes.enregistrer", {{"fiche", vivants(8, 1250)}});  // 10 000 FCFA
    venteId = std::string(lire(texteStocke("ventes"))[0].at("id").as_string());
  }
  // The amount is a json::value so that both a typed text and a number can be sent; the default
  // date is the day of the sale.
  json::object payer(json::value montant, std::string_view date = "2025-06-14") {
    return soumettre("ventes.encaisser", {{"venteId", venteId}, {"montant", montant}, {"date", date}, {"mode", "Mobile Money"}});
  }
  std::string venteId;
};

TEST_F(Encaissements, DeuxVersementsJusquAuSolde) {
  EXPECT_EQ(payer("4000").at("notice").as_string(), "REC-0001 confirmé · 4\u202f000 FCFA");
  EXPECT_EQ(appeler("ventes.page").at("lignes").at(0).at("etat").as_string(), "Partiellement payée");
  // One franc above the remaining 6 000. Neither this refusal nor the next uses up a code: the
  // second accepted payment is still REC-0002.
  EXPECT_EQ(payer(6001).at("notice").as_string(), "Montant refusé : vérifiez le solde restant");
  // The month must have two digits. The amount is acceptable here, so the date is the only fault.
  EXPECT_EQ(payer(6000, "2025-6-14").at("notice").as_string(), "Date de paiement invalide");
  EXPECT_EQ(payer(6000).at("notice").as_string(), "REC-0002 confirmé · 6\u202f000 FCFA");
  const json::value vue = appeler("ventes.page");
  EXPECT_EQ(vue.at("lignes").at(0).at("etat").as_string(), "Soldée");
  EXPECT_FALSE(vue.at("lignes").at(0).at("encaissable").as_bool());
  // Once the balance is zero, even one franc is refused.
  EXPECT_EQ(payer(1).at("notice").as_string(), "Montant refusé : vérifiez le solde restant");

  const json::array recus = lire(texteStocke("encaissements")), livre = lire(texteStocke("finances"));
  ASSERT_EQ(recus.size(), 2u);
  ASSERT_EQ(livre.size(), 2u);
  // Both tables keep the latest first, so equal indexes belong to the same payment. The receipt
  // points to its income through financeId.
  EXPECT_EQ(recus[0].at("financeId"), livre[0].at("id"));
  EXPECT_EQ(livre[0].at("origine").as_string(), "Encaissement REC-0002");
  EXPECT_EQ(livre[0].at("code").as_string(), "FIN-0002");
  EXPECT_EQ(livre[0].at("categorie").as_string(), "Vente de poissons");
  EXPECT_EQ(livre[0].at("libelle").as_string(), "Encaissement REC-0002 · VTE-0001 · Awa Traoré");
  // The income is protected on the finances page.
  EXPECT_EQ(refus("finances.supprimer", {{"id", livre[0].at("id")}}), "Écriture liée à un autre module : suppression interdite");
}

TEST_F(Encaissements, UneEcritureRefuseeNeLaisseNiRecuNiRecette) {
  // A payment writes a receipt and an income; refusing either one must leave both tables
  // unwritten.
  for (int rang = 1; rang <= 2; ++rang) {
    support->refuserEcriture(rang);
    EXPECT_FALSE(refus("ventes.encaisser", {{"venteId", venteId}, {"montant", 100}, {"date", "2025-06-14"}, {"mode", "Espèces"}})
                     .empty());
    support->accepterTout();
    EXPECT_EQ(texteStocke("encaissements"), "");
    EXPECT_EQ(texteStocke("finances"), "");
  }
}

TEST_F(Encaissements, UnJournalTrouveEstRejoueUneFois) {
  // The two halves of the journal are tied together: the payment's financeId is the operation's
  // id, and the operation's origin names the receipt.
  const json::object paiement{{"id", "p1"}, {"code", "REC-0001"}, {"venteId", venteId}, {"montant", 4000}, {"financeId", "f1"}};
  const json::object operation{{"id", "f1"}, {"code", "FIN-0001"}, {"type", "Recette"}, {"montant", 4000},
                               {"origine", "Encaissement REC-0001"}};
  // The receipt is already stored and the income is missing, as after a stop between the two. The
  // replay must add only what is missing, so one receipt remains and not two.
  stocker("encaissements", json::array{paiement});
  stocker("journalEncaissement", json::object{{"paiement", paiement}, {"operation", operation}});
  EXPECT_EQ(ventes::reprendreJournalEncaissement(*store), std::nullopt);
  EXPECT_EQ(lire(texteStocke("encaissements")).size(), 1u);
  EXPECT_EQ(lire(texteStocke("finances")).size(), 1u);
  EXPECT_EQ(texteStocke("journalEncaissement"), "");
  // With the journal emptied, a second replay finds nothing to do and must not add the income
  // again.
  EXPECT_EQ(ventes::reprendreJournalEncaissement(*store), std::nullopt);
  EXPECT_EQ(lire(texteStocke("finances")).size(), 1u);

  // The operation's id is no longer the payment's financeId, so the two cannot be completed as a
  // pair. The replay reports it, and new payments are refused while the journal is there.
  stocker("journalEncaissement", json::object{{"paiement", paiement}, {"operation", json::object{{"id", "autre"}}}});
  EXPECT_EQ(ventes::reprendreJournalEncaissement(*store), "Journal d'encaissement invalide : intervention requise");
  EXPECT_EQ(refus("ventes.encaisser", {{"venteId", venteId}, {"montant", 100}, {"date", "2025-06-14"}, {"mode", "Espèces"}}),
            "Reprise en attente : redémarrez avant un autre paiement");
}

// A payment is dated on a day that has come (local or UTC) and not before its sale (14/06).
TEST_F(Encaissements, DateDuPaiementNiFutureNiAvantLaVente) {
  const char* const futur = "La date du paiement ne peut pas être dans le futur.";
  const char* const avant = "La date du paiement ne peut pas précéder celle de la vente (14/06/2025).";
  // At 23:30 UTC on the 14th it is already the 15th in Niamey, so the 15th is accepted and the
  // 16th refused; at 10:00 the 15th is still in the future on both calendars.
  const struct {
    const char *instant, *date, *notice;  // notice nullptr: accepted
  } cas[] = {{"2025-06-14T10:00:00Z", "2026-03-01", futur},   {"2025-06-14T10:00:00Z", "2025-06-15", futur},
             {"2025-06-14T10:00:00Z", "2025-06-13", avant},   {"2025-06-14T10:00:00Z", "2025-06-14", nullptr},
             {"2025-06-14T23:30:00Z", "2025-06-16", futur},   {"2025-06-14T23:30:00Z", "2025-06-15", nullptr}};
  std::size_t recus = 0;
  for (const auto& c : cas) {
    horloge.regler(*lireInstantIso(c.instant));
    const json::object r = payer(1000, c.date);
    if (c.notice) {
      EXPECT_EQ(r.at("notice").as_string(), c.notice) << c.instant << " " << c.date;
      // The answer names the field at fault as well as giving the notice.
      EXPECT_EQ(r.at("champ").as_string(), "date");
    } else {
      ++recus;
      EXPECT_TRUE(r.at("notice").as_string().ends_with("confirmé · 1\u202F000 FCFA")) << r.at("notice");
    }
    // Receipts and incomes must rise together, and only on an accepted payment; a refused one
    // leaves both counts as they were.
    EXPECT_EQ(lire(texteStocke("encaissements")).size(), recus) << c.date;
    EXPECT_EQ(lire(texteStocke("finances")).size(), recus) << c.date;
  }
}

// A payment interrupted after its receipt: whichever page reads the receipts or the ledger
// first sees the completed payment, not the ledger without its income.
TEST_F(Encaissements, LeJournalEstRejoueAvantChaqueLecture) {
  const json::object paiement{{"id", "p1"}, {"code", "REC-0001"}, {"venteId", venteId}, {"venteCode", "VTE-0001"},
                              {"montant", 4000}, {"financeId", "f1"}, {"date", "2025-06-14"}, {"mode", "Espèces"}};
  const json::object operation{{"id", "f1"}, {"code", "FIN-0001"}, {"type", "Recette"}, {"montant", 4000},
                               {"dateOperation", "2025-06-14"}, {"libelle", "Encaissement REC-0001"},
                               {"origine", "Encaissement REC-0001"}};
  // The last two commands have no check of their own on the answer; for them the state of the
  // tables after the call is what counts.
  const std::pair<const char*, std::function<void(const json::value&)>> lectures[] = {
      {"finances.page", [](const json::value& v) { EXPECT_EQ(v.at("cartes").at(0).at("valeur"), "4\u202F000 FCFA"); }},
      {"ventes.page", [](const json::value& v) { EXPECT_EQ(v.at("lignes").at(0).at("reste"), "Reste : 6\u202F000 FCFA"); }},
      {"ventes.recus", [](const json::value& v) { EXPECT_EQ(v.at("encaissements").as_array().size(), 1u); }},
      {"dashboard.page", [](const json::value&) {}},
      {"rapports.page", [](const json::value&) {}}};
  for (const auto& [commande, verifier] : lectures) {
    // The interrupted state is rebuilt for each command. Otherwise the first one would complete
    // the payment and the others would find nothing to replay.
    stocker("encaissements", json::array{paiement});
    stocker("finances", json::array{});
    stocker("journalEncaissement", json::object{{"paiement", paiement}, {"operation", operation}});
    // The answer itself must already include the payment: an income of 4 000 on the finances page,
    // and 10 000 - 4 000 = 6 000 left to pay on the sales page. Replaying after the answer was
    // built would fail here.
    verifier(appeler(commande));
    EXPECT_EQ(texteStocke("journalEncaissement"), "") << commande;
    EXPECT_EQ(lire(texteStocke("finances")).size(), 1u) << commande;
    EXPECT_EQ(lire(texteStocke("encaissements")).size(), 1u) << commande;
  }
}

}  // namespace
}  // namespace kemora::test
