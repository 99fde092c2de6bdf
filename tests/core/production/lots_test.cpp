// The batches register: stocking checks in order, edits that keep the stored history
// consistent, transfers and closings, deletion refused with its counts, the page's figures.
#include <gtest/gtest.h>

#include "core/production/lots/lots.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Base of the batch tests; AvecFerme brings the farm data, the stored tables and the command
// calls. A test seeds tables with stocker, sends a command through soumettre, appeler or refus,
// then compares the notice and, where it matters, the stored batch. The expected dates rest on a
// current day of 2025-06-14: the 15th counts as future, and a batch stocked on 2025-05-15 has
// spent 30 days in its pond.
class Lots : public AvecFerme {};

// Each case spoils one field of a form that is otherwise valid, so the expected notice can be
// traced to that field alone.
struct CasStockage {
  const char* nom;
  const char* champ;  // field changed in a valid form
  // A json::value rather than a string, because the cases need text, integers and decimals: 10.5
  // and "1e3" must reach the number check in the form they were given.
  json::value valeur;
  const char* notice;
};

class StockageRefuse : public Lots, public ::testing::WithParamInterface<CasStockage> {};

TEST_P(StockageRefuse, PremierControleEnEchec) {
  // Pond b2 was emptied on 2025-06-10 and must stay dry 10 days; b3 is out of service.
  stocker("bassins", json::array{bassin("b1", "Étang A"), bassin("b2", "Étang B", "Actif", 10),
                                 bassin("b3", "Bac C", "Inactif")});
  // The closed batch is what starts the drying period of b2: dateFin 2025-06-10 plus 10 days gives
  // the 20/06/2025 expected in the bassinEnAssec notice.
  stocker("lots", json::array{json::object{{"id", "vieux"}, {"code", "LOT-0001"}, {"nom", "Ancien"},
                                           {"bassinId", "b2"}, {"statut", "Perdu"}, {"dateFin", "2025-06-10"}}});
  const auto& cas = GetParam();
  json::object fiche = stockage("Tilapia saison sèche", "b1");
  // Overwrites a single key. For the pond cases this replaces b1 by b9, b2 or b3, which leaves the
  // names, numbers and dates valid and lets the form reach the pond checks.
  fiche[cas.champ] = cas.valeur;
  json::object r = soumettre("lots.enregistrer", {{"fiche", fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  // The one row left is the seeded closed batch, so the refused form was not stored.
  EXPECT_EQ(tableStockee("lots").size(), 1u);
}

const char* const obligatoires = "Nom, ferme et bassin sont obligatoires.";
const char* const nombres = "Nombre de poissons (entier) et poids moyen (g) positifs obligatoires.";

// The count must be a positive whole number in plain digits: 10.5 and 0 are refused, and so are
// "1e3" and "0x10" although a lenient parser would read them as 1000 and 16. A negative target
// weight gets the same notice as a bad count or weight. The last argument turns nom into the test
// name, so nom must be unique here and limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Controles, StockageRefuse,
    ::testing::Values(
        CasStockage{"nomBlanc", "nom", "   ", obligatoires}, CasStockage{"sansFerme", "fermeId", "", obligatoires},
        CasStockage{"sansBassin", "bassinId", "", obligatoires},
        CasStockage{"nombreDecimal", "nombreInitial", 10.5, nombres},
        CasStockage{"nombreNul", "nombreInitial", 0, nombres},
        CasStockage{"nombreExposant", "nombreInitial", "1e3", nombres},
        CasStockage{"nombreHexa", "nombreInitial", "0x10", nombres},
        CasStockage{"poidsNul", "poidsMoyenInitial", 0, nombres},
        CasStockage{"cibleNegative", "poidsCible", -1, nombres},
        CasStockage{"dateFuture", "dateEmpoissonnement", "2025-06-15", "Date d’empoissonnement invalide."},
        CasStockage{"dateVide", "dateEmpoissonnement", "", "Date d’empoissonnement invalide."},
        CasStockage{"dateMalFormee", "dateEmpoissonnement", "15/05/2025", "Date d’empoissonnement invalide."},
        CasStockage{"bassinInconnu", "bassinId", "b9", "Bassin introuvable."},
        CasStockage{"bassinEnAssec", "bassinId", "b2",
                    "Bassin en assec : prêt le 20/06/2025. Choisissez un autre bassin."},
        CasStockage{"bassinInactif", "bassinId", "b3", "Bassin hors service."}),
    [](const auto& info) { return std::string(info.param.nom); });

// Follows typed input up to the stored batch: the name is trimmed, the text "1200" becomes a
// number and "7,5" is read with a decimal comma as 7.5. The old code is lower case, yet its 7
// still counts, so the new batch gets LOT-0008.
TEST_F(Lots, EmpoissonnementEnregistreLeLotEnCoursEnTete) {
  stocker("lots", json::array{json::object{{"id", "x"}, {"code", "lot-0007"}, {"nom", "Ancien"}, {"statut", "Perdu"},
                                           {"bassinId", "b3"}, {"dateFin", "2025-01-01"}}});
  json::object fiche = stockage("  Tilapia mâles  ", "b1");
  fiche["nombreInitial"] = "1200";
  fiche["poidsMoyenInitial"] = "7,5";
  json::object r = soumettre("lots.enregistrer", {{"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  // The thousands separator is U+202F, a narrow no-break space. An ordinary space in its place
  // would look the same in most editors and fail the comparison.
  EXPECT_EQ(r.at("notice").as_string(), "Lot LOT-0008 empoissonné : 1\u202F200 poissons dans Étang A.");
  // New batches go to the front of the table, hence index 0 although an older row was already
  // stored.
  const json::object l = tableStockee("lots").at(0).as_object();
  EXPECT_EQ(l.at("code").as_string(), "LOT-0008");
  EXPECT_EQ(l.at("nom").as_string(), "Tilapia mâles");
  EXPECT_EQ(l.at("statut").as_string(), "En cours");
  EXPECT_EQ(l.at("dateFin").as_string(), "");
  EXPECT_TRUE(l.at("transferts").as_array().empty());
  EXPECT_EQ(l.at("nombreInitial").to_number<double>(), 1200);
  EXPECT_EQ(l.at("poidsMoyenInitial").to_number<double>(), 7.5);
  EXPECT_EQ(l.at("createdAt"), l.at("updatedAt"));
}

// The next code is one above the highest number found after the LOT- prefix, in either case.
// ECH-0099 has another prefix and is ignored, so 9 and 10 give 11. LOT-12A counts for its leading
// digits, 12, and LOT- without digits adds nothing. Four digits is a minimum width, not a limit:
// 9999 is followed by LOT-10000.
TEST_F(Lots, ProchainCodeLitLeNombreApresLOT) {
  auto code = [](std::string_view texte) {
    boost::system::error_code ec;
    return lots::prochainCodeLot(analyserJson(texte, ec).as_array());
  };
  EXPECT_EQ(code("[]"), "LOT-0001");
  EXPECT_EQ(code(R"([{"code":"LOT-0009"},{"code":"lot-0010"},{"code":"ECH-0099"}])"), "LOT-0011");
  EXPECT_EQ(code(R"([{"code":"LOT-12A"},{"code":"LOT-"}])"), "LOT-0013");
  EXPECT_EQ(code(R"([{"code":"LOT-9999"}])"), "LOT-10000");
}

// A running batch does not reserve its pond. Drying and being out of service block a stocking,
// sharing a pond does not.
TEST_F(Lots, UnBassinEnProductionAccepteUnSecondLot) {
  empoissonner("Premier", "b1");
  json::object r = soumettre("lots.enregistrer", {{"fiche", stockage("Second", "b1")}});
  EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
}

// The form sent for the edit names b3, but the pond changes through lots.transferer, so the batch
// stays in b2 with its one transfer. The name and the stocking date do follow the form; 2025-05-10
// is accepted because it comes before the transfer of 2025-06-01.
TEST_F(Lots, ModificationGardeBassinStatutEtTransferts) {
  const std::string id = empoissonner("Cycle 1", "b1");
  ASSERT_TRUE(soumettre("lots.transferer", {{"id", id}, {"versBassinId", "b2"}, {"date", "2025-06-01"}})
                  .at("ok").as_bool());
  json::object fiche = stockage("Cycle 1 bis", "b3", "2025-05-10");
  json::object r = soumettre("lots.enregistrer", {{"id", id}, {"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Lot modifié.");
  const json::object l = lot(id);
  EXPECT_EQ(l.at("nom").as_string(), "Cycle 1 bis");
  EXPECT_EQ(l.at("bassinId").as_string(), "b2");
  EXPECT_EQ(l.at("transferts").as_array().size(), 1u);
  EXPECT_EQ(l.at("dateEmpoissonnement").as_string(), "2025-05-10");
}

// The initial count may not fall below the fish that already left the batch: 50 dead + 200
// harvested + 100 sold alive = 350. The test sits on that limit, with 349 refused and 350
// accepted.
TEST_F(Lots, ModificationDuNombreInitialFaceAuxSorties) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-15", 1000);
  stocker("sante", json::array{json::object{{"id", "s1"}, {"lotId", id}, {"cible", "Lot"}, {"statut", "Réalisé"},
                                            {"nbMorts", 50}, {"date", "2025-05-20"}}});
  stocker("production", json::array{json::object{{"id", "p1"}, {"lotId", id}, {"nombrePoissons", 200}}});
  // With the nature "Poissons vivants" the quantity is a number of fish, which is why it can be
  // added to deaths and harvests.
  stocker("ventes", json::array{json::object{{"id", "v1"}, {"lotId", id}, {"nature", "Poissons vivants"},
                                             {"quantite", 100}}});
  json::object fiche = stockage("Cycle", "b1", "2025-05-15", 349);
  json::object r = soumettre("lots.enregistrer", {{"id", id}, {"fiche", fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), "Nombre initial inférieur aux poissons déjà morts, récoltés ou vendus.");
  fiche["nombreInitial"] = 350;
  EXPECT_TRUE(soumettre("lots.enregistrer", {{"id", id}, {"fiche", fiche}}).at("ok").as_bool());
}

TEST_F(Lots, ModificationDUnLotDisparu) {
  EXPECT_EQ(refus("lots.enregistrer", {{"id", "absent"}, {"fiche", stockage("X", "b1")}}),
            "Lot introuvable : modification refusée.");
}

// The stocking date cannot move after what the batch has already lived.
struct CasDate {
  const char* nom;
  // Also selects how the record is stored: for "lots" the fields are merged into the batch itself,
  // for another table they become a separate record linked by lotId.
  const char* table;
  json::object fiche;  // record of that table, lotId set by the test
  const char* notice;
};

class DateApresHistorique : public Lots, public ::testing::WithParamInterface<CasDate> {};

// The batch is stocked on 05-01 and the recorded event falls on 05-10. Moving the stocking to
// 05-11 would put the event before the batch existed, so it is refused; 05-10 is the last date
// allowed.
TEST_P(DateApresHistorique, Refusee) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-01");
  const auto& cas = GetParam();
  // Transfers and the closing are fields of the batch, not records of their own. They are copied
  // key by key over the stored batch so that its id, code and other fields survive.
  if (std::string_view(cas.table) == "lots") {
    json::object l = lot(id);
    for (const auto& [k, v] : cas.fiche) l[k] = v;
    stocker("lots", json::array{l});
  } else {
    json::object f = cas.fiche;
    f["lotId"] = id;
    stocker(cas.table, json::array{f});
  }
  json::object r = soumettre("lots.enregistrer", {{"id", id}, {"fiche", stockage("Cycle", "b1", "2025-05-11")}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  // The refusal must leave the stored date alone, and the second edit below starts from that
  // unchanged batch.
  EXPECT_EQ(lot(id).at("dateEmpoissonnement").as_string(), "2025-05-01");
  // The same day as the record is still accepted.
  r = soumettre("lots.enregistrer", {{"id", id}, {"fiche", stockage("Cycle", "b1", "2025-05-10")}});
  EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
}

// A treatment that is merely planned already holds the date back, as the soin case shows. In the
// cloture case the batch is closed, and the final edit of the test still goes through, so closing
// does not forbid editing.
INSTANTIATE_TEST_SUITE_P(
    Historique, DateApresHistorique,
    ::testing::Values(
        CasDate{"echantillonnage", "echantillonnages",
                json::object{{"id", "e1"}, {"date", "2025-05-10"}, {"poidsMoyen", 9}},
                "Date d’empoissonnement postérieure à un échantillonnage du lot (10/05/2025)."},
        CasDate{"soin", "sante", json::object{{"id", "s1"}, {"date", "2025-05-10"}, {"statut", "Planifié"}},
                "Date d’empoissonnement postérieure à un soin du lot (10/05/2025)."},
        CasDate{"transfert", "lots",
                json::object{{"transferts", json::array{json::object{{"id", "t"}, {"date", "2025-05-10"},
                                                                     {"deBassinId", "b2"}, {"versBassinId", "b1"}}}}},
                "Date d’empoissonnement postérieure à un transfert du lot (10/05/2025)."},
        CasDate{"cloture", "lots", json::object{{"statut", "Perdu"}, {"dateFin", "2025-05-10"}},
                "Date d’empoissonnement postérieure à la clôture du lot (10/05/2025)."}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasTransfert {
  const char* nom;
  const char* vers;
  const char* date;
  const char* notice;
};

// Runs each refused move on the same seeded farm, so the cases differ in nothing but destination
// and date.
class TransfertRefuse : public Lots, public ::testing::WithParamInterface<CasTransfert> {};

TEST_P(TransfertRefuse, PremierControleEnEchec) {
  // b4 is active and free, so the date cases can use it as destination without meeting a pond
  // refusal first. b2 needs 30 dry days after the batch closed there on 2025-06-04, hence the
  // 04/07/2025 in its notice.
  stocker("bassins", json::array{bassin("b1", "Étang A"), bassin("b2", "Étang B", "Actif", 30),
                                 bassin("b3", "Bac C", "Inactif"), bassin("b4", "Étang D")});
  const std::string id = empoissonner("Cycle", "b1", "2025-05-01");
  // An earlier move to b4 and back; and an old batch closed in b2 ten days ago.
  json::object l = lot(id);
  // The past transfer ends in b1, the pond the batch is really in, so the seeded history agrees
  // with bassinId.
  l["transferts"] = json::array{
      json::object{{"id", "t1"}, {"date", "2025-05-20"}, {"deBassinId", "b4"}, {"versBassinId", "b1"}}};
  stocker("lots", json::array{l, json::object{{"id", "v"}, {"code", "LOT-0000"}, {"nom", "Vieux"},
                                              {"bassinId", "b2"}, {"statut", "Perdu"}, {"dateFin", "2025-06-04"}}});
  const auto& cas = GetParam();
  json::object r = soumettre("lots.transferer", {{"id", id}, {"versBassinId", cas.vers}, {"date", cas.date}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(lot(id).at("bassinId").as_string(), "b1");
}

// The first four cases share one notice: a missing, identical, inactive or unknown destination are
// not told apart. The dates then lie just outside their limits: 06-15 is one day in the future,
// 04-30 one day before the stocking of 05-01, and 05-19 one day before the transfer of 05-20.
INSTANTIATE_TEST_SUITE_P(
    Controles, TransfertRefuse,
    ::testing::Values(
        CasTransfert{"sansDestination", "", "2025-06-01", "Choisissez un autre bassin actif."},
        CasTransfert{"memeBassin", "b1", "2025-06-01", "Choisissez un autre bassin actif."},
        CasTransfert{"inactif", "b3", "2025-06-01", "Choisissez un autre bassin actif."},
        CasTransfert{"inconnu", "b9", "2025-06-01", "Choisissez un autre bassin actif."},
        CasTransfert{"dateFuture", "b4", "2025-06-15", "Date de transfert invalide."},
        CasTransfert{"avantEmpoissonnement", "b4", "2025-04-30", "Date de transfert invalide."},
        CasTransfert{"dateVide", "b4", "", "Date de transfert invalide."},
        CasTransfert{"avantDernierTransfert", "b4", "2025-05-19",
                     "Date de transfert antérieure au dernier transfert du lot (20/05/2025)."},
        CasTransfert{"destinationEnAssec", "b2", "2025-06-01",
                     "Bassin de destination en assec : prêt le 04/07/2025."}),
    [](const auto& info) { return std::string(info.param.nom); });

// A transfer has two effects, checked in turn: the batch gets its new pond and a transfer entry,
// and the pond it leaves starts drying from the transfer date. With 15 days for b1 and a move on
// 2025-06-10, b1 is ready on 2025-06-25.
TEST_F(Lots, TransfertDeplaceLeLotEtMetLAncienBassinEnAssec) {
  stocker("bassins", json::array{bassin("b1", "Étang A", "Actif", 15), bassin("b2", "Étang B")});
  const std::string id = empoissonner("Cycle", "b1", "2025-05-01");
  json::object r =
      soumettre("lots.transferer", {{"id", id}, {"versBassinId", "b2"}, {"date", "2025-06-10"}, {"motif", "  tri  "}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  // The code is generated at stocking, so the expected notice is built from the stored batch
  // instead of a fixed LOT number.
  const std::string code(lot(id).at("code").as_string());
  EXPECT_EQ(r.at("notice").as_string(), code + " transféré vers Étang B.");
  const json::object l = lot(id);
  EXPECT_EQ(l.at("bassinId").as_string(), "b2");
  const auto& t = l.at("transferts").as_array().at(0).as_object();
  EXPECT_EQ(t.at("deBassinId").as_string(), "b1");
  EXPECT_EQ(t.at("versBassinId").as_string(), "b2");
  EXPECT_EQ(t.at("motif").as_string(), "tri");
  // A new stocking into the pond left is refused until it has dried 15 days.
  EXPECT_EQ(soumettre("lots.enregistrer", {{"fiche", stockage("Suivant", "b1")}}).at("notice").as_string(),
            "Bassin en assec : prêt le 25/06/2025. Choisissez un autre bassin.");
  // The batch sheet lists both ponds.
  json::object f = appeler("lots.fiche", {{"id", id}}).as_object();
  // Two rows come from one transfer: the stocking, shown with the original pond even though
  // bassinId is now b2, then the move itself with its trimmed reason.
  ASSERT_EQ(f.at("bassins").as_array().size(), 2u);
  EXPECT_EQ(f.at("bassins").at(0).at("mouvement").as_string(), "Empoissonnement · Étang A · Ferme de Say");
  EXPECT_EQ(f.at("bassins").at(1).at("mouvement").as_string(), "Étang A · Ferme de Say → Étang B · Ferme de Say");
  EXPECT_EQ(f.at("bassins").at(1).at("motif").as_string(), "tri");
}

// Closing keeps its reason in the observations. Here there were none before, so the text starts
// directly with "Clôture : ". The outcome is stored as given, "Perdu", while the notice writes it
// in lower case.
TEST_F(Lots, ClotureAjouteLeMotifAuxObservations) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-01");
  json::object r =
      soumettre("lots.cloturer", {{"id", id}, {"issue", "Perdu"}, {"date", "2025-06-12"}, {"motif", " inondation "}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  const json::object l = lot(id);
  EXPECT_EQ(r.at("notice").as_string(), std::string(l.at("code").as_string()) +
                                            " clôturé (perdu). Le bassin passe en assec.");
  EXPECT_EQ(l.at("statut").as_string(), "Perdu");
  EXPECT_EQ(l.at("dateFin").as_string(), "2025-06-12");
  EXPECT_EQ(l.at("observations").as_string(), "Clôture : inondation");
  // A closed batch can no longer move.
  EXPECT_EQ(refus("lots.cloturer", {{"id", id}, {"issue", "Perdu"}, {"date", "2025-06-13"}}),
            "Seul un lot en cours peut être clôturé.");
  // Same rule as for the second closing: the batch must still be running. The date and destination
  // would otherwise do, so the refusal comes from the status.
  EXPECT_EQ(refus("lots.transferer", {{"id", id}, {"versBassinId", "b2"}, {"date", "2025-06-13"}}),
            "Seul un lot en cours peut être transféré.");
}

// Existing observations are kept and the closing reason is appended after " · ". The closing date
// must lie between the last transfer and today: 05-31 is refused, 06-01, the day of the transfer,
// is accepted.
TEST_F(Lots, ClotureAvecObservationsEtDates) {
  const std::string id = empoissonner("Cycle", "b1", "2025-05-01");
  json::object l = lot(id);
  l["observations"] = "alevins vigoureux";
  l["transferts"] = json::array{
      json::object{{"id", "t1"}, {"date", "2025-06-01"}, {"deBassinId", "b2"}, {"versBassinId", "b1"}}};
  stocker("lots", json::array{l});
  // The attempts share one batch, and their order matters: refused closings leave it running,
  // whereas the accepted one must come last because a closed batch cannot be closed again.
  auto cloture = [&](const char* date) {
    return soumettre("lots.cloturer", {{"id", id}, {"issue", "Récolté"}, {"date", date}, {"motif", "vente"}});
  };
  EXPECT_EQ(cloture("2025-06-15").at("notice").as_string(), "Date de clôture invalide.");
  EXPECT_EQ(cloture("2025-04-30").at("notice").as_string(), "Date de clôture invalide.");
  EXPECT_EQ(cloture("2025-05-31").at("notice").as_string(),
            "Date de clôture antérieure au dernier transfert du lot (01/06/2025).");
  json::object r = cloture("2025-06-01");
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(lot(id).at("observations").as_string(), "alevins vigoureux · Clôture : vente");
  EXPECT_EQ(lot(id).at("statut").as_string(), "Récolté");
}

// Each case names one table that gets a single record linked to the batch, and the notice must
// show that 1 under the right heading.
struct CasSuppression {
  const char* nom;
  const char* table;
  const char* notice;
};

class SuppressionRefusee : public Lots, public ::testing::WithParamInterface<CasSuppression> {};

TEST_P(SuppressionRefusee, AvecLesComptes) {
  const std::string id = empoissonner("Cycle", "b1");
  const auto& cas = GetParam();
  // The record holds nothing but its id and the link. The link alone blocks the deletion, whatever
  // the status, date or quantity.
  stocker(cas.table, json::array{json::object{{"id", "r1"}, {"lotId", id}}});
  EXPECT_EQ(refus("lots.supprimer", {{"id", id}}), cas.notice);
  // The check made ahead of a deletion must give the same text as the refusal itself, so that the
  // page announces what the command would answer.
  EXPECT_EQ(appeler("lots.controlerSuppression", {{"id", id}}).at("refus").as_string(), cas.notice);
  EXPECT_EQ(tableStockee("lots").size(), 1u);
}

// The notice has two forms. Treatments, samplings, rations, harvests and sales are listed even at
// zero; hatchery spawnings and purchases join the list, both together, when one of them is linked.
INSTANTIATE_TEST_SUITE_P(
    Liens, SuppressionRefusee,
    ::testing::Values(
        CasSuppression{"echantillonnage", "echantillonnages",
                       "Suppression refusée : 0 soin(s), 1 échantillonnage(s), 0 ration(s), 0 récolte(s) et 0 "
                       "vente(s) liés. Clôturez le lot à la place."},
        CasSuppression{"soin", "sante",
                       "Suppression refusée : 1 soin(s), 0 échantillonnage(s), 0 ration(s), 0 récolte(s) et 0 "
                       "vente(s) liés. Clôturez le lot à la place."},
        CasSuppression{"vente", "ventes",
                       "Suppression refusée : 0 soin(s), 0 échantillonnage(s), 0 ration(s), 0 récolte(s) et 1 "
                       "vente(s) liés. Clôturez le lot à la place."},
        CasSuppression{"ponte", "reproduction",
                       "Suppression refusée : 0 soin(s), 0 échantillonnage(s), 0 ration(s), 0 récolte(s), 0 "
                       "vente(s), 1 ponte(s) d’écloserie et 0 achat(s) liés. Clôturez le lot à la place."},
        CasSuppression{"achat", "achats",
                       "Suppression refusée : 0 soin(s), 0 échantillonnage(s), 0 ration(s), 0 récolte(s), 0 "
                       "vente(s), 0 ponte(s) d’écloserie et 1 achat(s) liés. Clôturez le lot à la place."}),
    [](const auto& info) { return std::string(info.param.nom); });

// The counterpart of the refusals above: with no linked record the batch is really removed, and
// the table ends up empty.
TEST_F(Lots, SuppressionSansLien) {
  const std::string id = empoissonner("Cycle", "b1");
  json::object r = appeler("lots.supprimer", {{"id", id}}).as_object();
  EXPECT_EQ(r.at("notice").as_string(), "Lot supprimé.");
  EXPECT_TRUE(tableStockee("lots").empty());
}

TEST_F(Lots, EcritureRefuseeNeChangeRien) {
  const std::string id = empoissonner("Cycle", "b1");
  // The raw text is kept rather than parsed values, so that any rewrite of the table would show,
  // even one touching just a date or the key order.
  const std::string avant = texteStocke("lots");
  support->refuserEcriture(1);
  EXPECT_EQ(refus("lots.transferer", {{"id", id}, {"versBassinId", "b2"}, {"date", "2025-06-01"}}),
            "Erreur : impossible de sauvegarder.");
  // The write failure is armed again before the second command, so the transfer and the new
  // stocking each meet a refused write.
  support->refuserEcriture(1);
  EXPECT_EQ(refus("lots.enregistrer", {{"fiche", stockage("Autre", "b2")}}), "Erreur : impossible de sauvegarder.");
  support->accepterTout();
  EXPECT_EQ(texteStocke("lots"), avant);
}

// Batch A keeps 1000 − 100 = 900 fish, and its sample of 35 g gives 900 × 35 g = 31.5 kg. Batch B
// is closed as lost, so it leaves the running batches, fish and biomass, but its 500 fish still
// count in the 1500 used for overall survival.
TEST_F(Lots, PageEtFicheDuLot) {
  const std::string a = empoissonner("Cycle A", "b1", "2025-05-15", 1000, 5);
  const std::string b = empoissonner("Cycle B", "b2", "2025-05-15", 500, 10);
  stocker("sante", json::array{json::object{{"id", "s1"}, {"lotId", a}, {"cible", "Lot"}, {"statut", "Réalisé"},
                                            {"nbMorts", 100}, {"date", "2025-06-01"}, {"motif", "stress"},
                                            {"delaiAttenteJours", 20}}});
  stocker("echantillonnages", json::array{json::object{{"id", "e1"}, {"lotId", a}, {"date", "2025-06-14"},
                                                       {"poidsMoyen", 35}}});
  // The closing goes through the command after both batches exist. The 500 fish of B are not
  // recorded as deaths, which is why the page still reports 100.
  ASSERT_TRUE(soumettre("lots.cloturer", {{"id", b}, {"issue", "Perdu"}, {"date", "2025-06-13"}}).at("ok").as_bool());

  json::object v = appeler("lots.page").as_object();
  const auto& cartes = v.at("cartes").as_array();
  EXPECT_EQ(cartes.at(0).at("valeur").as_string(), "1");
  EXPECT_EQ(cartes.at(0).at("legende").as_string(), "2 lot(s) au total");
  EXPECT_EQ(cartes.at(1).at("valeur").as_string(), "900");
  EXPECT_EQ(cartes.at(2).at("valeur").as_string(), "31,5 kg");
  EXPECT_EQ(cartes.at(3).at("valeur").as_string(), "93,3 %");  // (1500 − 100) ÷ 1500
  EXPECT_EQ(cartes.at(3).at("legende").as_string(), "100 mort(s) enregistrée(s)");

  const auto& lignes = v.at("lignes").as_array();
  ASSERT_EQ(lignes.size(), 2u);
  const json::object& fermee = lignes.at(0).as_object();  // newest first
  // A closed batch shows no fish and no biomass, and its density is left blank, while its mean
  // weight remains the 10 g it was stocked at.
  EXPECT_EQ(fermee.at("effectif").as_string(), "0");
  EXPECT_EQ(fermee.at("biomasse").as_string(), "0 kg");
  EXPECT_EQ(fermee.at("poidsMoyen").as_string(), "10 g");
  EXPECT_EQ(fermee.at("densite").as_string(), "");
  const json::object& enCours = lignes.at(1).as_object();
  EXPECT_EQ(enCours.at("survie").as_string(), "90 %");
  EXPECT_EQ(enCours.at("biomasse").as_string(), "31,5 kg");
  EXPECT_EQ(enCours.at("densite").as_string(), "0,21 kg/m³");  // 31.5 ÷ 150 m³
  // The waiting period runs from the treatment: 2025-06-01 plus 20 days gives 21/06/2025, still
  // ahead of the current day.
  EXPECT_EQ(enCours.at("delaiAttente").as_string(), "délai d’attente → 21/06/2025");

  json::object f = appeler("lots.fiche", {{"id", a}}).as_object();
  EXPECT_EQ(f.at("ligne").as_string(), "Tilapia du Nil · Grossissement · Achat · 30 jour(s) en bassin");
  // Daily growth is the gain since stocking over the days elapsed: (35 − 5) g ÷ 30 days = 1 g a
  // day. The forecast below uses it: (350 − 35) ÷ 1 = 315 days.
  EXPECT_EQ(f.at("cartes").at(2).at("valeur").as_string(), "1 g/j");
  EXPECT_EQ(f.at("perspective").as_string(),
            "Poids visé (350 g) estimé dans environ 315 jour(s), au rythme actuel.");
  EXPECT_EQ(f.at("mortalitesTitre").as_string(), "Mortalités (100)");
  EXPECT_EQ(f.at("mortalites").at(0).at("cause").as_string(), "stress");
  // For a closed batch the growth forecast gives way to the outcome and its date.
  EXPECT_EQ(appeler("lots.fiche", {{"id", b}}).at("perspective").as_string(), "Lot perdu le 13/06/2025.");
}

}  // namespace
}  // namespace kemora::test
