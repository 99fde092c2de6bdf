// The harvests register: the save checks in order, a total fishing closing, moving and reopening
// its batch in the harvest's own commit, the withdrawal block on either side of its end, the
// entry into stock as one commit and the frozen row, the journal replayed at start, refused
// writes and damaged tables that change nothing.
#include <gtest/gtest.h>

#include "core/production/figures/figures.hpp"
#include "core/production/recoltes/recoltes.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// 2025-06-14T10:00Z is the fixture's today; these move the clock to another instant.
std::int64_t instant(std::string_view iso) { return *lireInstantIso(iso); }

// Builds the one batch shape the fixtures store. Stocking on 2025-05-01 is the earliest date a
// harvest of it may carry, and the empty dateFin goes with "En cours": both values come back when
// a closed batch is reopened.
json::object lotEnCours(std::string_view id, std::string_view code, std::string_view fermeId, std::string_view bassinId,
                        double nombre) {
  return json::object{{"id", id},
                      {"code", code},
                      {"nom", "Cycle " + std::string(code)},
                      {"espece", "Tilapia"},
                      {"fermeId", fermeId},
                      {"bassinId", bassinId},
                      {"statut", "En cours"},
                      {"dateFin", ""},
                      {"dateEmpoissonnement", "2025-05-01"},
                      {"nombreInitial", nombre},
                      {"poidsMoyenInitial", 200},
                      {"poidsCible", 350},
                      {"transferts", json::array{}}};
}

// Shared fixture: two farmers with one farm each, and three batches chosen so that a single
// changed field reaches a single refusal. l1 is open on f1 and takes the valid harvests, l2 is
// open on the other farm, and l3 is on f1 but already closed.
class Recoltes : public AvecFerme {
 protected:
  void SetUp() override {
    AvecFerme::SetUp();
    // Two farmers are needed so that a farm can exist and still belong to someone other than the
    // farmer on the form.
    stocker("pisciculteurs", json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"prenom", "Aïssa"}, {"nom", "Maïga"}},
                                         json::object{{"id", "p2"}, {"code", "PIS-0002"}, {"prenom", "Ali"}, {"nom", "Sani"}}});
    stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Ferme de Say"}, {"pisciculteurId", "p1"}},
                                  json::object{{"id", "f2"}, {"code", "FRM-0002"}, {"nom", "Ferme de Kollo"}, {"pisciculteurId", "p2"}}});
    json::object autre = lotEnCours("l2", "LOT-0002", "f2", "b2", 100);
    // Closed, but on the same farm as l1, so a harvest pointing at it gets past the farm check and
    // stops at the closed-batch check.
    json::object clos = lotEnCours("l3", "LOT-0003", "f1", "b3", 100);
    clos["statut"] = "Perdu";
    clos["dateFin"] = "2025-06-01";
    // l1 has to stay first in this table: several tests change it through lots.at(0).
    stocker("lots", json::array{lotEnCours("l1", "LOT-0001", "f1", "b1", 4800), autre, clos});
  }

  // A form that passes every check as it stands, so a test changes only what it is about. Its
  // date, 2025-06-10, lies between the stocking on 2025-05-01 and today, 2025-06-14. Quantity and
  // price are texts here, and the entry into stock is later expected to hold the number 150.
  static json::object recolte(std::string_view type = "Pêche partielle", json::value nombre = 500) {
    return json::object{{"pisciculteurId", "p1"},  {"fermeId", "f1"},    {"produit", "Poisson frais"},
                        {"typePeche", type},       {"lotId", "l1"},       {"nombrePoissons", nombre},
                        {"dateProduction", "2025-06-10"}, {"quantite", "150"}, {"unite", "kg"},
                        {"prixUnitaire", "1500"},  {"observations", ""}};
  }
  // One command both creates and edits: without an id it adds a harvest, with one it changes that
  // harvest. The id is therefore left out, not sent empty, when the test wants a creation.
  json::object enregistrer(const json::object& fiche, std::string_view id = {}) {
    json::object args{{"fiche", fiche}};
    if (!id.empty()) args["id"] = id;
    return soumettre("production.enregistrer", args);
  }
  // Uses EXPECT because the ASSERT macros need a function returning void. A refused save is
  // reported with its whole answer and yields an empty id, so the test goes on and its later
  // checks may fail as a consequence.
  std::string creerRecolte(const json::object& fiche) {
    json::object r = enregistrer(fiche);
    EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
    return r.contains("id") ? std::string(r.at("id").as_string()) : std::string();
  }
  // Looks the harvest up in the page as displayed, not in the table. If it is absent the failure
  // names the id and an empty object is returned, on which the caller's at() throws.
  json::object ligne(std::string_view id) {
    const json::value vue = appeler("production.page");
    for (const auto& l : vue.at("lignes").as_array())
      if (l.at("id").as_string() == id) return l.as_object();
    ADD_FAILURE() << "ligne absente " << id;
    return {};
  }
  // Every text an operation of this register may touch.
  std::string textes() {
    // The raw texts are joined, not the parsed values, so even a rewrite with equal content in
    // another form would show. A table written by a new command of this register must be added to
    // the list, or the "nothing changed" checks would miss it.
    std::string t;
    for (const char* table : {"production", "lots", "stocks", "mouvements", "productionEntrees", "productionJournal"})
      t += std::string(table) + "=" + texteStocke(table) + "\n";
    return t;
  }
};

// ---- Saving: each check refuses with its notice and changes nothing.

struct CasSaisie {
  // One case replaces the value of the key champ in the valid form. The value is a JSON value so
  // that a case can send a number, a decimal or a text for the same field.
  const char* nom;
  const char* champ;
  json::value valeur;
  const char* notice;
};

class SaisieRecolteRefusee : public Recoltes, public ::testing::WithParamInterface<CasSaisie> {};

// Only one field differs from the valid form, so the notice tells which check refused. The texts
// are compared as well, because a refusal must come before any write.
TEST_P(SaisieRecolteRefusee, PremierControleEnEchec) {
  const auto& cas = GetParam();
  json::object fiche = recolte();
  fiche[cas.champ] = cas.valeur;
  const std::string avant = textes();
  json::object r = enregistrer(fiche);
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(textes(), avant);
}

// Shared by the first eight cases, which concern the quantity, price, date, product and the farmer
// and farm pair, all answered by this one notice.
const char* const invalide = "Récolte invalide : contrôlez les quantités et le rattachement pisciculteur/ferme";

// The limits are tried one step outside: the 15th when today is the 14th, 2025-04-30 for a batch
// stocked on 05-01, 4801 fish out of 4800. "fermeDUnAutre" also shows the order: with f2 both the
// farmer and the batch l1 no longer match, and the general notice wins, so the farmer and farm
// check comes before the batch checks. Zero fish has a notice of its own, apart from too many or a
// decimal count.
INSTANTIATE_TEST_SUITE_P(
    Controles, SaisieRecolteRefusee,
    ::testing::Values(CasSaisie{"quantiteNulle", "quantite", 0, invalide},
                      CasSaisie{"quantiteTexte", "quantite", "beaucoup", invalide},
                      CasSaisie{"prixNegatif", "prixUnitaire", -1, invalide},
                      CasSaisie{"sansDate", "dateProduction", "", invalide},
                      CasSaisie{"sansFerme", "fermeId", "", invalide},
                      CasSaisie{"sansPisciculteur", "pisciculteurId", "", invalide},
                      CasSaisie{"produitBlanc", "produit", "   ", invalide},
                      CasSaisie{"fermeDUnAutre", "fermeId", "f2", invalide},
                      CasSaisie{"demain", "dateProduction", "2025-06-15", "La date de récolte ne peut pas être dans le futur"},
                      CasSaisie{"sansLot", "lotId", "", "Choisissez le lot pêché"},
                      CasSaisie{"lotInconnu", "lotId", "l9", "Choisissez le lot pêché"},
                      CasSaisie{"lotDUneAutreFerme", "lotId", "l2", "Lot rattaché à une autre ferme"},
                      CasSaisie{"lotClos", "lotId", "l3", "Ce lot est déjà clôturé"},
                      CasSaisie{"avantEmpoissonnement", "dateProduction", "2025-04-30",
                                "Récolte antérieure à l’empoissonnement du lot"},
                      CasSaisie{"plusQueLEffectif", "nombrePoissons", 4801,
                                "Nombre de poissons invalide : 4\u202F800 poisson(s) dans le lot"},
                      CasSaisie{"nombreDecimal", "nombrePoissons", 10.5,
                                "Nombre de poissons invalide : 4\u202F800 poisson(s) dans le lot"},
                      CasSaisie{"aucunPoisson", "nombrePoissons", 0, "Indiquez le nombre de poissons pêchés"}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- "Not in the future": the later of the local and UTC dates.

struct CasJour {
  const char* nom;
  // A UTC instant; the local calendar date comes from adding decalage to it.
  const char* maintenant;
  int decalage;  // minutes east of UTC
  const char* date;
  bool acceptee;
};

class JourPermisRecolte : public Recoltes, public ::testing::WithParamInterface<CasJour> {};

// Everything but the date stays valid and the date is well after the stocking, so acceptance
// depends on the two calendars alone.
TEST_P(JourPermisRecolte, LaDateLaPlusTardiveDesDeuxCalendriers) {
  const auto& cas = GetParam();
  horloge.regler(instant(cas.maintenant));
  horloge.reglerDecalage(cas.decalage);
  json::object fiche = recolte();
  fiche["dateProduction"] = cas.date;
  EXPECT_EQ(enregistrer(fiche).at("ok").as_bool(), cas.acceptee);
}

// "localEnAvanceLendemain" shows that the tolerance ends at the later date itself: with the 15th
// reached locally, the 16th is refused. In "memeJour" it is 10:00 UTC and 11:00 local, the 14th in
// both, so the 15th is refused.
INSTANTIATE_TEST_SUITE_P(
    Minuit, JourPermisRecolte,
    ::testing::Values(
        // Niamey, 00:30 local on the 15th while UTC is still the 14th: the local today is allowed.
        CasJour{"localEnAvance", "2025-06-14T23:30:00.000Z", 60, "2025-06-15", true},
        CasJour{"localEnAvanceLendemain", "2025-06-14T23:30:00.000Z", 60, "2025-06-16", false},
        // West of UTC: UTC is already the 15th while the local date is the 14th.
        CasJour{"utcEnAvance", "2025-06-15T00:30:00.000Z", -60, "2025-06-15", true},
        CasJour{"memeJour", "2025-06-14T10:00:00.000Z", 60, "2025-06-15", false}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- Total fishing: the batch closed, its end moved and reopened with the harvest.

TEST_F(Recoltes, PecheTotaleClotLeLotAvecTousSesPoissons) {
  // The 15 is b1's drying time in days. Harvested on 06-10 and seen on 06-14, the pond is four
  // days into it and must still show as drying.
  stocker("bassins", json::array{bassin("b1", "Étang A", "Actif", 15), bassin("b2", "Étang B"), bassin("b3", "Bac C")});
  // The 5 is deliberately wrong: a total fishing takes the whole batch, so the count sent is
  // replaced by the 4800 fish the batch holds.
  const std::string id = creerRecolte(recolte("Pêche totale", 5));
  EXPECT_EQ(tableStockee("production").at(0).at("nombrePoissons").to_number<double>(), 4800);
  const json::object l = lot("l1");
  EXPECT_EQ(l.at("statut").as_string(), "Récolté");
  // The batch ends on the date of the harvest, not on the day it was typed in, which is 06-14;
  // updatedAt below carries the latter.
  EXPECT_EQ(l.at("dateFin").as_string(), "2025-06-10");
  EXPECT_EQ(l.at("updatedAt").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(ligne(id).at("detail").as_string(), "Pêche totale · 4\u202F800 poissons");
  // The pond of the closed batch is emptied on the harvest date and dries for 15 days.
  std::string statut;
  // Read through the ponds' page because b1 was set up as "Actif" and the drying has to show
  // there. If b1 were missing, statut would stay empty and the check would fail.
  const json::value bassins = appeler("bassins.page");
  for (const auto& b : bassins.at("lignes").as_array())
    if (b.at("id").as_string() == "b1") statut = b.at("statut").at("libelle").as_string();
  EXPECT_EQ(statut, "En assec");
  // Counts the fish with the production figures and not through the register, to confirm that the
  // harvest stored takes exactly all the fish of l1.
  EXPECT_EQ(etatDuLot(*contexteProduction(*store), lot("l1")).effectif, 0);
}

// The order matters here: the first harvest closes l1, then a "Hors lot" harvest still naming l1
// is saved without the closed-batch refusal.
TEST_F(Recoltes, NoticesDEnregistrement) {
  json::object r = enregistrer(recolte("Pêche totale"));
  EXPECT_EQ(r.at("notice").as_string(), "Récolte enregistrée · lot LOT-0001 clôturé, bassin en assec");
  json::object horsLot = recolte("Hors lot", 50);
  // A batch and a count left over from another kind of fishing are dropped for "Hors lot": the
  // stored record has an empty lotId and 0 fish, although l1 and 50 were sent.
  horsLot["lotId"] = "l1";
  r = enregistrer(horsLot);
  EXPECT_EQ(r.at("notice").as_string(), "Récolte enregistrée");
  // New harvests go to the front of the table, so index 0 is REC-0002, the second one saved.
  const json::object h = tableStockee("production").at(0).as_object();
  EXPECT_EQ(h.at("lotId").as_string(), "");
  EXPECT_EQ(h.at("nombrePoissons").to_number<double>(), 0);
  EXPECT_EQ(h.at("code").as_string(), "REC-0002");
  r = enregistrer(horsLot, std::string(h.at("id").as_string()));
  EXPECT_EQ(r.at("notice").as_string(), "Récolte modifiée");
}

// The batch follows a total fishing as long as its end is still the one that harvest gave it. A
// case says who moved which date, then what the batch must look like after the edit and after the
// deletion.
struct CasReouverture {
  const char* nom;
  const char* nouvelleDate;    // the harvest's date edited to this first, "" when not edited
  const char* finAilleurs;     // the batch's end changed by someone else, "" when not
  const char* finApresEdition; // the batch's end after the edit
  const char* statutFinal;     // after the harvest's deletion
  const char* finFinale;
};

class ReouvertureDuLot : public Recoltes, public ::testing::WithParamInterface<CasReouverture> {};

// Runs in the order of real use: total fishing closing l1 on 06-10, a possible change of the batch
// elsewhere, a possible edit of the harvest, then its deletion. Both outside steps are skipped
// when their date is "".
TEST_P(ReouvertureDuLot, LeLotSuitLaRecolteSaufChangementAilleurs) {
  const auto& cas = GetParam();
  const std::string id = creerRecolte(recolte("Pêche totale"));
  if (*cas.finAilleurs) {
    // The batch is changed directly in the table, without the harvests register, and keeps its
    // "Récolté" status; only its end stops matching the harvest's date.
    json::array lots = tableStockee("lots");
    lots.at(0).as_object()["dateFin"] = cas.finAilleurs;
    stocker("lots", lots);
  }
  if (*cas.nouvelleDate) {
    json::object fiche = recolte("Pêche totale", 4800);
    fiche["dateProduction"] = cas.nouvelleDate;
    // Has to stop the test on refusal: otherwise an edit that was not saved could pass for a batch
    // end rightly left alone.
    ASSERT_TRUE(enregistrer(fiche, id).at("ok").as_bool());
  }
  EXPECT_EQ(lot("l1").at("dateFin").as_string(), cas.finApresEdition);
  json::object r = soumettre("production.supprimer", {{"id", id}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Récolte supprimée");
  // Reopening means both "En cours" and an empty end. If the end was changed elsewhere, deleting
  // the harvest must leave the status and that end as they are.
  EXPECT_EQ(lot("l1").at("statut").as_string(), cas.statutFinal);
  EXPECT_EQ(lot("l1").at("dateFin").as_string(), cas.finFinale);
}

// In "dateDeLaRecolteModifiee" the end 06-10 is the harvest's, so it moves to 06-12 with the edit
// and the deletion reopens the batch. In "finChangeeAilleursPuisEdition" the end is already 06-11
// when the harvest goes from 06-10 to 06-12: it stays 06-11, and the deletion does not reopen.
INSTANTIATE_TEST_SUITE_P(
    Cas, ReouvertureDuLot,
    ::testing::Values(CasReouverture{"rienNAChange", "", "", "2025-06-10", "En cours", ""},
                      CasReouverture{"dateDeLaRecolteModifiee", "2025-06-12", "", "2025-06-12", "En cours", ""},
                      CasReouverture{"finChangeeAilleurs", "", "2025-06-11", "2025-06-11", "Récolté", "2025-06-11"},
                      CasReouverture{"finChangeeAilleursPuisEdition", "2025-06-12", "2025-06-11", "2025-06-11",
                                     "Récolté", "2025-06-11"}),
    [](const auto& info) { return std::string(info.param.nom); });

// An edit is checked against the fish left plus those the same harvest already took; otherwise a
// harvest could not even be saved again unchanged once its batch was nearly empty.
TEST_F(Recoltes, ModifierUnePecheRendSesPoissonsDisponibles) {
  const std::string id = creerRecolte(recolte("Pêche partielle", 500));
  // The batch now holds 300 fish besides the 500 taken: the edit may take up to 800.
  json::array lots = tableStockee("lots");
  // Lowering the initial count is the shortest way to a tight limit: 800 stocked less 500 fished
  // leaves 300.
  lots.at(0).as_object()["nombreInitial"] = 800;
  stocker("lots", lots);
  // 801 is one too many and 800 is accepted just below. If the harvest's own 500 were not given
  // back, the limit in the notice would be 300.
  EXPECT_EQ(enregistrer(recolte("Pêche partielle", 801), id).at("notice").as_string(),
            "Nombre de poissons invalide : 800 poisson(s) dans le lot");
  EXPECT_TRUE(enregistrer(recolte("Pêche partielle", 800), id).at("ok").as_bool());
  // Kind and batch stay those stored.
  json::object autre = recolte("Hors lot", 800);
  // l2 belongs to farm f2 and holds 100 fish, so using the batch sent would end in a refusal. The
  // edit succeeds because the batch and kind sent are ignored.
  autre["lotId"] = "l2";
  ASSERT_TRUE(enregistrer(autre, id).at("ok").as_bool());
  const json::object h = tableStockee("production").at(0).as_object();
  EXPECT_EQ(h.at("typePeche").as_string(), "Pêche partielle");
  EXPECT_EQ(h.at("lotId").as_string(), "l1");
  // Unlike the batch, which gets an updatedAt when it is closed, an edited harvest carries none.
  EXPECT_FALSE(h.contains("updatedAt"));
}

// ---- Withdrawal: entry refused while today is on or before the end, allowed after.

struct CasDelai {
  // Each case fixes the product and the instant of the entry; the harvest and the treatment are
  // the same throughout.
  const char* nom;
  const char* produit;
  const char* maintenant;
  const char* refus;  // "" when the entry is allowed
};

class DelaiAttenteRecolte : public Recoltes, public ::testing::WithParamInterface<CasDelai> {};

// The harvest is recorded while the withdrawal is still running, and that is allowed: the period
// blocks the entry into stock, not the record. The clock is then moved to the case's instant, so
// the same harvest is judged on different days.
TEST_P(DelaiAttenteRecolte, EntreeSelonLaFinDuDelai) {
  const auto& cas = GetParam();
  // Treated on 2025-06-01 with 10 days of withdrawal: the period ends on 2025-06-11.
  stocker("sante", json::array{json::object{{"id", "s1"}, {"lotId", "l1"}, {"cible", "Lot"}, {"statut", "Réalisé"},
                                            {"date", "2025-06-01"}, {"delaiAttenteJours", 10}}});
  // Set before the harvest is created, so that it exists ahead of the earliest entry tried, on
  // 06-08.
  horloge.regler(instant("2025-06-06T10:00:00.000Z"));
  json::object fiche = recolte();
  fiche["produit"] = cas.produit;
  // The form's usual date, 06-10, would be in the future on 06-06 and refused.
  fiche["dateProduction"] = "2025-06-05";
  const std::string id = creerRecolte(fiche);
  horloge.regler(instant(cas.maintenant));
  if (*cas.refus) {
    // The row and the command must agree: the page announces the block with its last day, and the
    // entry is refused for the same day. An empty stocks text means that no article was ever
    // written.
    EXPECT_EQ(ligne(id).at("ecarte").as_string(), "Délai d'attente jusqu'au 11/06/2025");
    EXPECT_EQ(refus("production.entrerEnStock", {{"id", id}}), cas.refus);
    EXPECT_EQ(texteStocke("stocks"), "");
  } else {
    // Null, not an empty text, is how the row says that nothing holds the harvest back.
    EXPECT_TRUE(ligne(id).at("ecarte").is_null());
    EXPECT_TRUE(soumettre("production.entrerEnStock", {{"id", id}}).at("ok").as_bool());
    EXPECT_EQ(ligne(id).at("entree").as_string(), "✓ STK-0001");
  }
}

const char* const bloquee = "Entrée refusée : délai d'attente sanitaire jusqu'au 11/06/2025";

// The last day counts as blocked: 23:00 UTC on 06-11 is refused and 00:30 UTC on 06-12 goes in.
// Fry ("Alevins") are exempt, hence an entry accepted on 06-08 in the middle of the period.
INSTANTIATE_TEST_SUITE_P(
    Jours, DelaiAttenteRecolte,
    ::testing::Values(CasDelai{"avantLaFin", "Poisson frais", "2025-06-10T10:00:00.000Z", bloquee},
                      CasDelai{"leDernierJour", "Poisson frais", "2025-06-11T23:00:00.000Z", bloquee},
                      CasDelai{"apresLaFin", "Poisson frais", "2025-06-12T00:30:00.000Z", ""},
                      CasDelai{"alevinsJamaisBloques", "Alevins", "2025-06-08T10:00:00.000Z", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// The notice depends on the harvest date, not on today. Today, 06-14, is past the end of the
// period, but the fish were taken on 06-10, before 06-11, so the warning is given; the entry into
// stock is judged by today's date instead.
TEST_F(Recoltes, NoticeDuDelaiALaCreation) {
  stocker("sante", json::array{json::object{{"id", "s1"}, {"lotId", "l1"}, {"cible", "Lot"}, {"statut", "Réalisé"},
                                            {"date", "2025-06-01"}, {"delaiAttenteJours", 10}}});
  EXPECT_EQ(enregistrer(recolte()).at("notice").as_string(),
            "Récolte enregistrée · délai d'attente jusqu'au 11/06/2025 : poisson à écarter de la vente");
}

// ---- Entry into stock: one article, one movement, one posting; then frozen.

TEST_F(Recoltes, EntreeEnStockCreeArticleMouvementEtEcriture) {
  // Follows one harvest through the three records its entry creates and checks that they point at
  // one another, since the frozen state and a later replay rest on those links.
  const std::string id = creerRecolte(recolte());
  json::object r = soumettre("production.entrerEnStock", {{"id", id}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Entrée en stock STK-0001 enregistrée");

  const json::object article = tableStockee("stocks").at(0).as_object();
  EXPECT_EQ(article.at("code").as_string(), "STK-0001");
  EXPECT_EQ(article.at("produit").as_string(), "Poisson frais");
  EXPECT_EQ(article.at("categorie").as_string(), "Production");
  // Sent as the text "150", the quantity must be a number by now: to_number would throw on a text.
  EXPECT_EQ(article.at("quantite").to_number<double>(), 150);
  EXPECT_EQ(article.at("unite").as_string(), "kg");
  EXPECT_EQ(article.at("emplacement").as_string(), "Chambre froide / glacière");
  EXPECT_EQ(article.at("observations").as_string(), "Issu de la récolte REC-0001 (LOT-0001) — Ferme de Say");
  const json::object mouvement = tableStockee("mouvements").at(0).as_object();
  EXPECT_EQ(mouvement.at("type").as_string(), "Entrée");
  // The article is new, so its first movement starts from 0 and ends at the whole harvest, 150.
  EXPECT_EQ(mouvement.at("avant").to_number<double>(), 0);
  EXPECT_EQ(mouvement.at("apres").to_number<double>(), 150);
  EXPECT_EQ(mouvement.at("stockId"), article.at("id"));
  EXPECT_EQ(mouvement.at("motif").as_string(), "Récolte REC-0001 — entrée initiale");
  const json::array entrees = tableStockee("productionEntrees");
  ASSERT_EQ(entrees.size(), 1u);
  const json::object e = entrees.at(0).as_object();
  // A posting has no id of its own; it is found by the harvest's productionId, which is why one
  // harvest can have only one.
  EXPECT_FALSE(e.contains("id"));
  EXPECT_EQ(e.at("productionId").as_string(), id);
  EXPECT_EQ(e.at("productionCode").as_string(), "REC-0001");
  EXPECT_EQ(e.at("stockId"), article.at("id"));
  EXPECT_EQ(e.at("stockCode").as_string(), "STK-0001");
  EXPECT_EQ(e.at("movementId"), mouvement.at("id"));
  EXPECT_EQ(e.at("quantity").to_number<double>(), 150);
  // Article, movement and posting share one creation instant, as parts of a single operation.
  EXPECT_EQ(e.at("createdAt"), article.at("createdAt"));
  EXPECT_EQ(e.at("createdAt"), mouvement.at("createdAt"));
  // An ordinary entry leaves no journal behind: its records go in together, so nothing waits for
  // the next start.
  EXPECT_EQ(texteStocke("productionJournal"), "");
  EXPECT_EQ(ligne(id).at("entree").as_string(), "✓ STK-0001");

  // Frozen for good.
  const std::string avant = textes();
  EXPECT_EQ(refus("production.entrerEnStock", {{"id", id}}), "Entrée en stock déjà enregistrée");
  EXPECT_EQ(refus("production.enregistrer", {{"id", id}, {"fiche", recolte()}}),
            "Modification refusée : récolte déjà entrée en stock");
  EXPECT_EQ(refus("production.supprimer", {{"id", id}}), "Suppression refusée : récolte liée à une entrée en stock");
  EXPECT_EQ(textes(), avant);
}

// A posting holding just the harvest's id and a stock code is enough to mark the row and to block
// a second entry. Requiring the article or movement links would let the harvest be entered twice.
TEST_F(Recoltes, UneEcritureSansIdEmpecheUneSecondeEntree) {
  const std::string id = creerRecolte(recolte());
  stocker("productionEntrees", json::array{json::object{{"productionId", id}, {"stockCode", "STK-0042"}}});
  EXPECT_EQ(ligne(id).at("entree").as_string(), "✓ STK-0042");
  EXPECT_EQ(refus("production.entrerEnStock", {{"id", id}}), "Entrée en stock déjà enregistrée");
  EXPECT_EQ(texteStocke("stocks"), "");
}

// The harvest is put straight into the table because saving would refuse such a quantity. The
// entry must therefore check the stored value again and not rely on the form's checks.
TEST_F(Recoltes, QuantiteStockeeInvalideRefusee) {
  stocker("production", json::array{json::object{{"id", "h1"}, {"code", "REC-0001"}, {"produit", "Autre"},
                                                 {"quantite", "beaucoup"}, {"unite", "kg"}}});
  EXPECT_EQ(refus("production.entrerEnStock", {{"id", "h1"}}), "Quantité récoltée invalide");
}

// ---- A refused write at each table of each commit leaves every text as it was.

struct CasCommit {
  // Selects the operation in preparer, and the expected notice, besides naming the test.
  const char* nom;
  int tables;  // tables the commit writes: a refusal is tried at each of their writes
};

class CommitRecolteRefuse : public Recoltes, public ::testing::WithParamInterface<CasCommit> {
 protected:
  // Prepares the case and answers the command and its arguments.
  std::pair<std::string, json::object> preparer(std::string_view nom) {
    // Returns before anything is stored, because the creation itself is the commit under test. The
    // other cases need a harvest already there, made while writes are still accepted.
    if (nom == "creerPecheTotale") return {"production.enregistrer", {{"fiche", recolte("Pêche totale")}}};
    const std::string id = creerRecolte(recolte(nom == "entrerEnStock" ? "Pêche partielle" : "Pêche totale"));
    if (nom == "supprimerPecheTotale") return {"production.supprimer", {{"id", id}}};
    // Changing the date of a total fishing writes the harvest and moves the end of its batch, so
    // it covers an edit touching two tables.
    if (nom == "deplacerLaFin") {
      json::object fiche = recolte("Pêche totale", 4800);
      fiche["dateProduction"] = "2025-06-12";
      return {"production.enregistrer", {{"id", id}, {"fiche", fiche}}};
    }
    return {"production.entrerEnStock", {{"id", id}}};
  }
};

// Shows that a commit is all or nothing, wherever the refusal falls. With two writes, n = 1 and n
// = 2 are refused and n = 3 goes through, giving refusees = 2. The same command is repeated each
// time, which works only if the earlier refusals left nothing behind.
TEST_P(CommitRecolteRefuse, ChaqueEcritureRefuseeNeLaisseRien) {
  const auto& cas = GetParam();
  const auto [commande, args] = preparer(cas.nom);
  const std::string avant = textes();
  // The page is compared besides the texts: a change kept in memory after a refused write would
  // show here while the stored texts look intact.
  const std::string vueAvant = texteJson(appeler("production.page"));
  const std::string attendue = std::string(cas.nom) == "entrerEnStock"
                                   ? "Enregistrement impossible : aucune entrée en stock enregistrée, rien n’a été modifié"
                                   : "Enregistrement impossible : espace local indisponible";
  // Write n refused, for n = 1, 2, … until the commit has fewer writes than n and goes through.
  int refusees = 0;
  // The bound of 30 keeps the loop finite if the commit were refused every time; the last check
  // would then fail because the texts had not changed.
  for (int n = 1; n <= 30; ++n) {
    support->refuserEcriture(n);
    // Goes straight to the command registry because both outcomes are expected here: ok ends the
    // loop, and otherwise texte holds the refusal to compare.
    const Reponse r = registre.executer(noyau, commande, texteJson(args));
    if (r.ok) break;
    ++refusees;
    EXPECT_EQ(r.texte, attendue) << "écriture " << n;
    EXPECT_EQ(textes(), avant) << "écriture " << n;
    EXPECT_EQ(texteJson(appeler("production.page")), vueAvant) << "écriture " << n;
  }
  // The refusal set for the last n was not reached by the commit that went through, so it is
  // lifted before the test goes on.
  support->accepterTout();
  // A minimum and not an exact count, so a commit may make further writes. Fewer refusals than
  // tables would mean that some table was written outside the commit.
  EXPECT_GE(refusees, cas.tables);
  EXPECT_NE(textes(), avant);
}

// Creating, deleting or moving a total fishing writes the harvest and its batch; the entry writes
// the article, the movement and the posting.
INSTANTIATE_TEST_SUITE_P(Commits, CommitRecolteRefuse,
                         ::testing::Values(CasCommit{"creerPecheTotale", 2}, CasCommit{"supprimerPecheTotale", 2},
                                           CasCommit{"deplacerLaFin", 2}, CasCommit{"entrerEnStock", 3}),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- A damaged stock, movement, posting or batch table is never written over.

struct CasEndommage {
  // The table is the one made unreadable; the operation is one that has to read it before writing.
  const char* nom;
  const char* table;
  const char* operation;  // "entrer" or "supprimerTotale"
};

class TableEndommageeRecolte : public Recoltes, public ::testing::WithParamInterface<CasEndommage> {};

// An unreadable table must not be taken for an empty one: the next write would replace everything
// it held. The command refuses instead, with a notice naming the table's key.
TEST_P(TableEndommageeRecolte, RefuseeEtRienNeChange) {
  const auto& cas = GetParam();
  const std::string id = creerRecolte(recolte(std::string(cas.operation) == "entrer" ? "Pêche partielle" : "Pêche totale"));
  // Damaged only after the harvest is saved, since that save needs the tables readable. The text
  // is written directly because broken JSON cannot be given as a JSON value.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle(cas.table)), "[{\"id\":\"x\", illisible"}}));
  const std::string avant = textes();
  const std::string commande = std::string(cas.operation) == "entrer" ? "production.entrerEnStock" : "production.supprimer";
  EXPECT_EQ(refus(commande, {{"id", id}}), noticeRegistreIllisible(cle(cas.table)));
  EXPECT_EQ(textes(), avant);
}

// The last case deletes a harvest with unreadable postings: whether it has entered stock cannot be
// known, so the deletion is refused rather than allowed as if there were no posting.
INSTANTIATE_TEST_SUITE_P(Tables, TableEndommageeRecolte,
                         ::testing::Values(CasEndommage{"stocks", "stocks", "entrer"},
                                           CasEndommage{"mouvements", "mouvements", "entrer"},
                                           CasEndommage{"entrees", "productionEntrees", "entrer"},
                                           CasEndommage{"lots", "lots", "supprimerTotale"},
                                           CasEndommage{"entreesALaSuppression", "productionEntrees", "supprimerTotale"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- The journal found at start: replayed once, in one commit, or stopped with its text.

class JournalRecolte : public Recoltes {
 protected:
  // These three records form one consistent operation: the movement and the posting name article
  // a1, the posting names movement m1 and harvest h1. Tests that need a faulty journal alter a
  // copy.
  json::object article{{"id", "a1"}, {"code", "STK-0001"}, {"produit", "Poisson frais"}, {"categorie", "Production"},
                       {"quantite", 150}, {"unite", "kg"}, {"createdAt", "2025-06-13T08:00:00.000Z"}};
  json::object mouvement{{"id", "m1"}, {"stockId", "a1"}, {"stockCode", "STK-0001"}, {"type", "Entrée"},
                         {"quantite", 150}, {"avant", 0}, {"apres", 150}, {"motif", "Récolte REC-0001 — entrée initiale"},
                         {"createdAt", "2025-06-13T08:00:00.000Z"}};
  json::object entree{{"productionId", "h1"}, {"productionCode", "REC-0001"}, {"stockId", "a1"}, {"stockCode", "STK-0001"},
                      {"movementId", "m1"}, {"quantity", 150}, {"unite", "kg"}, {"createdAt", "2025-06-13T08:00:00.000Z"}};
  // h1 is stored directly so that its id is known in advance and matches the posting's
  // productionId; a harvest saved by command would get an id of its own.
  void SetUp() override {
    Recoltes::SetUp();
    stocker("production", json::array{json::object{{"id", "h1"}, {"code", "REC-0001"}, {"produit", "Poisson frais"},
                                                   {"typePeche", "Hors lot"}, {"lotId", ""}, {"quantite", 150},
                                                   {"unite", "kg"}, {"dateProduction", "2025-06-13"}}});
  }
  // The journal is a single object, not a list of records, so it is written as text under its key.
  void poserJournal(const json::object& journal) {
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle("productionJournal")), texteJson(journal)}}));
  }
  // Builds a new object at each call, so a test can change or erase parts without touching the
  // records it later compares with.
  json::object journal() { return json::object{{"posting", entree}, {"stock", article}, {"movement", mouvement}}; }
  // Calling cadre.demarrage is what replays the journal, so each call stands for one start of the
  // application. An empty list means that nothing stops it; otherwise it holds the texts to show.
  json::array arrets() { return appeler("cadre.demarrage").at("arrets").as_array(); }
  // Adds 1 for each record whose field has the value. The field's presence is tested first because
  // at() throws on a missing key.
  static std::size_t compter(const json::array& table, std::string_view champ, std::string_view valeur) {
    std::size_t n = 0;
    for (const auto& v : table) n += v.as_object().contains(champ) && v.at(champ).as_string() == valeur;
    return n;
  }
};

// Says which of the journal's records are already in their tables when the application starts.
struct CasReprise {
  const char* nom;
  bool articleDejaLa, mouvementDejaLa, entreeDejaLa;
};

class RepriseJournalRecolte : public JournalRecolte, public ::testing::WithParamInterface<CasReprise> {};

// The replay must add what is missing and leave what is there: whatever the starting state, one
// article, one movement and one posting remain, and the journal is emptied.
TEST_P(RepriseJournalRecolte, ChaqueFicheUneSeuleFois) {
  const auto& cas = GetParam();
  if (cas.articleDejaLa) stocker("stocks", json::array{article});
  if (cas.mouvementDejaLa) stocker("mouvements", json::array{mouvement});
  if (cas.entreeDejaLa) stocker("productionEntrees", json::array{entree});
  poserJournal(journal());
  EXPECT_TRUE(arrets().empty());
  EXPECT_TRUE(arrets().empty());  // a second start finds nothing left to do
  EXPECT_EQ(texteStocke("productionJournal"), "");
  EXPECT_EQ(compter(tableStockee("stocks"), "id", "a1"), 1u);
  EXPECT_EQ(compter(tableStockee("mouvements"), "id", "m1"), 1u);
  EXPECT_EQ(compter(tableStockee("productionEntrees"), "productionId", "h1"), 1u);
  EXPECT_EQ(ligne("h1").at("entree").as_string(), "✓ STK-0001");
}

// The states follow the order article, movement, posting, each adding one record to the one
// before. "toutEcrit" has only the journal left to remove.
INSTANTIATE_TEST_SUITE_P(Etats, RepriseJournalRecolte,
                         ::testing::Values(CasReprise{"rienEcrit", false, false, false},
                                           CasReprise{"articleEcrit", true, false, false},
                                           CasReprise{"articleEtMouvementEcrits", true, true, false},
                                           CasReprise{"toutEcrit", true, true, true}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Checks that an interrupted replay can be tried again: a refused write must leave the journal in
// place and add none of the records, so the next start finds the same work to do.
TEST_F(JournalRecolte, RepriseEnUnSeulCommit) {
  poserJournal(journal());
  const std::string avant = textes();
  // Article, movement, posting, the journal's removal: each write refused in turn.
  int refusees = 0;
  for (int n = 1; n <= 30; ++n) {
    support->refuserEcriture(n);
    // A replay that cannot be written reports a stop, so the first empty list means that the
    // commit went through.
    if (arrets().empty()) break;
    ++refusees;
    EXPECT_EQ(textes(), avant) << "écriture " << n;
  }
  support->accepterTout();
  // Three records and the removal of the journal make at least four writes. Were the removal done
  // apart, a failure there would leave the records added and the texts would differ from avant.
  EXPECT_GE(refusees, 4);
  EXPECT_EQ(texteStocke("productionJournal"), "");
  // One article after several attempts: the refused ones left no duplicate.
  EXPECT_EQ(tableStockee("stocks").size(), 1u);
}

struct CasArret {
  const char* nom;
  const char* arret;
};

class ArretJournalRecolte : public JournalRecolte, public ::testing::WithParamInterface<CasArret> {};

// The replay must stop, not guess, when the journal or the postings do not fit together. Each case
// prepares one such state from the valid journal, then checks the text shown at start, the
// refusals that follow and the unchanged tables.
TEST_P(ArretJournalRecolte, TexteMontreEtRienNeChange) {
  const auto& cas = GetParam();
  const std::string_view nom = cas.nom;
  json::object j = journal();
  // The posting now names m9 while the movement in the same journal is m1, so the three records no
  // longer describe one operation.
  if (nom == "mouvementDiscordant") j["posting"].as_object()["movementId"] = "m9";
  if (nom == "sansStock") j.erase("stock");
  if (nom == "entreesIllisibles") {
    // Valid JSON but not a list: the postings must be refused for their shape too, not only when
    // the text cannot be parsed.
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle("productionEntrees")), "{\"pas\":\"une liste\"}"}}));
  }
  if (nom == "conflit") {
    json::object autre = entree;
    // The harvest already has a posting, but for movement m7 and not m1. An identical posting
    // would count as already written, as in "toutEcrit"; a different one is a conflict.
    autre["movementId"] = "m7";
    stocker("productionEntrees", json::array{autre});
  }
  poserJournal(j);
  // Comes after poserJournal, which would otherwise write a readable journal over this cut-off
  // one.
  if (nom == "texteIllisible") {
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle("productionJournal")), "{\"posting\":"}}));
  }
  const std::string avant = textes();
  const json::array a = arrets();
  // Stops here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a.at(0).as_string(), cas.arret);
  EXPECT_EQ(textes(), avant);
  // The registers do not go on in that state.
  EXPECT_EQ(appeler("production.page").at("arret").as_string(), cas.arret);
  // A posting of the harvest is found first; otherwise the journal still waiting.
  EXPECT_EQ(refus("production.entrerEnStock", {{"id", "h1"}}),
            nom == "conflit" ? "Entrée en stock déjà enregistrée"
                             : "Opération précédente en attente : redémarrez KEMORA Rorurovudodo");
  // Even a new harvest unrelated to h1 is refused, with the same text as at start, as long as the
  // state is unresolved.
  EXPECT_EQ(refus("production.enregistrer", {{"fiche", recolte()}}), cas.arret);
  EXPECT_EQ(textes(), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Journaux, ArretJournalRecolte,
    ::testing::Values(CasArret{"mouvementDiscordant", "Journal de production invalide"},
                      CasArret{"sansStock", "Journal de production invalide"},
                      CasArret{"texteIllisible", "Journal de production invalide"},
                      CasArret{"entreesIllisibles", "Registre des entrées de production illisible : ne pas poursuivre"},
                      CasArret{"conflit", "Conflit d'entrée en stock"}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- The page: rows and cards.

TEST_F(Recoltes, LignesEtCartes) {
  // Three harvests in different units: 150 kg, 2 tonnes and 1000 pieces, to check which of them
  // each card may add up.
  creerRecolte(recolte("Pêche partielle", 500));
  json::object fumee = recolte("Hors lot", 0);
  fumee["produit"] = "Poisson fumé";
  fumee["quantite"] = "2";
  fumee["unite"] = "tonnes";
  fumee["prixUnitaire"] = "0";
  creerRecolte(fumee);
  json::object alevins = recolte("Pêche partielle", 1000);
  alevins["produit"] = "Alevins";
  alevins["quantite"] = "1000";
  alevins["unite"] = "unités";
  alevins["prixUnitaire"] = "50";
  creerRecolte(alevins);

  // Held in a variable for the whole test because cartes and lignes are references into it.
  json::object v = appeler("production.page").as_object();
  const json::array& cartes = v.at("cartes").as_array();
  EXPECT_EQ(cartes.at(0).at("valeur").as_string(), "3");
  EXPECT_EQ(cartes.at(0).at("legende").as_string(), "0 pêche(s) totale(s)");
  // Only weights are added, after conversion: 150 kg and 2 tonnes make 2150 kg. The 1000 fry
  // counted in pieces are left out.
  EXPECT_EQ(cartes.at(1).at("valeur").as_string(), "2\u202F150 kg");
  // 500 and 1000 fish from the two partial fishings; the "Hors lot" harvest takes none from a
  // batch.
  EXPECT_EQ(cartes.at(1).at("legende").as_string(), "1\u202F500 poisson(s) sorti(s) des lots");
  EXPECT_EQ(cartes.at(2).at("valeur").as_string(), "3");
  // Quantities are kept apart by unit without conversion, and listed from the latest harvest to
  // the oldest.
  EXPECT_EQ(cartes.at(2).at("legende").as_string(), "1\u202F000 unités · 2 tonnes · 150 kg");
  // 150 × 1500 = 225000 and 1000 × 50 = 50000; the smoked fish at price 0 adds nothing, which
  // gives 275000.
  EXPECT_EQ(cartes.at(3).at("valeur").as_string(), "275\u202F000 FCFA");

  const json::array& lignes = v.at("lignes").as_array();
  ASSERT_EQ(lignes.size(), 3u);
  // The latest harvest comes first, so the first one saved is the last row.
  const json::object& poisson = lignes.at(2).as_object();
  EXPECT_EQ(poisson.at("code").as_string(), "REC-0001");
  EXPECT_EQ(poisson.at("icone").as_string(), "🐟");
  EXPECT_EQ(poisson.at("detail").as_string(), "Pêche partielle · 500 poissons");
  EXPECT_EQ(poisson.at("pisciculteur").as_string(), "Aïssa Maïga");
  EXPECT_EQ(poisson.at("ferme").as_string(), "Ferme de Say");
  EXPECT_EQ(poisson.at("lot").as_string(), "LOT-0001 · Cycle LOT-0001");
  EXPECT_EQ(poisson.at("date").as_string(), "10/06/2025");
  EXPECT_EQ(poisson.at("quantite").as_string(), "150 kg");
  // 150 kg shared among 500 fish is 0.3 kg each, shown in grams.
  EXPECT_EQ(poisson.at("parPoisson").as_string(), "300 g/poisson");
  EXPECT_EQ(poisson.at("prix").as_string(), "1\u202F500 FCFA");
  EXPECT_EQ(poisson.at("confirmation").as_string(),
            "Entrer 150 kg de REC-0001 dans un nouvel article de stock ? Cette opération est irréversible.");
  const json::object& fume = lignes.at(1).as_object();
  EXPECT_EQ(fume.at("icone").as_string(), "🔥");
  // With no fish taken from a batch and no observation typed, the detail falls back on this text
  // in place of the kind and count.
  EXPECT_EQ(fume.at("detail").as_string(), "Sans observation");
  // A price of 0 means none was given and is shown as a dash, not as 0 FCFA.
  EXPECT_EQ(fume.at("prix").as_string(), "—");

  // Searched by the farmer's name and the batch's name.
  EXPECT_EQ(appeler("production.page", {{"recherche", "  MAÏGA "}}).at("total").to_number<double>(), 3);
  // The product is searched as well: only the smoked fish row contains this word.
  EXPECT_EQ(appeler("production.page", {{"recherche", "fumé"}}).at("total").to_number<double>(), 1);
}

// Checks the batches offered by the harvest form, with the remaining fish, the estimated weight
// and the withdrawal end worked out beforehand for each.
TEST_F(Recoltes, LotsProposesParFerme) {
  stocker("sante", json::array{json::object{{"id", "s1"}, {"lotId", "l1"}, {"cible", "Lot"}, {"statut", "Réalisé"},
                                            {"date", "2025-06-01"}, {"delaiAttenteJours", 10}}});
  const json::value f1 = appeler("production.choixLots", {{"fermeId", "f1"}});
  ASSERT_EQ(f1.at("lots").as_array().size(), 1u);  // l3 is closed, l2 belongs to another farm
  const json::object& l1 = f1.at("lots").at(0).as_object();
  EXPECT_EQ(l1.at("libelle").as_string(), "LOT-0001 · Cycle LOT-0001 (4 800 poissons)");
  EXPECT_EQ(l1.at("restants").as_string(), "4 800 poisson(s) · le lot sera clôturé");
  // 4800 fish × 200 g is 960000 g, hence 960 kg. The 200 g is the average weight at stocking.
  EXPECT_EQ(l1.at("indication").as_string(), "Lot LOT-0001 : 4 800 poissons de 200 g en moyenne, soit environ 960 kg.");
  // The end of the withdrawal is given although it is already past on 06-14, since a harvest may
  // be dated before it.
  EXPECT_EQ(l1.at("finDelai").as_string(), "2025-06-11");
  // Editing a harvest of a closed batch: that batch first, then the farm's batches in progress.
  const json::value edition = appeler("production.choixLots", {{"fermeId", "f1"}, {"lotId", "l3"}});
  // l3 is closed yet offered because the harvest being edited belongs to it; l1 follows as the
  // farm's only batch in progress.
  ASSERT_EQ(edition.at("lots").as_array().size(), 2u);
  EXPECT_EQ(edition.at("lots").at(0).at("id").as_string(), "l3");
  // Without a farm, the open batches of both farms are offered, l1 and l2; closed l3 stays out.
  EXPECT_EQ(appeler("production.choixLots", {{"fermeId", ""}}).at("lots").as_array().size(), 2u);
}

// Records without a kind of fishing are read from what they do have: a batch makes them a partial
// fishing, no batch makes them "Hors lot". A missing fish count is read as 0, so the form always
// receives complete values.
TEST_F(Recoltes, AnciennesFichesLuesAvecLesReglesDAujourdhui) {
  stocker("production", json::array{json::object{{"id", "a"}, {"code", "REC-0002"}, {"lotId", "l1"}, {"produit", "Filets"}},
                                    json::object{{"id", "b"}, {"code", "REC-0001"}, {"produit", "Autre"}}});
  EXPECT_EQ(ligne("a").at("fiche").at("typePeche").as_string(), "Pêche partielle");
  EXPECT_EQ(ligne("b").at("fiche").at("typePeche").as_string(), "Hors lot");
  EXPECT_EQ(ligne("b").at("fiche").at("nombrePoissons").to_number<double>(), 0);
  EXPECT_EQ(ligne("a").at("icone").as_string(), "🔪");
}

}  // namespace
}  // namespace kemora::test
