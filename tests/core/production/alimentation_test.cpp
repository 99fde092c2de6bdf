// The feeding page through its commands: a ration takes its feed out of the stock in the same
// commit as its movement, the checks in their order, the date bound of the UTC-dated pages, the
// weight bands, the autonomy of a feed, refused and damaged writes.
#include <gtest/gtest.h>

#include "core/production/figures/alimentation.hpp"
#include "core/store/dates.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Drives the feeding page through its commands on a farm with one batch and one feed, then checks
// both the answer and the stored tables. A ration touches three tables together, so the refusal
// tests take their raw text before and after and require it unchanged. The figures behind the
// page, meaning the rate by weight, the advised ration and the days of feed left, are tested
// directly as functions. The last tests check that the page shows the same figures from stored
// records.
constexpr const char* refusRation = "Ration refusée : lot, aliment ou quantité invalide (stock insuffisant ?)";
constexpr const char* dateInvalide = "Date de distribution invalide";

class Alimentation : public AvecFerme {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the batch is stocked in b1, which is not created
    // here.
    AvecFerme::SetUp();
    lotId = empoissonner("Cycle", "b1", "2025-05-15", 1000, 4);
    alimentId = creer("stocks", json::object{{"produit", "Granulé 2 mm"}, {"categorie", "Aliment"}, {"quantite", 25},
                                             {"unite", "kg"}, {"emplacement", "Magasin à aliments"},
                                             {"seuilAlerte", 0}, {"observations", ""}});
  }
  // An empty stock or lot selects the fixture's own feed or batch, so this helper cannot send an
  // empty id. The spaces around the observations are there to show that they are trimmed when
  // stored.
  json::object ration(json::value quantite, std::string_view date = "2025-06-14", std::string_view stock = "",
                      std::string_view lot = "") {
    return json::object{{"lotId", lot.empty() ? lotId : lot}, {"stockId", stock.empty() ? alimentId : stock},
                        {"quantite", quantite}, {"date", date}, {"observations", " 2 repas "}};
  }
  json::object distribuer(const json::object& fiche) { return soumettre("alimentation.enregistrer", {{"fiche", fiche}}); }
  // A missing article gives -1, which no test expects, so a lost record cannot pass for an empty
  // stock.
  double stock() {
    for (const auto& v : tableStockee("stocks"))
      if (v.at("id").as_string() == alimentId) return v.at("quantite").to_number<double>();
    return -1;
  }
  // The raw text of the three tables a ration writes. Comparing text rather than parsed records
  // catches any changed byte and also works when one of the tables is damaged.
  std::string tout() {
    return texteStocke("stocks") + "\n" + texteStocke("mouvements") + "\n" + texteStocke("distributions");
  }
  std::string lotId, alimentId;
};

TEST_F(Alimentation, UneRationSortDuStockDansLeMemeCommit) {
  // The quantity is sent as text with a decimal comma, as typed in a form: 25 - 7.5 leaves 17.5.
  const json::object r = distribuer(ration("7,5"));
  EXPECT_EQ(r.at("notice"), "Ration ALI-0001 distribuée · sortie de stock enregistrée");
  EXPECT_EQ(stock(), 17.5);
  const json::object d = tableStockee("distributions")[0].as_object();
  // Creating the feed already wrote a movement for its initial stock, so finding the ration's
  // output at index 0 also shows that the newest movement is stored first.
  const json::object m = tableStockee("mouvements")[0].as_object();
  EXPECT_EQ(d.at("movementId"), m.at("id"));
  EXPECT_EQ(d.at("createdAt"), m.at("createdAt"));
  EXPECT_EQ(d.at("stockCode"), "STK-0001");
  EXPECT_EQ(d.at("aliment"), "Granulé 2 mm");
  EXPECT_EQ(d.at("unite"), "kg");
  EXPECT_EQ(d.at("observations"), "2 repas");
  EXPECT_EQ(m.at("type"), "Sortie");
  EXPECT_EQ(m.at("motif"), "Ration LOT-0001 · Cycle");
  EXPECT_EQ(m.at("avant").to_number<double>(), 25);
  EXPECT_EQ(m.at("apres").to_number<double>(), 17.5);
}

// The bound includes the whole stock: 25 out of 25 is accepted and leaves exactly 0, after which
// even 0.01 is refused without touching the tables.
TEST_F(Alimentation, UneRationEgaleAuStockLaisseZeroEtLaSuivanteEstRefusee) {
  EXPECT_EQ(distribuer(ration(25)).at("ok"), true);
  EXPECT_EQ(stock(), 0);
  const std::string avant = tout();
  const json::object r = distribuer(ration(0.01));
  EXPECT_EQ(r.at("notice"), refusRation);
  EXPECT_EQ(tout(), avant);
}

// The quantity is a JSON value so that a case can send text as well as numbers; champ is the field
// the refusal must point to.
struct CasRation {
  const char* nom;
  json::value quantite;
  const char* date;
  const char* stock;  // "" : the feed
  const char* lot;    // "" : the batch in progress
  const char* notice;
  const char* champ;
};

class ControleRation : public Alimentation, public ::testing::WithParamInterface<CasRation> {
 protected:
  void SetUp() override {
    Alimentation::SetUp();
    // A supply that is not a feed, a feed whose stock is not a number, a closed batch.
    json::array stocks = tableStockee("stocks");
    // Appended to the tables as read, since stocker writes a whole table: storing the new records
    // alone would drop the feed and batch the other cases rely on.
    stocks.push_back(json::object{{"id", "sel"}, {"code", "STK-0002"}, {"produit", "Sel"}, {"categorie", "Autre"},
                                  {"quantite", 40}, {"unite", "kg"}});
    stocks.push_back(json::object{{"id", "abime"}, {"code", "STK-0003"}, {"produit", "Farine"},
                                  {"categorie", "Aliment"}, {"quantite", "beaucoup"}, {"unite", "kg"}});
    stocker("stocks", stocks);
    json::array lots = tableStockee("lots");
    // This batch was stocked in January, before the dates used in the cases, so only its status
    // can cause the refusal.
    lots.push_back(json::object{{"id", "ferme"}, {"code", "LOT-0009"}, {"nom", "Fini"}, {"statut", "Récolté"},
                                {"dateEmpoissonnement", "2025-01-01"}, {"bassinId", "b2"}});
    stocker("lots", lots);
  }
};

TEST_P(ControleRation, RefuseeSansRienChanger) {
  const auto& c = GetParam();
  const std::string avant = tout();
  const json::object r = distribuer(ration(c.quantite, c.date, c.stock, c.lot));
  EXPECT_EQ(r.at("ok"), false);
  EXPECT_EQ(r.at("notice"), c.notice);
  // Batch, feed and quantity refusals share one notice; the field is what tells which check
  // stopped the ration.
  EXPECT_EQ(r.at("champ"), c.champ);
  EXPECT_EQ(tout(), avant);
}

// The cases sit right on the bounds: 25.01 against a stock of 25, 2025-05-14 against a stocking on
// the 15th, and the 15th of June when today is the 14th.
INSTANTIATE_TEST_SUITE_P(
    Cas, ControleRation,
    ::testing::Values(
        CasRation{"sansAliment", 1, "2025-06-14", "inconnu", "", refusRation, "stockId"},
        CasRation{"pasUnAliment", 1, "2025-06-14", "sel", "", refusRation, "stockId"},
        CasRation{"lotInconnu", 1, "2025-06-14", "", "inconnu", refusRation, "lotId"},
        CasRation{"lotClos", 1, "2025-06-14", "", "ferme", refusRation, "lotId"},
        CasRation{"quantiteNulle", 0, "2025-06-14", "", "", refusRation, "quantite"},
        CasRation{"quantiteNegative", -2, "2025-06-14", "", "", refusRation, "quantite"},
        CasRation{"quantiteTexte", "un peu", "2025-06-14", "", "", refusRation, "quantite"},
        CasRation{"auDelaDuStock", 25.01, "2025-06-14", "", "", refusRation, "quantite"},
        // A stock that is not a number is refused like a short stock, never turned into null.
        CasRation{"stockPasUnNombre", 1, "2025-06-14", "abime", "", refusRation, "quantite"},
        CasRation{"demain", 1, "2025-06-15", "", "", dateInvalide, "date"},
        CasRation{"avantEmpoissonnement", 1, "2025-05-14", "", "", dateInvalide, "date"},
        CasRation{"sansDate", 1, "", "", "", dateInvalide, "date"},
        // The quantity is checked before the date.
        CasRation{"quantiteAvantDate", 30, "2025-06-15", "", "", refusRation, "quantite"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Between local midnight and UTC midnight (Niger, UTC+1), the local today is the UTC tomorrow:
// a ration dated the local today is accepted, the day after is not.
TEST_F(Alimentation, LaDateLocaleDuJourPasseEntreLesDeuxMinuits) {
  // 23:30 UTC is 00:30 on the 15th in Niger.
  horloge.regler(*lireInstantIso("2025-06-14T23:30:00.000Z"));
  // Guards the premise: if the UTC day were already the 15th, accepting that date would prove
  // nothing about local time.
  ASSERT_EQ(dateDuJourUtc(horloge), "2025-06-14");
  EXPECT_EQ(distribuer(ration(1, "2025-06-15")).at("ok"), true);
  EXPECT_EQ(distribuer(ration(1, "2025-06-16")).at("notice"), dateInvalide);
  // West of Greenwich the UTC date runs ahead: it is accepted too.
  horloge.regler(*lireInstantIso("2025-06-16T02:00:00.000Z"));
  // The offset is in minutes: five hours behind UTC, it is still 21:00 on the 15th locally while
  // the UTC date is the 16th.
  horloge.reglerDecalage(-300);
  EXPECT_EQ(distribuer(ration(1, "2025-06-16")).at("ok"), true);
}

class RationRefusee : public Alimentation, public ::testing::WithParamInterface<int> {};

// Write 1 is the ration, 2 the article, 3 the movement.
TEST_P(RationRefusee, ChaqueEcritureRefuseeLaisseToutCommeAvant) {
  const std::string avant = tout();
  // The parameter picks which write fails, so each run breaks the commit at a different point,
  // including after earlier writes have gone through.
  support->refuserEcriture(GetParam());
  EXPECT_EQ(refus("alimentation.enregistrer", {{"fiche", ration(5)}}), "Enregistrement impossible : aucune ration validée");
  support->accepterTout();
  EXPECT_EQ(tout(), avant);
  // The page is asked as well, so a ration left in memory after the failed commit would show up
  // here.
  EXPECT_EQ(appeler("alimentation.page").at("totalRegistre"), 0);
}

INSTANTIATE_TEST_SUITE_P(Ecritures, RationRefusee, ::testing::Values(1, 2, 3));

class RationSurTableIllisible : public Alimentation, public ::testing::WithParamInterface<const char*> {};

TEST_P(RationSurTableIllisible, JamaisEcriteParDessus) {
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle(GetParam())), "[{\"id\":\"x\", illisible"}}));
  const std::string avant = tout();
  // The notice must name the damaged table, and the unchanged text shows that the unreadable
  // content was not replaced by a new table.
  EXPECT_EQ(refus("alimentation.enregistrer", {{"fiche", ration(5)}}), noticeRegistreIllisible(cle(GetParam())));
  EXPECT_EQ(tout(), avant);
}

INSTANTIATE_TEST_SUITE_P(Tables, RationSurTableIllisible, ::testing::Values("stocks", "mouvements", "distributions"));

TEST_F(Alimentation, LesRationsNeSeModifientNiNeSeSupprimentPas) {
  // The id is copied into a string in this same statement, before the temporary answer it points
  // into is destroyed.
  const std::string id = distribuer(ration(1)).at("id").as_string().c_str();
  // Sending an id makes this an edit, which is refused whatever the new content.
  EXPECT_EQ(refus("alimentation.enregistrer", {{"id", id}, {"fiche", ration(2)}}), "Une ration distribuée ne se modifie pas.");
  EXPECT_FALSE(refus("alimentation.supprimer", {{"id", id}}).empty());
  EXPECT_EQ(tableStockee("distributions").size(), 1u);
}

// ---- weight bands, advised ration, autonomy ----
struct CasTaux {
  double poids, taux;
};

class Bandes : public ::testing::TestWithParam<CasTaux> {};

TEST_P(Bandes, TauxParPoidsMoyen) { EXPECT_EQ(tauxDeRationnement(GetParam().poids), GetParam().taux); }

// Each band includes its lower bound: 0.99 g still gives 15 %, 1 g gives 10 %, and 5, 20, 150 and
// 300 g each open a new band. Above 300 g the rate stays at 2 %.
INSTANTIATE_TEST_SUITE_P(Poids, Bandes,
                         ::testing::Values(CasTaux{0, 15}, CasTaux{0.99, 15}, CasTaux{1, 10}, CasTaux{4, 10},
                                           CasTaux{5, 6}, CasTaux{19.9, 6}, CasTaux{20, 4}, CasTaux{50, 3},
                                           CasTaux{149, 3}, CasTaux{150, 2.5}, CasTaux{299.9, 2.5}, CasTaux{300, 2},
                                           CasTaux{2000, 2}));

TEST(RationConseillee, BiomasseFoisTaux) {
  EtatLot e;
  e.effectif = 1000;
  e.poidsMoyen = 4;
  // 1000 fish of 4 g make 4 kg; the 4 g band gives 10 %, hence 0.4 kg a day.
  e.biomasse = 4;
  EXPECT_DOUBLE_EQ(rationConseillee(e), 0.4);
  e.effectif = 0;
  e.biomasse = 0;
  EXPECT_EQ(rationConseillee(e), 0);
}

struct CasAutonomie {
  const char* nom;
  double quantite;
  std::vector<std::pair<const char*, double>> rations;  // date, quantity of this feed
  std::optional<long long> jours;
};

class Autonomie : public ::testing::TestWithParam<CasAutonomie> {};

TEST_P(Autonomie, TrenteJoursCalendairesJusquAAujourdhui) {
  const auto& c = GetParam();
  std::vector<json::object> stockees;
  for (const auto& [date, q] : c.rations)
    stockees.push_back(json::object{{"stockId", "a1"}, {"date", date}, {"quantite", q}});
  // A large ration of another feed, dated today, is added to every case: if it were counted, the
  // daily use would jump and the days left would fall.
  stockees.push_back(json::object{{"stockId", "autre"}, {"date", "2025-06-14"}, {"quantite", 500}});
  // The pointers are taken only once stockees is complete, because a later push_back could move
  // its records and leave them dangling.
  Fiches rations;
  for (const auto& r : stockees) rations.push_back(&r);
  const json::object article{{"id", "a1"}, {"quantite", c.quantite}};
  EXPECT_EQ(autonomieAliment(article, rations, "2025-06-14"), c.jours);
}

std::vector<std::pair<const char*, double>> dixParJour() {
  // The cases keep bare pointers into these strings and are read after this function has returned,
  // so the strings must be static. They are filled once, before any pointer is taken.
  static std::vector<std::string> dates;
  if (dates.empty())
    for (int i = 0; i < 30; ++i) dates.push_back(ajouterJours("2025-06-14", -i));
  std::vector<std::pair<const char*, double>> r;
  for (const auto& d : dates) r.emplace_back(d.c_str(), 10);
  return r;
}

// The days left are the stock divided by a thirtieth of the window's total: 60 kg over 30 days is
// 2 a day, so 100 kg last 50 days. No use in the window gives no value, whereas an empty stock
// with some use gives 0. In the last case 0.6 / 0.1 falls just under 6 in floating point, and a
// bare truncation would give 5.
INSTANTIATE_TEST_SUITE_P(
    Cas, Autonomie,
    ::testing::Values(
        // 10 kg a day over the 30 days ending today, 60 kg left: 6 days.
        CasAutonomie{"dixParJour", 60, dixParJour(), 6},
        CasAutonomie{"soixanteSurTrenteJours", 100, {{"2025-06-01", 30}, {"2025-05-16", 30}}, 50},
        // today − 30 is outside the 30 days; today − 29 is inside.
        CasAutonomie{"horsFenetre", 100, {{"2025-05-15", 30}}, std::nullopt},
        CasAutonomie{"bordDeFenetre", 100, {{"2025-05-16", 30}}, 100},
        CasAutonomie{"jamaisUtilise", 100, {}, std::nullopt},
        CasAutonomie{"stockVide", 0, {{"2025-06-10", 3}}, 0},
        CasAutonomie{"quotientEntier", 0.6, {{"2025-06-10", 3}}, 6}),
    [](const auto& info) { return std::string(info.param.nom); });

// "Distribué (30 j)" (card and batch column) counts the 30 days of the autonomy beside it:
// today − 29 … today on the local calendar, also in the hour when UTC is still the day before.
TEST_F(Alimentation, DistribueSurTrenteJoursCommeLAutonomie) {
  json::array rations;
  for (const auto& [date, kg] : {std::pair{"2025-05-15", 10}, {"2025-05-16", 20}, {"2025-06-14", 40}})
    rations.push_back(json::object{{"id", std::string("r") + date}, {"code", "ALI-0001"}, {"lotId", lotId},
                                   {"stockId", alimentId}, {"quantite", kg}, {"unite", "kg"}, {"date", date}});
  // Written straight to the table, these rations take nothing out of the stock, which stays at 25
  // kg. At the first instant 60 kg over 30 days is 2 a day and 25 / 2 = 12.5 gives 12 days; at the
  // second the 20 kg of 16/05 drop out, and 25 / (40 / 30) = 18.75 gives 18. Both are rounded
  // down.
  stocker("distributions", rations);
  const struct {
    const char* instant;
    const char *kg, *rations, *lot, *autonomie;
  } cas[] = {{"2025-06-14T10:00:00Z", "60 kg", "2 ration(s)", "60 kg", "12 jour(s)"},    // 16/05 … 14/06
             {"2025-06-14T23:30:00Z", "40 kg", "1 ration(s)", "40 kg", "18 jour(s)"}};  // 17/05 … 15/06 local
  for (const auto& c : cas) {
    horloge.regler(*lireInstantIso(c.instant));
    const json::object v = appeler("alimentation.page").as_object();
    EXPECT_EQ(v.at("cartes").at(1).at("valeur"), c.kg) << c.instant;
    EXPECT_EQ(v.at("cartes").at(1).at("legende"), c.rations) << c.instant;
    EXPECT_EQ(v.at("conseils").at(0).at("trente"), c.lot) << c.instant;
    EXPECT_EQ(v.at("aliments").at(0).at("autonomie"), c.autonomie) << c.instant;
  }
}

TEST_F(Alimentation, LaPageMontreAlimentsConseilsEtRations) {
  // This ration goes through the command, so the stock does fall, 25 - 6 = 19 kg, and the days
  // left below start from 19: 19 / 0.2 = 95.
  distribuer(ration(6));
  const json::object v = appeler("alimentation.page").as_object();
  const json::array& cartes = v.at("cartes").as_array();
  EXPECT_EQ(cartes[0].at("valeur"), "1");
  EXPECT_EQ(cartes[1].at("valeur"), "6 kg");
  EXPECT_EQ(cartes[1].at("legende"), "1 ration(s)");
  EXPECT_EQ(cartes[2].at("valeur"), "0,4 kg/j");
  EXPECT_EQ(cartes[3].at("valeur"), "2");  // the initial stock and the ration's output
  const json::object& aliment = v.at("aliments").at(0).as_object();
  EXPECT_EQ(aliment.at("quantite"), "19 kg");
  EXPECT_EQ(aliment.at("autonomie"), "95 jour(s)");  // 6 kg over 30 days: 0.2 kg a day
  const json::object& conseil = v.at("conseils").at(0).as_object();
  EXPECT_EQ(conseil.at("taux"), "10 %");
  EXPECT_EQ(conseil.at("ration"), "0,4 kg / jour");
  EXPECT_EQ(conseil.at("recent"), "6 kg");
  EXPECT_EQ(v.at("lignes").at(0).at("lot"), "Cycle");
  EXPECT_EQ(v.at("lignes").at(0).at("aliment"), "STK-0001 · Granulé 2 mm");
  EXPECT_EQ(v.at("conseils").at(0).at("conseil"),
            "Ration conseillée : 0,4 kg / jour (10 % de 4 kg de biomasse, poids moyen 4 g).");
}

}  // namespace
}  // namespace kemora::test
