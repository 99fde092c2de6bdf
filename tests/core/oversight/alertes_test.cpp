// The alert engine on a real store: each rule's edges, the fixed order, the kept list and the
// registers it cannot read. Today is 2025-06-14 (fixed clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/oversight/alertes/alertes.hpp"
#include "core/store/dates.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Fixture dates are offsets from this day, and calculer() hands it to the engine as today.
// alertesDuJour and cadre.etat receive no day, so it must stay equal to the day given by the
// fixture's clock, or the kept-list comparison would set two different days side by side.
constexpr std::string_view jour = "2025-06-14";
// Negative n goes back in time: jourPlus(-5) is "2025-06-09", which the alert texts show as
// 09/06/2025.
std::string jourPlus(int n) { return ajouterJours(jour, n); }

json::object bassinActif(std::string_view id, std::string_view nom) {
  return {{"id", id}, {"code", "BAS-" + std::string(id)}, {"nom", nom}, {"statut", "Actif"}, {"surface", 100}, {"profondeur", 1}};
}
// By default the batch is stocked the day before today, which keeps it under the three days after
// which a batch without a ration is reported. Tests that want that alert, or an older batch, must
// pass stocke. With nom left empty, the alerts name the batch by its code, such as LOT-l1.
json::object lotEnCours(std::string_view id, std::string_view bassinId, double nombre = 100,
                        std::string_view stocke = "2025-06-13") {
  return {{"id", id},           {"code", "LOT-" + std::string(id)}, {"nom", ""},
          {"statut", "En cours"}, {"bassinId", bassinId},           {"espece", "Tilapia"},
          {"nombreInitial", nombre}, {"poidsMoyenInitial", 5},       {"dateEmpoissonnement", stocke}};
}
// The id is built from the date alone, so two readings of the same day would share an id even for
// different ponds.
json::object releve(std::string_view bassinId, std::string date, double ph) {
  return {{"id", "r-" + date}, {"bassinId", bassinId}, {"date", date}, {"heure", "07:30"}, {"ph", ph}};
}
// Builds a health record of batch l1. Entries of autres are written last, so they replace a
// default of the same key: {"type", "Vaccination"} overrides "Traitement", while nbMorts or
// prochainRappel is added as a new field.
json::object soin(std::string_view id, std::string_view statut, std::string date, json::object autres = {}) {
  json::object s{{"id", id}, {"code", "SAN-" + std::string(id)}, {"statut", statut}, {"date", date},
                 {"type", "Traitement"}, {"cible", "Lot"}, {"lotId", "l1"}};
  for (const auto& kv : autres) s[kv.key()] = kv.value();
  return s;
}

// The helpers recompute from the store at each call and keep nothing, so a test may rewrite a
// table and query again at once.
class Alertes : public AvecCommandes {
 protected:
  std::vector<Alerte> calculer() { return calculerAlertes(*store, jour); }
  // The alerts whose id starts with the prefix, in engine order.
  std::vector<Alerte> avec(std::string_view prefixe) {
    // The prefix selects a rule or a single alert: "eau" returns both eau-b1 and eau-manquant-b1,
    // while "eau-b1" leaves the missing-reading alert out.
    std::vector<Alerte> r;
    for (auto& a : calculer())
      if (a.id.starts_with(prefixe)) r.push_back(a);
    return r;
  }
  // Joins priority and title so that one comparison of lists checks severity, wording, number and
  // order together.
  static std::vector<std::string> titres(const std::vector<Alerte>& a) {
    std::vector<std::string> t;
    for (const auto& x : a) t.push_back(x.priorite + " | " + x.titre);
    return t;
  }
};

// Two rules read the same table. At 5 days a reading is still judged and a new one is already due,
// so both alerts appear; at 8 days it is too old to be judged, even with a pH of 5, and only the
// reminder is left. A pond with no batch in progress gives neither.
TEST_F(Alertes, EauJugeeJusquaSeptJoursEtRelevePrevuApresTrois) {
  struct Cas {
    const char* nom;
    bool stocke;
    int age;
    double ph;
    std::vector<std::string> attendu;
  } cas[] = {
      {"5 jours hors limites", true, -5, 6.0,
       {"Attention | Eau à surveiller : Étang A", "Information | Relevé d’eau à faire"}},
      {"5 jours, danger", true, -5, 5.0, {"Urgent | Eau dangereuse : Étang A", "Information | Relevé d’eau à faire"}},
      {"8 jours hors limites", true, -8, 5.0, {"Information | Relevé d’eau à faire"}},
      {"2 jours dans les limites", true, -2, 7.0, {}},
      {"sans lot en cours", false, -5, 5.0, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The tables are rewritten in each round, since stocker replaces the content and the store
    // lives through the whole loop.
    stocker("bassins", json::array{bassinActif("b1", "Étang A")});
    stocker("lots", c.stocke ? json::array{lotEnCours("l1", "b1")} : json::array{});
    stocker("eau", json::array{releve("b1", jourPlus(c.age), c.ph)});
    stocker("distributions", json::array{json::object{{"id", "d1"}, {"lotId", "l1"}, {"date", std::string(jour)}}});
    EXPECT_EQ(titres(avec("eau")), c.attendu);
  }
  // The last case of the loop left the store without a batch, and the water rules stay silent
  // then, so both tables are filled again before the texts are checked.
  stocker("eau", json::array{releve("b1", jourPlus(-5), 6.0)});
  stocker("lots", json::array{lotEnCours("l1", "b1")});
  // Stops the test before the [0] below would index an empty list.
  ASSERT_EQ(avec("eau-b1").size(), 1u);
  EXPECT_EQ(avec("eau-b1")[0].detail, "09/06/2025 07:30 · pH : pH 6 (plage conseillée 6,5–8,5)");
  EXPECT_EQ(avec("eau-manquant-b1")[0].detail, "Étang A : dernier relevé le 09/06/2025");
  // An empty table raises the same alert as an old reading; only its detail differs, as there is
  // no last date to show.
  stocker("eau", json::array{});
  EXPECT_EQ(avec("eau-manquant-b1")[0].detail, "Étang A : aucun relevé enregistré");
}

// The rate is the deaths of the window divided by the fish alive now plus those deaths. Both
// bounds are inclusive: exactly 3 % is already Attention and exactly 5 % is already Urgent.
TEST_F(Alertes, MortaliteSurSeptJoursSelonLeTaux) {
  struct Cas {
    double initial, morts;
    // A null pointer means that no mortality alert is expected.
    const char* attendu;
  } cas[] = {
      // 10 older deaths leave 100 fish before the window.
      {110, 3, "Attention | Mortalité élevée : LOT-l1"},  // 3 ÷ (97 + 3) = 3 %
      {110, 5, "Urgent | Mortalité anormale : LOT-l1"},   // 5 ÷ (95 + 5) = 5 %
      {110, 1, nullptr},                                   // 1 %
  };
  stocker("bassins", json::array{bassinActif("b1", "Étang A")});
  for (const auto& c : cas) {
    // s2 tests the edge of the window. If its 10 deaths were counted as recent, the first case
    // would become 13 ÷ (97 + 13), about 11.8 %, and turn from Attention to Urgent.
    stocker("lots", json::array{lotEnCours("l1", "b1", c.initial)});
    // Deaths of 8 days ago fall out of the window; those of 7 days ago count.
    stocker("sante", json::array{soin("s1", "Réalisé", jourPlus(-7), {{"nbMorts", c.morts}}),
                                 soin("s2", "Réalisé", jourPlus(-8), {{"nbMorts", 10}})});
    const auto a = avec("mort-");
    if (!c.attendu) {
      EXPECT_TRUE(a.empty());
      continue;
    }
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(titres(a)[0], c.attendu);
  }
  // With no older deaths, 100 fish stocked and 3 dead leave 97, so the rate is again 3 ÷ (97 + 3)
  // = 3 %, this time checked in the text of the detail.
  stocker("sante", json::array{soin("s1", "Réalisé", jourPlus(-1), {{"nbMorts", 3}})});
  stocker("lots", json::array{lotEnCours("l1", "b1", 100)});
  EXPECT_EQ(avec("mort-")[0].detail, "3 poisson(s) mort(s) en 7 jours (3 %) · contrôler l’oxygène et l’ammoniac");
}

// Reminders and planned acts share one table. A reminder is dropped only by a later realised act
// of its type: c cancels b, but p1 and p2, although of the same type as a and dated after it, are
// only planned and leave its reminder standing.
TEST_F(Alertes, RappelsEtActesPlanifies) {
  stocker("lots", json::array{lotEnCours("l1", "b1")});
  // A reminder overdue, one followed by a later act of the same type (superseded), one ahead.
  stocker("sante", json::array{
                       soin("a", "Réalisé", jourPlus(-40), {{"prochainRappel", jourPlus(-1)}, {"motif", "Parasites"}}),
                       soin("b", "Réalisé", jourPlus(-30), {{"prochainRappel", jourPlus(5)}, {"type", "Vaccination"}}),
                       soin("c", "Réalisé", jourPlus(-10), {{"type", "Vaccination"}}),
                       soin("d", "Réalisé", jourPlus(-20), {{"prochainRappel", jourPlus(15)}, {"type", "Contrôle"},
                                                            {"produit", "Sel"}}),
                       soin("p1", "Planifié", jourPlus(-1)),
                       soin("p2", "Planifié", jourPlus(15)),
                       soin("p3", "Planifié", jourPlus(16)),
                       soin("p4", "Planifié", ""),
                   });
  // The overdue reminder of a is Urgent. The one of d, exactly 15 days ahead, is still inside the
  // horizon and gives Attention.
  std::vector<std::string> attendu{"Urgent | Rappel traitement en retard", "Attention | Rappel contrôle à venir"};
  EXPECT_EQ(titres(avec("rappel-")), attendu);
  // The middle part comes from motif for a and from produit for d. A past date reads "prévu le", a
  // coming one only "le".
  EXPECT_EQ(avec("rappel-a")[0].detail, "LOT-l1 · Parasites · prévu le 13/06/2025");
  EXPECT_EQ(avec("rappel-d")[0].detail, "LOT-l1 · Sel · le 29/06/2025");
  // p1 is one day late and p2 falls on the fifteenth day, the last one announced. p3, at 16 days,
  // is too far ahead, and p4 has an empty date that cannot be placed, so neither gives an alert.
  attendu = {"Attention | Traitement planifiée non réalisée", "Information | Traitement planifiée"};
  EXPECT_EQ(titres(avec("plan-")), attendu);
  EXPECT_EQ(avec("plan-p2")[0].detail, "LOT-l1 · 29/06/2025");
}

// Days left are the stock divided by the mean daily use: 60 kg ÷ 10 = 6 days is Urgent, 100 kg
// gives 10 days and Attention, 150 kg gives 15 days and no alert. The 300 kg are spread over 30
// days although they were given on a single day.
TEST_F(Alertes, AutonomieEnAlimentSurTrenteJours) {
  struct Cas {
    double reste;
    const char* attendu;
  } cas[] = {{60, "Urgent"}, {100, "Attention"}, {150, nullptr}};
  // 300 kg used in the last 30 days: 10 kg a day.
  stocker("distributions", json::array{json::object{{"id", "d1"}, {"stockId", "s1"}, {"lotId", "x"}, {"date", jourPlus(-5)},
                                                    {"quantite", 300}}});
  // Only the stock changes between rounds; the ration stored above stays and keeps the daily use
  // at 10 kg. Its lotId matches no stored batch, which does not matter because use is tied to the
  // feed by stockId.
  for (const auto& c : cas) {
    stocker("stocks", json::array{json::object{{"id", "s1"}, {"produit", "Granulé 3 mm"}, {"categorie", "Aliment"},
                                               {"quantite", c.reste}, {"unite", "kg"}}});
    const auto a = avec("auto-s1");
    if (!c.attendu) {
      EXPECT_TRUE(a.empty()) << c.reste;
      continue;
    }
    ASSERT_EQ(a.size(), 1u) << c.reste;
    EXPECT_EQ(a[0].priorite, c.attendu);
    // The cast drops the decimals so that to_string prints 6 and not 6.000000; the three stocks
    // divide evenly, so nothing is rounded here.
    EXPECT_EQ(a[0].detail, "Granulé 3 mm : environ " + std::to_string(static_cast<int>(c.reste / 10)) +
                               " jour(s) au rythme des 30 derniers jours");
  }
}

// One alert covers the whole group. Its title counts all 12 batches, while its detail names the
// first ten and stops.
TEST_F(Alertes, DouzeLotsSansRationDixNommes) {
  stocker("bassins", json::array{bassinActif("b1", "Étang A")});
  json::array lots;
  // Stocked exactly 3 days ago with no ration in the store, these batches are on the first day at
  // which the rule applies.
  for (int i = 1; i <= 12; ++i) lots.push_back(lotEnCours("l" + std::to_string(i), "b1", 100, jourPlus(-3)));
  lots.push_back(lotEnCours("jeune", "b1", 100, jourPlus(-2)));  // stocked 2 days ago: not yet due
  stocker("lots", lots);
  const auto a = avec("non-nourris");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].titre, "12 lot(s) sans ration enregistrée depuis 3 jours");
  // The expected names follow the order of the table. Sorting the codes as text would put LOT-l10
  // right after LOT-l1 and fail the comparison.
  std::string detail;
  for (int i = 1; i <= 10; ++i) detail += (i > 1 ? " · " : "") + std::string("LOT-l") + std::to_string(i) + " (Étang A)";
  EXPECT_EQ(a[0].detail, detail);
}

// Of the four pending spawnings, p1 is a day late and p2 is due in two days. p3, due in three,
// lies just past the notice period, and p4 has an empty date that must be skipped rather than read
// as overdue.
TEST_F(Alertes, EclosionsSansDateNeDonnentRien) {
  stocker("reproduction", json::array{
                              json::object{{"id", "p1"}, {"code", "PON-0001"}, {"issue", "En attente"}, {"dateEclosionPrevue", jourPlus(-1)}},
                              json::object{{"id", "p2"}, {"code", "PON-0002"}, {"issue", "En attente"}, {"dateEclosionPrevue", jourPlus(2)}},
                              json::object{{"id", "p3"}, {"code", "PON-0003"}, {"issue", "En attente"}, {"dateEclosionPrevue", jourPlus(3)}},
                              json::object{{"id", "p4"}, {"code", "PON-0004"}, {"issue", "En attente"}, {"dateEclosionPrevue", ""}},
                          });
  const std::vector<std::string> attendu{"Attention | Éclosion dépassée", "Information | Éclosion imminente"};
  EXPECT_EQ(titres(avec("ecl-")), attendu);
  // No breeder is stored, so the detail falls back to "Géniteur non retrouvé" and the alert is
  // still raised.
  EXPECT_EQ(avec("ecl-p1")[0].detail, "PON-0001 · Géniteur non retrouvé · prévue le 13/06/2025 : enregistrer l’issue");
}

TEST_F(Alertes, FacturesImpayeesCommeLesCompteLaPageDesVentes) {
  auto vente = [](std::string_view id, std::string date) {
    return json::object{{"id", id}, {"code", "VEN-" + std::string(id)}, {"client", "Awa"}, {"date", date}, {"total", 10000}};
  };
  // montant is a json::value so that a receipt can hold its amount as a number or as a text.
  auto recu = [](std::string_view venteId, json::value montant) {
    return json::object{{"id", "e-" + std::string(venteId)}, {"venteId", venteId}, {"financeId", "f"}, {"montant", montant}};
  };
  // v1 and v2 are 31 days old, one day past the limit. v3, at exactly 30 days, is not late yet,
  // and v4 has no date from which to count an age.
  stocker("ventes", json::array{vente("v1", jourPlus(-31)), vente("v2", jourPlus(-31)), vente("v3", jourPlus(-30)),
                                vente("v4", "")});
  // v1 paid in full; v2's receipt holds its amount as a text, which the sales page does not count.
  stocker("encaissements", json::array{recu("v1", 10000), recu("v2", "10000")});
  // The group is reported as a single alert. v2 stays in it although its receipt shows the full
  // 10000, so a change in how amounts are read would alter this count.
  const auto a = avec("impayes");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].titre, "1 facture(s) non soldée(s) depuis plus de 30 jours");
  EXPECT_EQ(a[0].detail, "VEN-v2 · Awa");
}

// With no record in the store there is nothing to save and no alert. Once a record exists, a
// missing backup is Attention, 7 days is still accepted, 10 days is Information and 31 days is
// Attention again.
TEST_F(Alertes, SauvegardeSelonLeContenuEtLAge) {
  struct Cas {
    const char* nom;
    bool enregistrement;
    std::optional<std::string> derniere;
    const char* attendu;
  } cas[] = {
      {"magasin vide", false, std::nullopt, nullptr},
      {"jamais sauvegardé", true, std::nullopt, "Attention | Aucune sauvegarde des données"},
      {"il y a 7 jours", true, jourPlus(-7) + "T09:00:00.000Z", nullptr},
      {"il y a 10 jours", true, jourPlus(-10) + "T09:00:00.000Z", "Information | Dernière sauvegarde il y a 10 jours"},
      {"il y a 31 jours", true, jourPlus(-31) + "T09:00:00.000Z", "Attention | Dernière sauvegarde il y a 31 jours"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Both keys are written in one call, so a round never sees its own record with the backup date
    // of the round before. An empty optional stands for a key without a value.
    ASSERT_TRUE(store->ecrireTextes(
        {{std::string(cle("formations")), c.enregistrement ? R"([{"id":"f1"}])" : std::optional<std::string>()},
         {std::string(cleSauvegardeDerniere), c.derniere}}));
    const auto a = avec("sauvegarde");
    if (!c.attendu) {
      EXPECT_TRUE(a.empty());
      continue;
    }
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(titres(a)[0], c.attendu);
    EXPECT_EQ(a[0].module, "parametres");
  }
}

// The fixtures trip several rules at once: pH 5 is dangerous, 10 deaths out of 90 + 10 fish make
// 10 %, p1 and the maintenance are a day late, the reading is 5 days old and no backup exists. The
// batch was stocked yesterday, so the missing-ration alert does not join the list.
TEST_F(Alertes, OrdreDesReglesGardeDansChaquePriorite) {
  stocker("bassins", json::array{bassinActif("b1", "Étang A")});
  stocker("lots", json::array{lotEnCours("l1", "b1", 100)});
  stocker("eau", json::array{releve("b1", jourPlus(-5), 5.0)});
  stocker("sante", json::array{soin("s1", "Réalisé", jourPlus(-1), {{"nbMorts", 10}}),
                               soin("p1", "Planifié", jourPlus(-1))});
  stocker("maintenances", json::array{json::object{{"code", "MNT-0001"}, {"statut", "Prévue"}, {"date", jourPlus(-1)},
                                                   {"description", "Pompe"}}});
  std::vector<std::string> ids;
  // The engine's order is taken as it comes. Sorting here would hide the very thing under test.
  for (const auto& a : calculer()) ids.push_back(a.id);
  // Urgent water before urgent mortality; then Attention; Information last, each in rule order.
  const std::vector<std::string> attendu{"eau-b1", "mort-l1", "plan-p1", "sauvegarde", "eau-manquant-b1", "maintenance"};
  EXPECT_EQ(ids, attendu);
}

// Compares the list kept between calls with one computed from nothing after each write. A rule
// missing from the dependencies of a table would leave an old alert in the kept list and show up
// as a difference.
TEST_F(Alertes, ListeGardeeEgaleAuCalculApresChaqueEcriture) {
  // The detail is part of the text, so a pond's new name counts as a difference even when the same
  // alerts remain.
  auto ids = [](const std::vector<Alerte>& a) {
    std::string t;
    for (const auto& x : a) t += x.id + "|" + x.titre + "|" + x.detail + "\n";
    return t;
  };
  // Each write touches one table: the rules reading it are computed again, the others kept.
  const std::pair<const char*, json::value> ecritures[] = {
      {"bassins", json::array{bassinActif("b1", "Étang A")}},
      {"lots", json::array{lotEnCours("l1", "b1", 100, jourPlus(-40))}},
      {"eau", json::array{releve("b1", jourPlus(-1), 5.0)}},
      {"sante", json::array{soin("s1", "Réalisé", jourPlus(-1), {{"nbMorts", 10}, {"prochainRappel", jourPlus(3)}})}},
      {"bassins", json::array{json::object{{"id", "b1"}, {"nom", "Étang renommé"}, {"statut", "Actif"}}}},
      {"stocks", json::array{json::object{{"id", "s1"}, {"produit", "Granulé"}, {"categorie", "Aliment"}, {"quantite", 20}}}},
      {"distributions", json::array{json::object{{"id", "d1"}, {"stockId", "s1"}, {"lotId", "l1"}, {"date", jourPlus(-1)},
                                                 {"quantite", 30}}}},
      {"lots", json::array{}},
  };
  for (const auto& [table, valeur] : ecritures) {
    SCOPED_TRACE(table);
    // A write through the store's records, as a page's command does (only that table's counter moves).
    std::vector<Ecriture> commit{{std::string(cle(table)), valeur}};
    ASSERT_TRUE(store->validerEcritures(std::move(commit)).ok);
    EXPECT_EQ(ids(*alertesDuJour(*store)), ids(calculer()));
  }
  // Guards the loop against passing on two empty lists: at the end, with the batch gone, an alert
  // must still be present.
  EXPECT_NE(ids(*alertesDuJour(*store)), "");
}

TEST_F(Alertes, BadgeGardeSuitLesEcrituresEtAvoueUnRegistreIllisible) {
  stocker("bassins", json::array{bassinActif("b1", "Étang A")});
  stocker("lots", json::array{lotEnCours("l1", "b1", 100)});
  // A backup dated today silences the backup alert, which would otherwise add one to the badge.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cleSauvegardeDerniere), jourPlus(0) + "T08:00:00.000Z"}}));
  json::value etat = appeler("cadre.etat");
  // The pond has no reading, so the Information alert for a missing reading exists at this point.
  // The badge still shows 0 because it leaves that priority out.
  EXPECT_EQ(etat.at("alertesASuivre").as_int64(), 0);
  EXPECT_FALSE(etat.at("alertesIncompletes").as_bool());

  // A pH of 5 read yesterday is Urgent and moves the badge to 1, which a count kept from the first
  // call would miss.
  stocker("eau", json::array{releve("b1", jourPlus(-1), 5.0)});
  etat = appeler("cadre.etat");
  EXPECT_EQ(etat.at("alertesASuivre").as_int64(), 1);

  // ecrireTextes stores the raw text, which lets the test plant content that does not parse. The
  // call must still answer and mark its count as incomplete instead of failing.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("sante")), "{pas un tableau"}}));
  etat = appeler("cadre.etat");
  EXPECT_TRUE(etat.at("alertesIncompletes").as_bool());
  const json::array illisibles = registresIllisiblesAlertes(*store);
  ASSERT_EQ(illisibles.size(), 1u);
  EXPECT_EQ(illisibles[0].as_string(), avertissementRegistreIllisible(cle("sante")));
}

// A domain without an advice of its own gets the general sentence. "Sauvegarde" is such a case, so
// the function returns a usable text for a name it does not know.
TEST(RecommandationParDomaine, DomaineConnuOuNon) {
  EXPECT_EQ(recommandationParDomaine("Ventes"), "Relancer les clients et n’enregistrer que les montants réellement reçus.");
  EXPECT_EQ(recommandationParDomaine("Sauvegarde"), "Examiner la situation dans le module concerné.");
}

}  // namespace
}  // namespace kemora::test
