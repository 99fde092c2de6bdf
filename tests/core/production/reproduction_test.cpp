// The hatchery: a spawn's checks in order (the male checked here too), hatching, the fry put
// into a new batch in one commit with the spawn, deletion, and the page's figures.
#include <gtest/gtest.h>

#include "core/production/reproduction/reproduction.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Drives the spawn commands through the fixture and compares the notices they return with the
// stored tables. Builders make brood fish and spawn forms that pass the checks, and each test
// changes what it wants refused. A spawn is recorded, then hatched, then put into a batch, and
// each step needs the state left by the one before. The expected dates and delays rest on a test
// day of 2025-06-14, so 2025-06-15 counts as the future. The page test stores its own rows
// instead, to work out the figures by hand.
json::object geniteur(std::string_view id, std::string_view sexe, std::string_view espece = "Clarias",
                      std::string_view statut = "Actif") {
  // The code and the identifier are given different prefixes, so a test can tell which one a text
  // quotes: the batch's remarks end in ID-fe, not GEN-fe.
  return json::object{{"id", id},         {"code", "GEN-" + std::string(id)}, {"identifiant", "ID-" + std::string(id)},
                      {"espece", espece}, {"souche", "Souche locale"},       {"sexe", sexe},
                      {"fermeId", "f1"},  {"statut", statut}};
}

// An empty male means that none was recorded, which is accepted. The default date lies four days
// before the test day, which leaves room for later hatching and batch dates.
json::object ponte(std::string_view femelle = "fe", std::string_view male = "", json::value oeufs = 10000,
                   std::string_view date = "2025-06-10") {
  return json::object{{"femelleId", femelle}, {"maleId", male},        {"methode", "Ponte naturelle en bassin"},
                      {"datePonte", date},    {"poidsOeufs", 120},     {"nbOeufs", oeufs}};
}

// Fixture whose helpers send the three steps with valid defaults, so a test names just the value
// it is about.
class Reproduction : public AvecFerme {
 protected:
  void SetUp() override {
    AvecFerme::SetUp();
    // Two pairs can spawn: fe with ma (Clarias) and f2 with mt (Tilapia). The retired male mr and
    // the dead female fx share the Clarias species with fe and ma, so their status is what gets
    // them refused.
    stocker("geniteurs", json::array{geniteur("fe", "Femelle"), geniteur("f2", "Femelle", "Tilapia"),
                                     geniteur("ma", "Mâle"), geniteur("mt", "Mâle", "Tilapia"),
                                     geniteur("mr", "Mâle", "Clarias", "Réformé"), geniteur("fx", "Femelle", "Clarias", "Mort")});
  }
  json::object pondre(json::object fiche = ponte()) {
    return soumettre("reproduction.enregistrer", {{"fiche", std::move(fiche)}});
  }
  // Index 0 is the newest spawn, since new rows go to the front of the table. Take the id before
  // recording another spawn, or index 0 will point to that one.
  std::string idPonte(std::size_t i = 0) { return std::string(tableStockee("reproduction").at(i).at("id").as_string()); }
  // The default date is the day after the default spawn. The outcome matters to the count: 0
  // larvae is accepted for a failure and refused for a success.
  json::object eclore(std::string_view id, json::value larves, std::string_view issue = "Éclosion réussie",
                      std::string_view date = "2025-06-11") {
    return soumettre("reproduction.eclosion",
                     {{"id", id}, {"dateEclosion", date}, {"issue", issue}, {"nbLarves", std::move(larves)}});
  }
  // The name is sent empty so that the command has to make one up. The date falls between the
  // default hatching on the 11th and the test day, the 14th.
  json::object enLot(std::string_view id, json::value alevins, std::string_view bassin = "b1") {
    return soumettre("reproduction.mettreEnLot", {{"id", id},             {"nom", ""},       {"date", "2025-06-13"},
                                                  {"nbAlevins", alevins}, {"poidsMoyen", 1}, {"stade", "Alevinage"},
                                                  {"bassinId", bassin}});
  }
};

// One refused form: champ is both the field overwritten in a valid form and the field the answer
// must point at. nom becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct CasPonte {
  const char* nom;
  const char* champ;
  json::value valeur;
  const char* notice;
};

class PonteRefusee : public Reproduction, public ::testing::WithParamInterface<CasPonte> {};

TEST_P(PonteRefusee, PremierControleEnEchec) {
  const auto& cas = GetParam();
  // Starts from an accepted pair, so the one overwritten field is the reason for the refusal.
  json::object fiche = ponte("fe", "ma");
  fiche[cas.champ] = cas.valeur;
  json::object r = pondre(fiche);
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(r.at("champ").as_string(), cas.champ);
  // No spawn was stored before the call, so an empty text shows that the refused form wrote
  // nothing.
  EXPECT_EQ(texteStocke("reproduction"), "");
}

const char* const femelleActive = "Choisissez une femelle géniteur active.";
const char* const memeEspece = "Le mâle doit être de la même espèce que la femelle.";
const char* const oeufs = "Nombre d’œufs (entier) et poids positifs.";

// Rows sharing a notice still differ in the field reported: decimal eggs point at nbOeufs, a
// negative weight at poidsOeufs. With ma as the female, the same fish stands on both sides, and
// the female's check answers first. An active female given as the male gets the same-species
// notice, not the active-male one. An empty date gets the future-date notice.
INSTANTIATE_TEST_SUITE_P(
    Controles, PonteRefusee,
    ::testing::Values(CasPonte{"sansFemelle", "femelleId", "", femelleActive},
                      CasPonte{"femelleInconnue", "femelleId", "zz", femelleActive},
                      CasPonte{"femelleMorte", "femelleId", "fx", femelleActive},
                      CasPonte{"unMaleCommeFemelle", "femelleId", "ma", femelleActive},
                      CasPonte{"maleInconnu", "maleId", "zz", "Choisissez un mâle géniteur actif."},
                      CasPonte{"maleReforme", "maleId", "mr", "Choisissez un mâle géniteur actif."},
                      CasPonte{"maleDAutreEspece", "maleId", "mt", memeEspece},
                      CasPonte{"femelleCommeMale", "maleId", "fe", memeEspece},
                      CasPonte{"dateFuture", "datePonte", "2025-06-15", "La date de ponte ne peut pas être dans le futur."},
                      CasPonte{"dateVide", "datePonte", "", "La date de ponte ne peut pas être dans le futur."},
                      CasPonte{"oeufsDecimaux", "nbOeufs", 10.5, oeufs}, CasPonte{"oeufsNegatifs", "nbOeufs", -1, oeufs},
                      CasPonte{"poidsNegatif", "poidsOeufs", -3, oeufs}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Reproduction, EclosionPrevueSelonLEspece) {
  json::object r = pondre(ponte("fe", "ma"));
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  // A Clarias spawn of 10 June is expected to hatch one day later, on the 11th.
  EXPECT_EQ(r.at("notice").as_string(), "PON-0001 enregistrée · éclosion prévue le 11/06/2025.");
  const json::object p = tableStockee("reproduction").at(0).as_object();
  EXPECT_EQ(p.at("dateEclosionPrevue").as_string(), "2025-06-11");
  EXPECT_EQ(p.at("issue").as_string(), "En attente");
  EXPECT_EQ(p.at("lotId").as_string(), "");
  ASSERT_TRUE(pondre(ponte("f2", "mt")).at("ok").as_bool());
  // The Tilapia spawn is now at index 0. Laid on the same 10 June, it is expected on the 14th,
  // four days later, so the delay follows the species.
  EXPECT_EQ(tableStockee("reproduction").at(0).at("dateEclosionPrevue").as_string(), "2025-06-14");
}

TEST_F(Reproduction, UneSecondePonteEnAttenteRefuseePuisAccepteeApresEclosion) {
  // This spawn stays pending, which is what blocks the next one for the same female.
  ASSERT_TRUE(pondre().at("ok").as_bool());
  json::object r = pondre(ponte("fe", "", 500, "2025-06-12"));
  EXPECT_EQ(r.at("notice").as_string(), "Cette femelle a déjà une ponte en incubation : enregistrez d’abord l’éclosion.");
  // The refused second form added no row, so index 0 is still the first spawn. A failed hatching
  // with 0 larvae is enough to free the female.
  ASSERT_TRUE(eclore(idPonte(), 0, "Échec").at("ok").as_bool());
  EXPECT_TRUE(pondre(ponte("fe", "", 500, "2025-06-12")).at("ok").as_bool());
}

// The refusals run first on one pending spawn. The accepted hatching has to come last, since it
// closes the spawn to any further hatching.
TEST_F(Reproduction, Eclosion) {
  ASSERT_TRUE(pondre().at("ok").as_bool());
  const std::string id = idPonte();
  // The page proposes 6000 larvae for 10000 eggs, that is 60 %.
  EXPECT_EQ(appeler("reproduction.page").at("lignes").at(0).at("larvesProposees").to_number<double>(), 6000);
  EXPECT_EQ(eclore(id, 12000).at("notice").as_string(), "Plus de larves que d’œufs : vérifiez les chiffres.");
  EXPECT_EQ(eclore(id, 0).at("notice").as_string(), "Indiquez le nombre de larves écloses (estimation).");
  // The 9th is the day before the spawn, and the 15th below is the day after the test day. Both
  // ends of the allowed period give the same notice.
  EXPECT_EQ(eclore(id, 100, "Éclosion réussie", "2025-06-09").at("notice").as_string(), "Date d’éclosion invalide.");
  EXPECT_EQ(eclore(id, 100, "Éclosion réussie", "2025-06-15").at("notice").as_string(), "Date d’éclosion invalide.");
  // None of the four refused calls moved the spawn out of its pending state.
  EXPECT_EQ(tableStockee("reproduction").at(0).at("issue").as_string(), "En attente");
  json::object r = eclore(id, 6000);
  // The thousands separator is a narrow no-break space (U+202F), so an ordinary space in the
  // expected text would not match.
  EXPECT_EQ(r.at("notice").as_string(), "PON-0001 : 6\u202f000 larves en alevinage.");
  EXPECT_EQ(refus("reproduction.eclosion", {{"id", id}, {"dateEclosion", "2025-06-12"}, {"issue", "Échec"}}),
            "L’éclosion de cette ponte est déjà enregistrée.");
}

TEST_F(Reproduction, SansOeufsEstimesToutNombreDeLarves) {
  // With 0 eggs the count is taken as not estimated and sets no ceiling: 50000 larvae pass here,
  // while 12000 against 10000 eggs are refused.
  ASSERT_TRUE(pondre(ponte("fe", "", 0)).at("ok").as_bool());
  EXPECT_TRUE(eclore(idPonte(), 50000).at("ok").as_bool());
}

TEST_F(Reproduction, MiseEnLotCreeLeLotDeLaFemelleDansLeMemeCommit) {
  ASSERT_TRUE(pondre().at("ok").as_bool());
  const std::string id = idPonte();
  ASSERT_TRUE(eclore(id, 4000).at("ok").as_bool());
  // The ceiling is the larvae counted at hatching, 4000, and no longer the 10000 eggs.
  EXPECT_EQ(enLot(id, 5000).at("notice").as_string(), "Nombre d’alevins invalide (au plus le nombre de larves).");
  EXPECT_EQ(enLot(id, 10, "b9").at("notice").as_string(), "Choisissez un bassin actif pour les alevins.");
  // Still empty after the two refusals, so the batch made next is the first and gets code
  // LOT-0001.
  EXPECT_EQ(texteStocke("lots"), "");
  json::object r = enLot(id, 4000);
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "PON-0001 : lot LOT-0001 créé avec 4\u202f000 alevins dans Étang A.");
  const json::object l = tableStockee("lots").at(0).as_object();
  const json::object p = tableStockee("reproduction").at(0).as_object();
  // The link is kept on both sides: the spawn holds the batch's id and the batch holds the
  // spawn's. Later checks rely on it to refuse a second batch and the deletion.
  EXPECT_EQ(p.at("lotId"), l.at("id"));
  EXPECT_EQ(p.at("nbAlevins").to_number<double>(), 4000);
  EXPECT_EQ(l.at("reproductionId").as_string(), id);
  EXPECT_EQ(l.at("origine").as_string(), "Écloserie interne");
  // No male was recorded for this spawn, so the strain can only come from the female.
  EXPECT_EQ(l.at("souche").as_string(), "Souche locale");
  // The request carries no target weight; the command fills in 800 for this Clarias batch.
  EXPECT_EQ(l.at("poidsCible").to_number<double>(), 800);
  // An empty name in the request is replaced by one built from the spawn's code.
  EXPECT_EQ(l.at("nom").as_string(), "Alevins PON-0001");
  EXPECT_EQ(l.at("observations").as_string(), "Issu de la ponte PON-0001 (ID-fe)");
  // The same fry never become a second batch.
  EXPECT_EQ(refus("reproduction.mettreEnLot", {{"id", id}, {"date", "2025-06-13"}, {"nbAlevins", 1},
                                               {"poidsMoyen", 1}, {"stade", "Alevinage"}, {"bassinId", "b2"}}),
            "Seule une ponte en alevinage peut être mise en lot.");
  EXPECT_EQ(tableStockee("lots").size(), 1u);
  EXPECT_EQ(refus("reproduction.supprimer", {{"id", id}}), "Ponte liée à un lot d’alevins : suppression refusée.");
  // The batch appears on the batches page.
  EXPECT_EQ(appeler("lots.page").at("lignes").at(0).at("code").as_string(), "LOT-0001");
}

// A refused write at either table of "Mettre en lot" leaves both as they were.
TEST_F(Reproduction, UneEcritureRefuseeNeLaisseNiLotNiPonteChangee) {
  ASSERT_TRUE(pondre().at("ok").as_bool());
  const std::string id = idPonte();
  ASSERT_TRUE(eclore(id, 4000).at("ok").as_bool());
  // Whole texts are kept rather than single fields, so a change anywhere in either table shows up.
  const std::string lots = texteStocke("lots"), pontes = texteStocke("reproduction");
  // Refusing the first write alone would not show that an accepted first write is dropped when the
  // second one fails, hence both ranks.
  for (int rang : {1, 2}) {
    support->refuserEcriture(rang);
    refus("reproduction.mettreEnLot", {{"id", id}, {"date", "2025-06-13"}, {"nbAlevins", 10}, {"poidsMoyen", 1},
                                       {"stade", "Alevinage"}, {"bassinId", "b1"}});
    // Lifts the refusal before the next round arms its own rank and before the final accepted
    // call.
    support->accepterTout();
    EXPECT_EQ(texteStocke("lots"), lots) << rang;
    EXPECT_EQ(texteStocke("reproduction"), pontes) << rang;
  }
  // The same spawn can still be put into a batch, so the refused rounds did not mark it as used.
  EXPECT_TRUE(enLot(id, 10).at("ok").as_bool());
}

TEST_F(Reproduction, CartesAttenduesEtOrdre) {
  // Each row serves some figures and must stay out of others. a is pending and overdue; b failed
  // with 0 larvae out of 500 eggs; c has fry but names a batch that does not exist; d has larvae,
  // no egg count and an unknown female.
  stocker("reproduction",
          json::array{
              json::object{{"id", "a"}, {"code", "PON-0004"}, {"femelleId", "fe"}, {"datePonte", "2025-06-12"},
                           {"issue", "En attente"}, {"dateEclosionPrevue", "2025-06-13"}, {"nbOeufs", 2000}},
              json::object{{"id", "b"}, {"code", "PON-0003"}, {"femelleId", "f2"}, {"datePonte", "2025-06-01"},
                           {"issue", "Échec"}, {"nbOeufs", 500}, {"nbLarves", 0}},
              json::object{{"id", "c"}, {"code", "PON-0002"}, {"femelleId", "fe"}, {"datePonte", "2024-12-20"},
                           {"issue", "Éclosion réussie"}, {"nbOeufs", 1000}, {"nbLarves", 600}, {"nbAlevins", 300},
                           {"lotId", "perdu"}},
              json::object{{"id", "d"}, {"code", "PON-0001"}, {"femelleId", "zz"}, {"datePonte", "2025-06-05"},
                           {"issue", "Éclosion faible"}, {"nbLarves", 250}}});
  // The filter narrows the rows but not the cards: c is finished and left out of the list, yet its
  // larvae and fry still count in the last card.
  json::value vue = appeler("reproduction.page", {{"filtres", json::object{{"statut", "En cours"}}}});
  const json::array& cartes = vue.at("cartes").as_array();
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "1");
  // The hatching expected on the 13th is already past and is still counted among those due within
  // 7 days.
  EXPECT_EQ(cartes[0].at("legende").as_string(), "1 éclosion(s) sous 7 jours");
  // Only d has larvae waiting for a batch; the 600 of c are left out because it carries a batch
  // id.
  EXPECT_EQ(cartes[1].at("legende").as_string(), "250 larve(s)");
  EXPECT_EQ(cartes[2].at("libelle").as_string(), "Alevins 2025");
  EXPECT_EQ(cartes[2].at("valeur").as_string(), "0");  // laid in December 2024
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "40 %");  // 600 ÷ 1500
  // 300 fry ÷ 600 larvae, both from c. The 250 larvae of d have no fry yet and stay out; with them
  // the rate would be about 35 %.
  EXPECT_EQ(cartes[3].at("legende").as_string(), "survie larvaire 50 %");
  EXPECT_EQ(vue.at("attendues").at(0).at("badge").as_string(), "dépassée de 1 j");
  ASSERT_EQ(vue.at("total").as_int64(), 2);
  EXPECT_EQ(vue.at("lignes").at(0).at("code").as_string(), "PON-0004");
  EXPECT_EQ(vue.at("lignes").at(1).at("femelle").as_string(), "Géniteur non retrouvé");
  json::value termines = appeler("reproduction.page", {{"filtres", json::object{{"statut", "Terminés"}}}});
  // The batch id perdu matches no stored batch, so the cell shows a plain mark instead of a batch
  // code.
  EXPECT_EQ(termines.at("lignes").at(1).at("lot").as_string(), "✓ lot");
}

}  // namespace
}  // namespace kemora::test
