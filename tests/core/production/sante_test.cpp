// The health register: the form's checks in order, the deaths a batch can take, the expense
// booked in the same commit as the record and what it freezes, planned records marked done,
// superseded reminders, the week's mortality and the cards.
#include <gtest/gtest.h>

#include "core/production/sante/sante.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// Sends health records through the register's commands and checks the notices, the stored records
// and the linked expenses. The fixture leaves a batch of 10 living fish with one death record
// behind it, and the death limits are worked out from there. Two builders supply accepted forms, a
// mortality without cost and a treatment with one, and tests change single fields. A cost can book
// an expense at creation, and that link then decides what may be edited or deleted. Dates are
// judged against a test day of 2025-06-14.
json::object intervention(std::string_view lotId, json::value morts = 1, std::string_view type = "Mortalité",
                          std::string_view statut = "Réalisé", std::string_view date = "2025-06-12") {
  return json::object{{"date", date},       {"type", type},       {"cible", "Lot"},     {"lotId", lotId},
                      {"geniteurId", ""},   {"nbMorts", morts},   {"motif", "Cause inconnue"},
                      {"produit", ""},      {"dose", ""},         {"voie", "Autre"},    {"veterinaire", ""},
                      {"cout", 0},          {"delaiAttenteJours", 0}, {"prochainRappel", ""}, {"statut", statut},
                      {"comptabiliser", true}};
}

// Starts from the mortality form with 0 deaths, which a treatment may have. Booking is on by
// default, so a test that wants no expense must pass false.
json::object traitement(std::string_view lotId, json::value cout, bool comptabiliser = true) {
  json::object f = intervention(lotId, 0, "Traitement");
  f["cout"] = std::move(cout);
  f["motif"] = "Columnaris (flexibactériose)";
  f["produit"] = "Oxytétracycline";
  f["veterinaire"] = "Dr Issa";
  f["comptabiliser"] = comptabiliser;
  return f;
}

// Fixture with one batch and one death record already saved, so the next record a test creates is
// SAN-0002.
class Sante : public AvecFerme {
 protected:
  void SetUp() override {
    AvecFerme::SetUp();
    // 15 fish stocked on 15 May, less the 5 deaths recorded next, leave the 10 that the limits
    // below refer to.
    lot = empoissonner("Tilapia", "b1", "2025-05-15", 15);
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs on a batch with
    // the wrong count.
    ASSERT_TRUE(soumettre("sante.enregistrer", {{"fiche", intervention(lot, 5)}}).at("ok").as_bool());  // 10 left
    premiere = std::string(tableStockee("sante").at(0).at("id").as_string());
    // A brood fish to aim at. Forms made by the builders leave geniteurId empty, so a test that
    // changes the target must also set this id.
    stocker("geniteurs", json::array{json::object{{"id", "g1"}, {"code", "GEN-0001"}, {"identifiant", "CL-F-1"},
                                                  {"sexe", "Femelle"}, {"statut", "Actif"}}});
  }
  // Searches by id because new records go to the front and shift the positions. The table is read
  // again at each call, so assertions see what was stored, and the record is returned as a copy.
  json::object sante(std::string_view id) {
    for (const auto& v : tableStockee("sante"))
      if (v.at("id").as_string() == id) return v.as_object();
    // Does not stop the test by itself; the empty object makes the caller's next at() throw, and
    // GoogleTest reports that as a failure too.
    ADD_FAILURE() << "intervention absente " << id;
    return {};
  }
  std::string lot, premiere;
};

// One field to overwrite in a valid form and the notice it must bring. Unlike the spawn cases, the
// field named in the answer is not compared.
struct CasSante {
  const char* nom;
  const char* champ;
  json::value valeur;
  const char* notice;
};

class SanteRefusee : public Sante, public ::testing::WithParamInterface<CasSante> {};

TEST_P(SanteRefusee, PremierControleEnEchec) {
  const auto& cas = GetParam();
  // 2 deaths fit within the 10 living fish, so the form would pass without the overwritten field.
  json::object fiche = intervention(lot, 2);
  fiche[cas.champ] = cas.valeur;
  // The fixture has already stored a record, so the text is compared with this copy and not with
  // an empty one.
  const std::string avant = texteStocke("sante");
  json::object r = soumettre("sante.enregistrer", {{"fiche", fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(texteStocke("sante"), avant);
  // This also shows that the fixture's own record, with booking on but a cost of 0, created no
  // expense.
  EXPECT_EQ(texteStocke("finances"), "");
}

// Several rows sit right on a limit: 14 May is the day before stocking, 11 deaths is one more than
// the 10 living fish, and a reminder on the day of the record is not later than it. 0 deaths
// passes the number check and is then refused because the type is a mortality. An unreadable delay
// such as 2x gets the same notice as a negative cost.
INSTANTIATE_TEST_SUITE_P(
    Controles, SanteRefusee,
    ::testing::Values(
        CasSante{"sansDate", "date", "", "Date obligatoire."},
        CasSante{"realiseeDemain", "date", "2025-06-15",
                 "Une intervention réalisée ne peut pas être datée dans le futur : choisissez « Planifié »."},
        CasSante{"lotInconnu", "lotId", "zz", "Choisissez le lot concerné."},
        CasSante{"geniteurAbsent", "cible", "Géniteur", "Choisissez le géniteur concerné."},
        CasSante{"avantEmpoissonnement", "date", "2025-05-14", "Date antérieure à l’empoissonnement du lot."},
        CasSante{"mortsDecimaux", "nbMorts", 1.5, "Nombre de poissons morts invalide (entier positif)."},
        CasSante{"mortsNegatifs", "nbMorts", -1, "Nombre de poissons morts invalide (entier positif)."},
        CasSante{"mortaliteSansMort", "nbMorts", 0, "Indiquez le nombre de poissons morts."},
        CasSante{"onzeSurDix", "nbMorts", 11, "Mortalité supérieure à l’effectif du lot (10 poissons)."},
        CasSante{"mortsPlanifies", "statut", "Planifié", "Une mortalité se constate : elle ne peut pas être planifiée."},
        CasSante{"coutNegatif", "cout", -5, "Coût et délai d’attente doivent être positifs."},
        CasSante{"delaiIllisible", "delaiAttenteJours", "2x", "Coût et délai d’attente doivent être positifs."},
        CasSante{"rappelLeJourMeme", "prochainRappel", "2025-06-12", "Le rappel doit être postérieur à l’intervention."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Sante, ModifierUneMortaliteDeCinqAQuinzeDansUnLotADix) {
  // An edit first gives back the record's own deaths: 10 living + 5 already recorded = 15, so 15
  // is just allowed.
  json::object fiche = intervention(lot, 15);
  json::object r = soumettre("sante.enregistrer", {{"id", premiere}, {"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Intervention modifiée.");
  EXPECT_EQ(sante(premiere).at("nbMorts").to_number<double>(), 15);
  EXPECT_EQ(sante(premiere).at("nbTraites").to_number<double>(), 15);
  // The record now holds 15 deaths and the batch is down to 0. The limit is 0 + 15 = 15 again, so
  // 16 is one too many.
  fiche["nbMorts"] = 16;
  EXPECT_EQ(soumettre("sante.enregistrer", {{"id", premiere}, {"fiche", fiche}}).at("notice").as_string(),
            "Mortalité supérieure à l’effectif du lot (15 poissons).");
}

TEST_F(Sante, PlanifieeDemainAccepteeEtMarqueeRealisee) {
  // The same date is refused for a record marked as done; the planned status is what allows 15
  // June.
  json::object fiche = intervention(lot, 0, "Vaccination", "Planifié", "2025-06-15");
  json::object r = soumettre("sante.enregistrer", {{"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Intervention SAN-0002 enregistrée.");
  const std::string id(r.at("id").as_string());
  EXPECT_EQ(sante(id).at("nbTraites").to_number<double>(), 10);  // a treatment counts the fish too
  // Marking as done also moves the date from the planned 15th to the test day, the 14th, so a
  // finished record is not left in the future.
  r = soumettre("sante.realiser", {{"id", id}});
  EXPECT_EQ(r.at("notice").as_string(),
            "SAN-0002 marquée comme réalisée. Le coût éventuel peut être saisi dans Finances.");
  EXPECT_EQ(sante(id).at("statut").as_string(), "Réalisé");
  EXPECT_EQ(sante(id).at("date").as_string(), "2025-06-14");
  EXPECT_EQ(refus("sante.realiser", {{"id", id}}), "Cette intervention est déjà réalisée.");
  // Marking as done books nothing, even though the form had the booking option on.
  EXPECT_EQ(texteStocke("finances"), "");
}

TEST_F(Sante, UneMortaliteDeGeniteurNeCompteAucunMort) {
  // 7 deaths are sent on purpose: for a brood fish the count is stored as 0 and the number treated
  // as 1, whatever the form says.
  json::object fiche = intervention("", 7);
  fiche["cible"] = "Géniteur";
  fiche["geniteurId"] = "g1";
  json::object r = soumettre("sante.enregistrer", {{"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  const json::object s = sante(std::string(r.at("id").as_string()));
  EXPECT_EQ(s.at("nbMorts").to_number<double>(), 0);
  EXPECT_EQ(s.at("nbTraites").to_number<double>(), 1);
  EXPECT_EQ(s.at("lotId").as_string(), "");
}

TEST_F(Sante, LeCoutReserveUneDepenseDansLeMemeCommitEtFigeLaFiche) {
  // The booking option is on and the cost is above 0, so the record and its expense are created
  // together.
  json::object r = soumettre("sante.enregistrer", {{"fiche", traitement(lot, 12500)}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), "Intervention SAN-0002 enregistrée et dépense ajoutée dans Finances.");
  const std::string id(r.at("id").as_string());
  const json::object e = tableStockee("finances").at(0).as_object();
  // The record keeps the id of its expense. The edits and the deletion refused below concern a
  // record that carries this link.
  EXPECT_EQ(sante(id).at("financeId"), e.at("id"));
  EXPECT_EQ(e.at("montant").to_number<double>(), 12500);
  EXPECT_EQ(e.at("categorie").as_string(), "Santé et traitements");
  EXPECT_EQ(e.at("origine").as_string(), "Santé SAN-0002");
  EXPECT_EQ(e.at("libelle").as_string(), "Traitement SAN-0002 · Columnaris (flexibactériose)");
  // The expense takes the date of the treatment, the 12th, and not the test day on which it is
  // booked.
  EXPECT_EQ(e.at("dateOperation").as_string(), "2025-06-12");
  EXPECT_EQ(e.at("observations").as_string(), "Écriture créée par le module Santé & mortalités (Dr Issa)");

  // Frozen: what the entry repeats; the other fields stay editable.
  struct Changement {
    const char* champ;
    json::value valeur;
    const char* notice;
  };
  // Two notices for two groups of frozen fields: amount and status here, then date, type and
  // target.
  const char* montant = "Coût déjà comptabilisé dans Finances : montant et statut non modifiables.";
  const char* repete = "Coût déjà comptabilisé dans Finances : date, type et cible non modifiables.";
  const Changement changements[] = {{"cout", 13000, montant},
                                    {"date", "2025-06-13", repete},
                                    {"type", "Désinfection", repete},
                                    {"cible", "Géniteur", repete}};
  // Taken once before the loop and compared after the four edits and the deletion, so a write by
  // any of them would show.
  const std::string santeAvant = texteStocke("sante"), financesAvant = texteStocke("finances");
  for (const auto& c : changements) {
    // The form is rebuilt each time with the booked values, so a single field differs from the
    // stored record.
    json::object fiche = traitement(lot, 12500);
    fiche[c.champ] = c.valeur;
    // Gives the new target a brood fish that exists, so the refusal comes from the freeze and not
    // from a missing choice.
    if (std::string_view(c.champ) == "cible") fiche["geniteurId"] = "g1";
    EXPECT_EQ(soumettre("sante.enregistrer", {{"id", id}, {"fiche", fiche}}).at("notice").as_string(), c.notice)
        << c.champ;
  }
  EXPECT_EQ(refus("sante.supprimer", {{"id", id}}),
            "Intervention comptabilisée dans Finances : suppression refusée pour préserver la traçabilité.");
  EXPECT_EQ(texteStocke("sante"), santeAvant);
  EXPECT_EQ(texteStocke("finances"), financesAvant);
  json::object fiche = traitement(lot, 12500);
  // The veterinarian is not among the frozen fields, so this edit goes through on the booked
  // record.
  fiche["veterinaire"] = "Dr Moussa";
  EXPECT_TRUE(soumettre("sante.enregistrer", {{"id", id}, {"fiche", fiche}}).at("ok").as_bool());
}

TEST_F(Sante, SansLOptionAucuneDepenseEtLeCoutResteModifiable) {
  json::object r = soumettre("sante.enregistrer", {{"fiche", traitement(lot, 12500, false)}});
  ASSERT_TRUE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), "Intervention SAN-0002 enregistrée.");
  const std::string id(r.at("id").as_string());
  EXPECT_EQ(texteStocke("finances"), "");
  // This form has the booking option on again, to show that the option has no effect once the
  // record exists. With no expense linked, the cost is free to change.
  EXPECT_TRUE(soumettre("sante.enregistrer", {{"id", id}, {"fiche", traitement(lot, 9000)}}).at("ok").as_bool());
  EXPECT_EQ(sante(id).at("cout").to_number<double>(), 9000);
  EXPECT_EQ(texteStocke("finances"), "");  // an edit never books
  // Deletion is accepted because no expense depends on the record.
  EXPECT_EQ(appeler("sante.supprimer", {{"id", id}}).at("notice").as_string(), "Intervention supprimée.");
}

// A refused write at either table of the commit leaves both texts as they were and reuses no code.
TEST_F(Sante, UneEcritureRefuseeNeLaisseNiDepenseNiIntervention) {
  const std::string santeAvant = texteStocke("sante");
  // One round for each of the two tables in the commit, so the test covers a failure before and
  // after a first accepted write.
  for (int rang : {1, 2}) {
    support->refuserEcriture(rang);
    EXPECT_EQ(refus("sante.enregistrer", {{"fiche", traitement(lot, 12500)}}), "Erreur : impossible de sauvegarder.");
    support->accepterTout();
    EXPECT_EQ(texteStocke("sante"), santeAvant) << rang;
    EXPECT_EQ(texteStocke("finances"), "") << rang;
  }
  ASSERT_TRUE(soumettre("sante.enregistrer", {{"fiche", traitement(lot, 12500)}}).at("ok").as_bool());
  // Two failed attempts came before this one and used up no number: the expense is the first, and
  // the record follows the fixture's SAN-0001.
  EXPECT_EQ(tableStockee("finances").at(0).at("code").as_string(), "FIN-0001");
  EXPECT_EQ(tableStockee("sante").at(0).at("code").as_string(), "SAN-0002");
}

TEST_F(Sante, LeMotifDUneVieilleMortaliteDUnLotRecolteSeModifie) {
  // Edits a copy of the table and stores it back, which closes the batch without going through a
  // harvest.
  json::array lots = tableStockee("lots");
  lots[0].as_object()["statut"] = "Récolté";
  lots[0].as_object()["dateFin"] = "2025-06-13";
  stocker("lots", lots);
  // The deaths stay at the recorded 5, so only the reason changes. The edit passes although the
  // closed batch has no fish left.
  json::object fiche = intervention(lot, 5);
  fiche["motif"] = "Manque d’oxygène";
  json::object r = soumettre("sante.enregistrer", {{"id", premiere}, {"fiche", fiche}});
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(sante(premiere).at("motif").as_string(), "Manque d’oxygène");
  // One more death is measured against the batch again. A harvested batch counts 0 fish, and the
  // record's own 5 are not added back as they are for an open one.
  fiche["nbMorts"] = 6;
  EXPECT_EQ(soumettre("sante.enregistrer", {{"id", premiere}, {"fiche", fiche}}).at("notice").as_string(),
            "Mortalité supérieure à l’effectif du lot (0 poissons).");
}

TEST_F(Sante, RappelRemplaceCalendrierEtCartes) {
  // Two treatments of the same batch for the same reason: the one of 5 June makes the reminder set
  // by the one of 1 June obsolete. Booking is off, so the costs stay in the health register alone.
  json::object ancien = traitement(lot, 1000, false);
  ancien["date"] = "2025-06-01";
  ancien["prochainRappel"] = "2025-06-10";
  ancien["delaiAttenteJours"] = 30;
  json::object recent = traitement(lot, 500, false);
  recent["date"] = "2025-06-05";
  recent["prochainRappel"] = "2025-06-20";
  // Planned for the 13th, the day before the test day, so it is already overdue.
  json::object prevu = intervention(lot, 0, "Prophylaxie", "Planifié", "2025-06-13");
  for (const auto& f : {ancien, recent, prevu}) ASSERT_TRUE(soumettre("sante.enregistrer", {{"fiche", f}}).at("ok").as_bool());

  json::value vue = appeler("sante.page");
  const json::array& calendrier = vue.at("calendrier").as_array();
  ASSERT_EQ(calendrier.size(), 2u);  // the 06-10 reminder is superseded by the later treatment
  // The reminder comes before the overdue plan, although its date is the later of the two.
  EXPECT_EQ(calendrier[0].at("echeance").as_string(), "20/06/2025");
  EXPECT_EQ(calendrier[0].at("intervention").as_string(), "Rappel traitement · Columnaris (flexibactériose)");
  EXPECT_EQ(calendrier[0].at("etat").as_string(), "À venir");
  EXPECT_EQ(calendrier[1].at("etat").as_string(), "Planifiée, dépassée");
  const json::array& cartes = vue.at("cartes").as_array();
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "5");  // the 12th; older ones out of the week
  EXPECT_EQ(cartes[1].at("valeur").as_string(), "1");
  // The dropped reminder of 10 June would be late by now; it is not counted, hence 0.
  EXPECT_EQ(cartes[1].at("legende").as_string(), "0 en retard · 1 planifiée(s)");
  EXPECT_EQ(cartes[2].at("valeur").as_string(), "1");
  // 1000 + 500 from the two treatments; costs count here even when they were not booked as
  // expenses.
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "1\u202f500 FCFA");
  // 1 June + 30 days gives 1 July. The later treatment has a delay of 0 and does not shorten the
  // wait.
  EXPECT_EQ(vue.at("delaisAttente").at(0).as_string(), "LOT-0001 · Tilapia (→ 01/07/2025)");
  // 5 dead this week, 10 present: 5 ÷ 15 = 33.33 %.
  EXPECT_EQ(vue.at("mortalite").at(0).at("taux").as_string(), "33,33 %");
  EXPECT_EQ(vue.at("mortalite").at(0).at("niveau").as_string(), "Anormal : chercher la cause");
  // The fixture's mortality and the planned prophylaxis are left out, which leaves the two
  // treatments.
  EXPECT_EQ(appeler("sante.page", {{"filtres", json::object{{"type", "Traitement"}}}}).at("total").as_int64(), 2);
  // Part of the product name in lower case is enough to find both treatments.
  EXPECT_EQ(appeler("sante.page", {{"recherche", "oxytétra"}}).at("total").as_int64(), 2);
}

}  // namespace
}  // namespace kemora::test
