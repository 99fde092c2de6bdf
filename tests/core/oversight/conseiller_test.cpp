// The advisor: its rules over quality, logistics and processing lines, its production items,
// the fallbacks, and its page (counters, filter, sources).
#include <gtest/gtest.h>

#include "core/oversight/alertes/alertes.hpp"
#include "core/oversight/conseiller/conseiller.hpp"
#include "core/store/dates.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

using conseiller::Conseil;

// Builds a row with a single field and no id. The rules tested with it look only at the status or
// the result, so nothing else is needed.
json::object champ(std::string_view nom, json::value v) { return json::object{{nom, std::move(v)}}; }
// The quantities are json::value because the cases need texts such as "120,5" with a decimal
// comma, and blanks, as well as plain numbers.
json::object transformation(json::value entree, json::value sortie, std::string_view unite = "kg",
                            std::string_view statut = "Terminée") {
  return json::object{{"quantiteEntree", entree}, {"quantiteSortie", sortie}, {"unite", unite}, {"statut", statut}};
}

// Flattens the list into one line so that a single string comparison covers ids, priorities,
// titles and order. An empty list gives an empty string.
std::string resume(const std::vector<Conseil>& liste) {
  std::string r;
  for (const auto& c : liste) r += (r.empty() ? "" : " | ") + c.id + " " + c.priorite + " " + c.titre;
  return r;
}

// One row of the table: the three registers given directly as arrays, plus ready-made production
// items, so the rules run without a store.
struct CasRegles {
  // Becomes the last part of the test's name in GoogleTest, so it must be unique in the table and
  // hold only letters, digits and underscores.
  const char* nom;
  json::array qualite, logistique, transformation;
  std::vector<Conseil> production;
  const char* attendu;  // ids, priorities and titles in order
};
class Regles : public ::testing::TestWithParam<CasRegles> {};

TEST_P(Regles, ConseilsDansLOrdreDesPriorites) {
  const auto& c = GetParam();
  EXPECT_EQ(resume(conseiller::calculerConseils(c.qualite, c.logistique, c.transformation, c.production)), c.attendu);
}

// Aggregate initialisation goes by position, so the order of Conseil's members matters here: id,
// then priority, with the title in fourth place.
const Conseil alerteSauvegarde{"alerte-sauvegarde", "Attention", "Données", "Aucune sauvegarde", "", ""};

// Yield is the mean of the lines' own rates. In the second case only 80 ÷ 120,5 = 66,4 % counts: a
// zero input, a blank unit and a blank output are left out. In the third, the 120 % line is
// flagged but stays in the mean: (35 + 40 + 120) ÷ 3 = 65 %. Items are ordered by priority, with
// rules before production items at equal priority. "vide" means no rows at all, "suivi" rows that
// trip no rule.
INSTANTIATE_TEST_SUITE_P(
    Sources, Regles,
    ::testing::Values(
        CasRegles{"resultatsSansCasseNiEspaces",
                  {champ("resultat", "Non conforme"), champ("resultat", "non conforme"), champ("resultat", " NON CONFORME "),
                   champ("resultat", "À vérifier"), champ("resultat", "a verifier"), champ("resultat", "Conforme"),
                   champ("resultat", 3)},
                  {},
                  {},
                  {},
                  "qualite-nc Urgent 3 contrôle(s) non conforme(s) | qualite-verif Attention 2 contrôle(s) à vérifier"},
        CasRegles{"livraisonsEtTransformations",
                  {},
                  {champ("statut", "Planifiée"), champ("statut", "En cours "), champ("statut", "en cours"),
                   champ("statut", "Livrée")},
                  {transformation("120,5", "80", "kg", "En cours"), transformation("0", "5"), transformation("10", "4", " "),
                   transformation("10", "", "kg")},
                  {},
                  "log-plan Attention 1 livraison(s) planifiée(s) | trans-cours Attention 1 lot(s) en cours | log-cours "
                  "Information 2 livraison(s) en cours | trans-rendement Information Rendement moyen observé : 66,4 %"},
        CasRegles{"sortieAuDessusDeLEntree",
                  {},
                  {},
                  {transformation("100", "35"), transformation("50", "20"), transformation("10", "12")},
                  {},
                  "trans-coherence Attention 1 lot(s) à contrôler | trans-rendement Information Rendement moyen observé : "
                  "65 %"},
        CasRegles{"productionApresLesRegles",
                  {champ("resultat", "À vérifier")},
                  {},
                  {},
                  {{"gmq", "Information", "Croissance", "Croissance", "", ""}, alerteSauvegarde},
                  "qualite-verif Attention 1 contrôle(s) à vérifier | alerte-sauvegarde Attention Aucune sauvegarde | gmq "
                  "Information Croissance"},
        CasRegles{"rienAAnalyser", {}, {}, {}, {}, "vide Information Aucune donnée opérationnelle à analyser"},
        CasRegles{"seulementUneAlerte", {}, {}, {}, {alerteSauvegarde}, "alerte-sauvegarde Attention Aucune sauvegarde"},
        CasRegles{"lignesSansSignal",
                  {champ("resultat", "Conforme")},
                  {champ("statut", "Livrée")},
                  {transformation("", "", "kg")},
                  {},
                  "suivi Information Aucune alerte détectée par les règles actuelles"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Runs the advisor on a real store, either through conseilsProduction alone or through the page
// command, which adds the rules on the registers and the fallbacks.
class Conseiller : public AvecCommandes {
 protected:
  std::vector<Conseil> production() { return conseiller::conseilsProduction(*store); }
  // The production item of a rule, or an empty one.
  Conseil item(std::string_view id) {
    for (auto& c : production())
      if (c.id == id) return c;
    // The empty item lets a test check for absence by comparing its id or title with "".
    return {};
  }
  // Each id is followed by a space, the last one too, which is why the expected strings end with
  // one.
  std::string ids() {
    std::string r;
    // The page is held in a variable because the loop refers into it; a temporary would be
    // destroyed before the loop body ran.
    const json::value page = appeler("conseiller.page");
    for (const auto& l : page.at("lignes").as_array()) r += std::string(l.at("id").as_string()) + " ";
    return r;
  }
  // The static counter gives each spawning a distinct id. It keeps running from one test to the
  // next, so no test may rely on a particular id.
  static json::object ponte(int oeufs, int larves, std::string_view issue = "Réussie") {
    static int n = 0;
    return json::object{{"id", "p" + std::to_string(++n)}, {"issue", issue}, {"nbOeufs", oeufs}, {"nbLarves", larves}};
  }
  // Fixed starting point for growth: 5 g on 2025-01-01. The code equals the id.
  static json::object lot(std::string_view id, std::string_view statut, int nombre) {
    return json::object{{"id", id}, {"code", id}, {"statut", statut}, {"nombreInitial", nombre},
                        {"poidsMoyenInitial", 5}, {"dateEmpoissonnement", "2025-01-01"}};
  }
  // cible decides whether the record belongs to a batch or to a breeder, whatever lotId holds. The
  // record carries no date, so it suits the cumulative figures and not the rules on a period.
  static json::object sante(std::string_view lotId, std::string_view statut, int morts, std::string_view cible = "Lot") {
    static int n = 0;
    return json::object{{"id", "s" + std::to_string(++n)}, {"lotId", lotId}, {"cible", cible}, {"statut", statut},
                        {"type", "Mortalité"}, {"nbMorts", morts}};
  }
};

struct CasEclosion {
  const char* nom;
  std::vector<std::pair<int, int>> pontes;  // eggs, larvae
  const char* titre;                        // "" when no item
};
// WithParamInterface adds the parameter without a second testing::Test base, which Conseiller
// already brings; TestWithParam would make that base ambiguous.
class Eclosion : public Conseiller, public ::testing::WithParamInterface<CasEclosion> {};

// The item appears below 50 % and from three counted spawnings: 1500 larvae for 3000 eggs is
// exactly 50 % and stays silent, while 1400 for 3000 gives 46,7 %. Two spawnings at 10 % are too
// few to conclude.
TEST_P(Eclosion, SeuilDeCinquantePourCentSurTroisPontes) {
  // If these two were counted, the case with two spawnings would reach four and raise the item,
  // and the 5000 eggs still waiting would pull the other rates down.
  json::array pontes{ponte(5000, 0, "En attente"), ponte(0, 0)};  // neither is counted
  for (auto [o, l] : GetParam().pontes) pontes.push_back(ponte(o, l));
  stocker("reproduction", pontes);
  // When the rule stays silent, item() returns an empty Conseil whose title equals the "" of the
  // table.
  EXPECT_EQ(item("eclosion").titre, GetParam().titre);
}

INSTANTIATE_TEST_SUITE_P(
    Pontes, Eclosion,
    ::testing::Values(CasEclosion{"exactementCinquante", {{1000, 400}, {1000, 500}, {1000, 600}}, ""},
                      CasEclosion{"sousCinquante", {{1000, 300}, {1000, 500}, {1000, 600}}, "Taux d’éclosion observé : 46,7 %"},
                      CasEclosion{"deuxPontesSeulement", {{1000, 100}, {1000, 100}}, ""}),
    [](const auto& info) { return std::string(info.param.nom); });

// Deaths count as the batch figures count them: realised records of a batch only.
TEST_F(Conseiller, PertesCumuleesCommeLesFiguresDesLots) {
  // The closed batch counts too: 600 + 400 = 1000 fish stocked.
  stocker("lots", json::array{lot("l1", "En cours", 600), lot("l2", "Terminé", 400)});
  // Only the first two records count: 150 + 60 = 210 deaths, or 21 %. The planned record, the
  // breeder's and the one of an unknown batch are large on purpose, so letting any of them in
  // would change the percentage.
  stocker("sante", json::array{sante("l1", "Réalisé", 150), sante("l2", "Réalisé", 60), sante("l1", "Planifié", 500),
                               sante("g1", "Réalisé", 900, "Géniteur"), sante("inconnu", "Réalisé", 900)});
  const Conseil survie = item("survie");
  EXPECT_EQ(survie.priorite, "Attention");
  EXPECT_EQ(survie.titre, "Pertes cumulées : 21 % des poissons empoissonnés");
  EXPECT_EQ(survie.explication, "210 mort(s) enregistrée(s) pour 1\u202F000 poisson(s) empoissonné(s).");

  // 200 dead of 1 000 is not above the 20 % bound.
  stocker("sante", json::array{sante("l1", "Réalisé", 140), sante("l2", "Réalisé", 60)});
  EXPECT_EQ(item("survie").id, "");
}

// Growth is shown from two batches in progress; the conversion index is "Attention" above 2.2.
TEST_F(Conseiller, CroissanceEtIndiceDeConversionMoyens) {
  // The id comes from the batch, so this helper suits one weighing per batch.
  auto pesee = [](std::string_view lotId, std::string_view date, double poids) {
    return json::object{{"id", "e-" + std::string(lotId)}, {"lotId", lotId}, {"date", date}, {"poidsMoyen", poids}};
  };
  auto ration = [](std::string_view lotId, double kg) {
    return json::object{{"id", "d-" + std::string(lotId)}, {"lotId", lotId}, {"quantite", kg}, {"unite", "kg"}};
  };
  // 5 g stocked on 2025-01-01: 1 g/j to 25 g in 20 days, 3 g/j to 35 g in 10 days.
  stocker("lots", json::array{lot("l1", "En cours", 100), lot("l2", "En cours", 100)});
  // Only l1 is weighed, so l2 has feed but no measured gain and is left out of the index: 5 kg for
  // 100 × 20 g = 2 kg gives 2,5 over one batch, above the 2.2 bound.
  stocker("echantillonnages", json::array{pesee("l1", "2025-01-21", 25)});
  // Gains of 2 kg and 3 kg: indices 2,5 and 1.
  stocker("distributions", json::array{ration("l1", 5), ration("l2", 3)});
  EXPECT_EQ(item("gmq").id, "");  // one batch with a growth only
  const Conseil ic = item("ic");
  EXPECT_EQ(ic.titre, "Indice de conversion moyen : 2,5");
  EXPECT_EQ(ic.priorite, "Attention");
  EXPECT_EQ(ic.explication, "1 lot(s) avec aliment distribué en kg et gain de biomasse mesuré.");

  // Weighing l2 brings both means to two batches: (1 + 3) ÷ 2 = 2 g/j, and (2,5 + 1) ÷ 2 = 1,75,
  // shown as 1,8 and back under the bound. Dividing total feed by total gain would give 8 ÷ 5 =
  // 1,6 instead.
  stocker("echantillonnages", json::array{pesee("l1", "2025-01-21", 25), pesee("l2", "2025-01-11", 35)});
  EXPECT_EQ(item("gmq").titre, "Croissance moyenne récente : 2 g/j");
  EXPECT_EQ(item("ic").titre, "Indice de conversion moyen : 1,8");
  EXPECT_EQ(item("ic").priorite, "Information");
}

TEST_F(Conseiller, MagasinVideOuSeulementDesPisciculteurs) {
  EXPECT_EQ(ids(), "vide ");
  // Fish farmers feed none of the advisor's own rules, but one such record makes the store worth
  // saving, so the backup alert replaces the "vide" fallback.
  stocker("pisciculteurs", json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"nom", "Maïga"}}});
  EXPECT_EQ(ids(), "alerte-sauvegarde ");
  const json::value l = appeler("conseiller.page").at("lignes").at(0);
  EXPECT_EQ(l.at("titre").as_string(), "Aucune sauvegarde des données");
  // The advice is looked up from the domain shown on the same row, which ties the page to the
  // alert module's texts without copying them here.
  EXPECT_EQ(l.at("recommandation").as_string(), recommandationParDomaine(l.at("domaine").as_string()));
}

// The kept page follows a write of one of its sources.
TEST_F(Conseiller, PageGardeeSuitSesSources) {
  // This first call is what fills the kept page; without it the check after the write would prove
  // nothing about refreshing.
  EXPECT_EQ(ids(), "vide ");
  ASSERT_TRUE(store->validerEcritures({Ecriture::ajouter(std::string(cle("qualite")),
                                                         json::object{{"id", "q1"}, {"resultat", "Non conforme"}})})
                  .ok);
  // The new record also ends the empty state of the store, so the backup alert comes with the
  // quality item, after it because it is less urgent.
  EXPECT_EQ(ids(), "qualite-nc alerte-sauvegarde ");
}

// Every alert of the engine, in its order, with the advice of its domain.
TEST_F(Conseiller, ToutesLesAlertesReprises) {
  // Stocked months earlier and never fed, the batches raise the missing-ration alert. The absent
  // backup raises another, so there are two alerts whose order can be compared.
  stocker("lots", json::array{lot("l1", "En cours", 100), lot("l2", "En cours", 100)});
  stocker("sante", json::array{sante("l1", "Planifié", 0)});
  // The day comes from the store's clock, so that this list and the advisor's are computed for the
  // same date.
  const auto alertes = calculerAlertes(*store, dateDuJour(store->horloge()));
  ASSERT_GE(alertes.size(), 2u);
  std::vector<Conseil> reprises;
  // production() also returns items such as gmq or ic; the "alerte-" prefix keeps only those taken
  // over from the alert engine.
  for (auto& c : production())
    if (c.id.starts_with("alerte-")) reprises.push_back(c);
  // Equal sizes are required before the loop indexes both lists with the same i.
  ASSERT_EQ(reprises.size(), alertes.size());
  for (std::size_t i = 0; i < alertes.size(); ++i) {
    EXPECT_EQ(reprises[i].id, "alerte-" + alertes[i].id);
    EXPECT_EQ(reprises[i].priorite, alertes[i].priorite);
    EXPECT_EQ(reprises[i].titre, alertes[i].titre);
    EXPECT_EQ(reprises[i].explication, alertes[i].detail);
    EXPECT_EQ(reprises[i].recommandation, recommandationParDomaine(alertes[i].domaine));
  }
}

TEST_F(Conseiller, PageCompteursFiltreEtSources) {
  stocker("qualite", json::array{champ("resultat", "Non conforme")});
  stocker("logistique", json::array{champ("statut", "Planifiée"), champ("statut", "En cours ")});
  stocker("lots", json::array{lot("l1", "Terminé", 10)});
  // A backup of the day before keeps the backup alert out, and the only batch is closed, so the
  // counters below depend on the quality and logistics rows alone.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cleSauvegardeDerniere), "2025-06-13T18:00:00.000Z"}}));
  const json::object v = appeler("conseiller.page").as_object();
  EXPECT_EQ(v.at("compteurs").at("urgent").as_string(), "1");
  EXPECT_EQ(v.at("compteurs").at("attention").as_string(), "1");
  EXPECT_EQ(v.at("compteurs").at("information").as_string(), "1");
  // Analysed rows, not items: 1 in quality, 2 in logistics and 1 batch make 4, while only 3 items
  // are listed.
  EXPECT_EQ(v.at("compteurs").at("analyses").as_string(), "4");
  EXPECT_EQ(v.at("lignes").as_array().size(), 3u);
  EXPECT_EQ(v.at("sources").at(1).at("lignes").to_number<int>(), 2);
  EXPECT_TRUE(v.at("avertissement").is_null());

  const json::object attention =
      appeler("conseiller.page", {{"filtres", json::object{{"priorite", "Attention"}}}}).as_object();
  ASSERT_EQ(attention.at("lignes").as_array().size(), 1u);
  EXPECT_EQ(attention.at("lignes").at(0).at("titre").as_string(), "1 livraison(s) planifiée(s)");
  EXPECT_EQ(attention.at("compteurs").at("urgent").as_string(), "1");  // the filter leaves the counters
}

// Two kinds of damage: quality holds valid JSON that is not a list, and lots holds text that does
// not parse. The page must still answer, leaving their content out.
TEST_F(Conseiller, SourceIllisibleNommeeEtComptéeVide) {
  stocker("logistique", json::array{champ("statut", "Planifiée")});
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("qualite")), "{\"non\": \"liste\"}"},
                                   {std::string(cle("lots")), "[illisible"}}));
  const json::object v = appeler("conseiller.page").as_object();
  EXPECT_EQ(v.at("avertissement").as_string(),
            "Format de stockage non reconnu : Qualité. Ces données sont exclues des conseils. Aucun enregistrement n'a été "
            "modifié.");
  EXPECT_TRUE(v.at("sources").at(0).at("illisible").as_bool());
  EXPECT_EQ(v.at("sources").at(0).at("lignes").to_number<int>(), 0);
  // Quality is already named in the warning above, so this list holds only the register behind the
  // production items.
  ASSERT_EQ(v.at("registresIllisibles").as_array().size(), 1u);
  EXPECT_NE(v.at("registresIllisibles").at(0).as_string().find("lots de poissons"), std::string::npos);
}

// A status with a trailing space is counted the same by the advisor and by business intelligence.
TEST_F(Conseiller, MemeStatutSurLesDeuxPages) {
  stocker("logistique", json::array{champ("statut", "En cours "), champ("statut", "EN COURS")});
  stocker("transformation", json::array{transformation("10", "5", "kg", "En cours ")});
  const json::object decision = appeler("decision.page").as_object();
  const json::object conseils = appeler("conseiller.page").as_object();
  // Indicators are read by position: 4 is deliveries in progress and 5 is processing in progress.
  // Reordering them on the decision page breaks these lines.
  EXPECT_EQ(decision.at("indicateurs").at(4).at("valeur").as_string(), "2");
  EXPECT_EQ(decision.at("indicateurs").at(5).at("valeur").as_string(), "1");
  // The closing "|" after each title lets the searches below match up to the end of a title and
  // not just its beginning.
  std::string titres;
  for (const auto& l : conseils.at("lignes").as_array()) titres += std::string(l.at("titre").as_string()) + "|";
  EXPECT_NE(titres.find("2 livraison(s) en cours|"), std::string::npos) << titres;
  EXPECT_NE(titres.find("1 lot(s) en cours|"), std::string::npos) << titres;
}

// Every spelling of a status, in any case and with or without its accents, counts once on both
// analysis pages; a different word does not.
TEST_F(Conseiller, AVerifierDansToutesSesGraphiesSurLesDeuxPages) {
  const struct {
    const char* resultat;
    bool compte;
  } cas[] = {{"À vérifier", true},  {"a verifier", true},  {"A VÉRIFIER", true}, {" à Vérifier ", true},
             {"À verifier", true},  {"a vérifier", true},  {"Vérifié", false},   {"À revérifier", false},
             {"Conforme", false}};
  json::array qualite;
  std::size_t attendu = 0;
  for (const auto& c : cas) {
    qualite.push_back(champ("resultat", c.resultat));
    // A bool adds 0 or 1, so the expected number follows the table: six spellings are accepted
    // here. The last three rows differ by a word or a prefix and must stay out.
    attendu += c.compte;
  }
  stocker("qualite", qualite);
  const json::object decision = appeler("decision.page").as_object();
  EXPECT_EQ(decision.at("indicateurs").at(7).at("libelle").as_string(), "Contrôles à vérifier");
  EXPECT_EQ(decision.at("indicateurs").at(7).at("valeur").as_string(), std::to_string(attendu));
  std::string titres;
  const json::value conseils = appeler("conseiller.page");
  for (const auto& l : conseils.at("lignes").as_array()) titres += std::string(l.at("titre").as_string()) + "|";
  // The advisor's title must carry the same number as the indicator above, which shows that both
  // pages compare statuses alike.
  EXPECT_NE(titres.find(std::to_string(attendu) + " contrôle(s) à vérifier|"), std::string::npos) << titres;
}

}  // namespace
}  // namespace kemora::test
