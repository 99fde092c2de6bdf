/*
 * Checks the state derived for a batch (fish left, losses, harvests, sales, survival, mean weight,
 * biomass), then the labels and the context that feeds it. The table-driven cases build a context
 * from JSON texts and compare the state reached through the batch's own groups with the one
 * computed from whole tables. The store-backed tests write raw tables first and build the context
 * afterwards, since they check how rows are read and which parts survive a write.
 */
#include "core/production/figures/etat_lot.hpp"

#include <gtest/gtest.h>

#include "core/store/cles.hpp"
#include "tests/core/production/figures/tables_test.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora {
namespace {

using test::table;

struct CasEtat {
  const char* nom;
  const char* lots;  // the batch under test is the first
  const char* sante;
  const char* echantillonnages;
  const char* production;
  const char* ventes;
  // The fish left are the initial number minus dead, harvested and sold, held at zero: 1000 - 50 -
  // 200 - 100 = 650, whereas 1000 - 1200 - 300 - 100 gives 0 and not -600.
  double effectif, morts, recoltes, vendus, kgRecoltes;
  // Percentage of the initial number that did not die; harvests and sales do not lower it. 50 dead
  // out of 1000 gives 95, and without an initial number there is no rate at all.
  std::optional<double> survie;
  double poidsMoyen;
  // Date of the weight used: the chosen sampling's, or the stocking date when the initial weight
  // serves. It is empty when the batch has no stocking date either.
  const char* datePoids;
  // In kilograms, from a mean weight in grams: 650 fish at 5 g give 3250 g, so 3.25.
  double biomasse;
};

class Etat : public ::testing::TestWithParam<CasEtat> {};

constexpr const char* lotMille =
    R"([{"id":"L1","code":"LOT-0001","statut":"En cours","nombreInitial":1000,"poidsMoyenInitial":5,"dateEmpoissonnement":"2024-01-01"}])";
// Same batch once closed: its remaining number and biomass drop to zero, while survival and last
// weight are still reported.
constexpr const char* lotMilleFerme =
    R"([{"id":"L1","code":"LOT-0001","statut":"Récolté","nombreInitial":1000,"poidsMoyenInitial":5,"dateEmpoissonnement":"2024-01-01","dateFin":"2024-06-01"}])";

TEST_P(Etat, etatDuLot) {
  const auto& c = GetParam();
  // Positional order: batches, ponds, samplings, health, harvests, sales, then a table these cases
  // do not use. The four tables dereferenced further down must not be null, which is why an empty
  // text is turned into an empty array.
  const ContexteProduction ctx(TablesProduction{table(c.lots), nullptr, table(c.echantillonnages), table(c.sante),
                                                table(c.production), table(c.ventes), nullptr});
  const auto& lot = ctx.lots()[0].get_object();
  const EtatLot e = etatDuLot(ctx, lot);
  EXPECT_DOUBLE_EQ(e.effectif, c.effectif);
  EXPECT_DOUBLE_EQ(e.morts, c.morts);
  EXPECT_DOUBLE_EQ(e.recoltes, c.recoltes);
  EXPECT_DOUBLE_EQ(e.vendus, c.vendus);
  EXPECT_DOUBLE_EQ(e.kgRecoltes, c.kgRecoltes);
  EXPECT_EQ(e.survie, c.survie);
  EXPECT_DOUBLE_EQ(e.poidsMoyen, c.poidsMoyen);
  EXPECT_EQ(e.datePoids, c.datePoids);
  EXPECT_DOUBLE_EQ(e.biomasse, c.biomasse);

  // The whole tables give the same state as the batch's own groups.
  const auto& t = ctx.tables();
  // This overload receives rows of every batch and has to filter them itself, so the cases that
  // include rows of L2 also test that filter.
  const EtatLot entier =
      etatDuLot(lot, fiches(*t.sante), fiches(*t.echantillonnages), fiches(*t.production), fiches(*t.ventes));
  EXPECT_EQ(boost::json::value(versJson(entier)), boost::json::value(versJson(e)));
}

// Harvested kilograms add up only weight units: 1.2 tonnes counts as 1200, while 40 "unités" adds
// nothing although its 50 fish leave the stock. Only sales of live fish reduce the number. The
// mean weight comes from the latest dated sampling with a positive weight, whatever the row order;
// on equal dates the later row in the table wins, so 90 beats 80.
INSTANTIATE_TEST_SUITE_P(
    Cas, Etat,
    ::testing::Values(
        CasEtat{"mortsRecoltesVendus", lotMille,
                R"([{"id":"s1","statut":"Réalisé","cible":"Lot","lotId":"L1","nbMorts":30},
                    {"id":"s2","statut":"Réalisé","cible":"Lot","lotId":"L1","nbMorts":"20"}])",
                "", R"([{"id":"p1","lotId":"L1","nombrePoissons":200,"quantite":50,"unite":"kg"}])",
                R"([{"id":"v1","nature":"Poissons vivants","lotId":"L1","quantite":100}])", 650, 50, 200, 100, 50, 95, 5,
                "2024-01-01", 3.25},
        // Statuses are matched trimmed and in any case, as on every page that counts them.
        CasEtat{"statutsAuxEspacesEtALaCasse",
                R"([{"id":"L1","code":"LOT-0001","statut":" en COURS ","nombreInitial":1000,"poidsMoyenInitial":5,"dateEmpoissonnement":"2024-01-01"}])",
                R"([{"id":"s1","statut":"réalisé ","cible":"Lot","lotId":"L1","nbMorts":30}])", "", "", "", 970, 30, 0,
                0, 0, 97, 5, "2024-01-01", 4.85},
        CasEtat{"santeQuiNeComptePas", lotMille,
                R"([{"id":"s1","statut":"Planifié","cible":"Lot","lotId":"L1","nbMorts":30},
                    {"id":"s2","statut":"Réalisé","cible":"Géniteur","lotId":"L1","nbMorts":20},
                    {"id":"s3","statut":"Réalisé","cible":"Lot","lotId":"L2","nbMorts":10}])",
                "", "", "", 1000, 0, 0, 0, 0, 100, 5, "2024-01-01", 5},
        CasEtat{"recolteEnTonnesEtEnUnites", lotMille, "", "",
                R"([{"id":"p1","lotId":"L1","nombrePoissons":300,"quantite":1.2,"unite":"tonnes"},
                    {"id":"p2","lotId":"L1","nombrePoissons":"50","quantite":40,"unite":"unités"}])",
                "", 650, 0, 350, 0, 1200, 100, 5, "2024-01-01", 3.25},
        CasEtat{"venteDAutreNature", lotMille, "", "", "",
                R"([{"id":"v1","nature":"Poisson frais","lotId":"L1","quantite":100}])", 1000, 0, 0, 0, 0, 100, 5,
                "2024-01-01", 5},
        CasEtat{"sortiesAuDelaDuStock", lotMille,
                R"([{"id":"s1","statut":"Réalisé","cible":"Lot","lotId":"L1","nbMorts":1200}])", "",
                R"([{"id":"p1","lotId":"L1","nombrePoissons":300}])",
                R"([{"id":"v1","nature":"Poissons vivants","lotId":"L1","quantite":100}])", 0, 1200, 300, 100, 0, 0, 5,
                "2024-01-01", 0},
        CasEtat{"lotFerme", lotMilleFerme,
                R"([{"id":"s1","statut":"Réalisé","cible":"Lot","lotId":"L1","nbMorts":100}])",
                R"([{"id":"e1","lotId":"L1","date":"2024-05-01","poidsMoyen":300}])", "", "", 0, 100, 0, 0, 0, 90, 300,
                "2024-05-01", 0},
        CasEtat{"sansEchantillonnage", lotMille, "", "", "", "", 1000, 0, 0, 0, 0, 100, 5, "2024-01-01", 5},
        CasEtat{"dernierEchantillonnageParDate", lotMille, "",
                R"([{"id":"e3","lotId":"L1","date":"2024-03-01","poidsMoyen":80},
                    {"id":"e1","lotId":"L1","date":"2024-02-01","poidsMoyen":40},
                    {"id":"e4","lotId":"L1","date":"2024-04-01","poidsMoyen":0},
                    {"id":"e5","lotId":"L2","date":"2024-05-01","poidsMoyen":500}])",
                "", "", 1000, 0, 0, 0, 0, 100, 80, "2024-03-01", 80},
        CasEtat{"memeDateLeDernierDeLaTable", lotMille, "",
                R"([{"id":"e1","lotId":"L1","date":"2024-03-01","poidsMoyen":80},
                    {"id":"e2","lotId":"L1","date":"2024-03-01","poidsMoyen":90}])",
                "", "", 1000, 0, 0, 0, 0, 100, 90, "2024-03-01", 90},
        CasEtat{"sansEffectifInitial",
                R"([{"id":"L1","code":"LOT-0001","statut":"En cours","nombreInitial":"","poidsMoyenInitial":5}])", "", "",
                "", "", 0, 0, 0, 0, 0, std::nullopt, 5, "", 0}),
    [](const auto& info) { return std::string(info.param.nom); });

using test::AvecMagasin;

// Harvest and sales rows without an id still count; the lenient reader would drop them.
TEST_F(AvecMagasin, recoltesEtVentesSansIdentifiantComptent) {
  ASSERT_TRUE(support->ecrire(cle("lots"), lotMille));
  ASSERT_TRUE(support->ecrire(cle("production"), R"([{"lotId":"L1","nombrePoissons":200,"quantite":0.5,"unite":"tonnes"}])"));
  // The second row is a bare string: it must be passed over without upsetting the sale before it.
  ASSERT_TRUE(support->ecrire(cle("ventes"), R"([{"nature":"Poissons vivants","lotId":"L1","quantite":100},"ligne"])"));
  ASSERT_TRUE(support->ecrire(cle("sante"),
                              R"([{"statut":"Réalisé","cible":"Lot","lotId":"L1","nbMorts":40},
                                  {"id":"s2","statut":"Réalisé","cible":"Lot","lotId":"L1","nbMorts":10}])"));
  const ContexteProduction ctx(*store);
  // The lookup returns a pointer that is null for an unknown identifier, so L1 has to be in the
  // table written above.
  const EtatLot e = etatDuLot(ctx, *ctx.lot("L1"));
  EXPECT_EQ(e.recoltes, 200);
  EXPECT_EQ(e.kgRecoltes, 500);
  EXPECT_EQ(e.vendus, 100);
  EXPECT_EQ(e.morts, 10);  // health records are read leniently: the row without an id is not one
  // 1000 - 10 dead - 200 harvested - 100 sold; counting the 40 deaths without an id would give
  // 650.
  EXPECT_EQ(e.effectif, 690);
}

TEST(LibelleLot, codeEtNom) {
  const auto avecNom = test::objet(R"({"code":"LOT-0001","nom":"Bassin nord"})");
  const auto sansNom = test::objet(R"({"code":"LOT-0002","nom":""})");
  const auto sansCode = test::objet(R"({"nom":"Essai"})");
  EXPECT_EQ(libelleLot(&avecNom), "LOT-0001 · Bassin nord");
  EXPECT_EQ(libelleLot(&sansNom), "LOT-0002");
  // Only an empty or absent name removes the separator; an absent code leaves it at the front.
  EXPECT_EQ(libelleLot(&sansCode), " · Essai");
  EXPECT_EQ(libelleLot(nullptr), "Lot non retrouvé");
}

TEST(ContexteProduction, indexEtGroupes) {
  // L1 sits in B1 but its transfers mention both ponds, L3 has no pond, and one health row carries
  // a numeric batch identifier that must not break the grouping.
  const ContexteProduction ctx(TablesProduction{
      table(R"([{"id":"L1","bassinId":"B1","transferts":[{"date":"2024-02-01","deBassinId":"B2","versBassinId":"B1"},
                                                         {"date":"2024-01-15","deBassinId":"B1","versBassinId":"B2"}]},
                {"id":"L2","bassinId":"B2"},{"id":"L3"}])"),
      table(R"([{"id":"B1"},{"id":"B2"}])"), nullptr,
      table(R"([{"id":"s1","lotId":"L2"},{"id":"s2","lotId":"L1"},{"id":"s3","lotId":"L2"},{"id":"s4","lotId":7}])"),
      nullptr, nullptr, nullptr});
  // Addresses are compared, not contents: the index has to point into the context's own table
  // rather than to copies.
  EXPECT_EQ(ctx.lot("L2"), &ctx.lots()[1].get_object());
  EXPECT_EQ(ctx.lot("inconnu"), nullptr);
  EXPECT_EQ(ctx.bassin("B2"), &ctx.bassins()[1].get_object());
  ASSERT_EQ(ctx.santeDuLot("L2").size(), 2u);
  // Groups keep the table's order, so s3 comes after s1 even though a row of L1 stands between
  // them.
  EXPECT_EQ(texteJson(*ctx.santeDuLot("L2")[1]), R"({"id":"s3","lotId":"L2"})");
  EXPECT_TRUE(ctx.santeDuLot("L3").empty());
  // L1 is in B1 and also left it once: listed once; it left B2 too.
  ASSERT_EQ(ctx.lotsDuBassin("B1").size(), 1u);
  ASSERT_EQ(ctx.lotsDuBassin("B2").size(), 2u);
  // Batches follow the order of the batch table, not the order in which they entered the pond.
  EXPECT_EQ(ctx.lotsDuBassin("B2")[0], ctx.lot("L1"));
  EXPECT_EQ(ctx.lotsDuBassin("B2")[1], ctx.lot("L2"));
  EXPECT_TRUE(ctx.lotsDuBassin("").empty());  // L3 has no pond
}

// The store's context is kept in one part per table: a write rebuilds the part of its table only,
// and the context read after it is the one built afresh from the tables.
TEST_F(AvecMagasin, contexteGardeLesPartiesDesAutresTables) {
  ASSERT_TRUE(support->ecrire(cle("lots"), lotMille));
  ASSERT_TRUE(support->ecrire(cle("echantillonnages"), R"([{"id":"e1","lotId":"L1","date":"2024-02-01"}])"));
  ASSERT_TRUE(support->ecrire(cle("sante"), R"([{"id":"s1","lotId":"L1","cible":"Lot","statut":"Réalisé","nbMorts":3}])"));
  const auto avant = contexteProduction(*store);
  // The group's address is noted before the write; finding the same address afterwards proves that
  // the group was not rebuilt.
  const Fiches* echantillonnagesAvant = &avant->echantillonnagesDuLot("L1");
  // The write goes through the store, unlike the raw ones above, so that the store can tell which
  // table changed.
  ASSERT_TRUE(store->validerEcritures({Ecriture::ajouter(std::string(cle("sante")),
                                                         test::objet(R"({"id":"s2","lotId":"L1","cible":"Lot","statut":"Réalisé","nbMorts":4})"))})
                  .ok);
  const auto apres = contexteProduction(*store);
  EXPECT_NE(apres, avant);
  EXPECT_EQ(&apres->echantillonnagesDuLot("L1"), echantillonnagesAvant);  // the samplings' part was kept
  ASSERT_EQ(apres->santeDuLot("L1").size(), 2u);
  // An added record goes to the head of its table, so s2 precedes the older s1.
  EXPECT_EQ(texteJson(*apres->santeDuLot("L1")[0]), R"({"id":"s2","lotId":"L1","cible":"Lot","statut":"Réalisé","nbMorts":4})");
  const ContexteProduction frais(lireTablesProduction(*store));
  // 3 + 4 deaths: the reused context must include the new record just as the fresh one does.
  EXPECT_EQ(etatDuLot(*apres, *apres->lot("L1")).morts, 7);
  EXPECT_EQ(etatDuLot(frais, *frais.lot("L1")).morts, 7);
  EXPECT_EQ(apres->santeDuLot("L1").size(), frais.santeDuLot("L1").size());
  EXPECT_EQ(apres->echantillonnagesDuLot("L1").size(), frais.echantillonnagesDuLot("L1").size());
}

}  // namespace
}  // namespace kemora
