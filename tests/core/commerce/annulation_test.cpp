// Cancelling a sale, a purchase, a ration or a cash receipt: every figure the record fed is as if it
// had never been entered, the trail stays (the record marked, the reversing movement or entry);
// the refusals write nothing; a refused write at any record of the commit leaves every text as it
// was; a backup with cancellations comes back byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/verification.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// The default reason of annuler; the tests look for it unchanged in movements, entries, marks and
// documents.
constexpr std::string_view motif = "Erreur de saisie : 15 kg et non 150 kg";

// Common ground of the cancellation tests. The sale, purchase, ration and receipt helpers each
// record one thing and return its id, annuler cancels it, and two snapshots judge the result:
// chiffres gathers what the pages show, which a cancellation must bring back as it was, and textes
// gathers the raw stored texts, which a refusal must leave unchanged.
class Annulation : public AvecFerme {
 public:
  // The cases of the register table below drive the fixture from outside it.
  using AvecCommandes::appeler;
  using AvecCommandes::refus;
  using AvecFerme::lot;
  using AvecFerme::tableStockee;

  // One batch, LOT-0001 in b1, and two articles: 10 kg of smoked fish to sell and 50 kg of feed to
  // hand out. The id of the batch is kept because sales of live fish, rations and chiffres all
  // need it.
  void SetUp() override {
    AvecFerme::SetUp();
    lotId = empoissonner("Tilapia A", "b1", "2025-05-15", 100, 5);
    stocker("stocks", json::array{json::object{{"id", "s1"}, {"code", "STK-0001"}, {"produit", "Poisson fumé"},
                                               {"categorie", "Production"}, {"quantite", 10}, {"unite", "kg"},
                                               {"seuilAlerte", 0}},
                                  json::object{{"id", "al"}, {"code", "STK-0002"}, {"produit", "Granulé 3 mm"},
                                               {"categorie", "Aliment"}, {"quantite", 50}, {"unite", "kg"},
                                               {"seuilAlerte", 0}}});
  }

  // Every figure a sale, purchase, ration or receipt feeds, as the pages show them.
  json::object chiffres() {
    // One key per group of figures, so that a difference is reported under the page it comes from.
    // What the trail is meant to change is left out: cancelled sales, batches other than the
    // set-up's, and the last card of the feed and finance pages. Those two cards must stay in last
    // place for pop_back to remove the right one.
    json::object c;
    const json::value ventes = appeler("ventes.page");
    c["ventes"] = ventes.at("cartes");
    c["encaisse"] = json::array{};
    // A cancelled sale stays listed, so its row is skipped; otherwise the array would be one
    // longer than before the sale.
    for (const auto& l : ventes.at("lignes").as_array())
      if (!l.at("annulee").as_bool()) c["encaisse"].as_array().push_back(l.at("recu"));
    json::object stocks;
    // Keyed by id and reduced to the quantity, so the order of the rows and the article's other
    // fields do not count.
    for (const auto& v : tableStockee("stocks")) stocks[v.at("id").as_string()] = v.at("quantite");
    c["stocks"] = stocks;
    const json::value lots = appeler("lots.page");
    c["lots"] = lots.at("cartes");
    // Just the set-up's batch: a cancelled purchase of fry leaves its own batch behind, marked as
    // cancelled.
    for (const auto& l : lots.at("lignes").as_array())
      if (l.at("id").as_string() == lotId) c["lot"] = l;
    const json::value alimentation = appeler("alimentation.page");
    json::array cartes = alimentation.at("cartes").as_array();
    cartes.pop_back();  // "Mouvements": the history keeps the reversal
    c["alimentation"] = cartes;
    c["conseils"] = alimentation.at("conseils");
    c["aliments"] = alimentation.at("aliments");
    json::array finances = appeler("finances.page").at("cartes").as_array();
    finances.pop_back();  // "Opérations": the ledger keeps the reversing entry
    c["finances"] = finances;
    json::object tableau = appeler("dashboard.page").as_object();
    // The dashboard is compared on these fields alone; at throws if the page loses one of them.
    for (auto champ : {"impact", "especes", "economie", "annuel", "mouvements"}) c[champ] = tableau.at(champ);
    c["alertes"] = appeler("alertes.page").at("lignes");
    c["bassins"] = appeler("bassins.page").at("lignes");
    return c;
  }

  // Reads the storage layer under the store, key by key, so two equal maps mean that no stored
  // text changed. A key without a text reads as empty.
  std::map<std::string, std::string> textes() {
    std::map<std::string, std::string> t;
    for (const auto& c : support->cles()) t[c] = support->lire(c).value_or("");
    return t;
  }

  // Gives back the whole answer, accepted or refused; where the refusal's text is enough, the
  // tests call refus instead.
  json::object annuler(std::string_view commande, std::string_view id, std::string_view m = motif) {
    return soumettre(commande, {{"id", id}, {"motif", m}});
  }

  // Draws on s1, which holds 10 kg at the start.
  std::string vendreProduit(double quantite) {
    return creer("ventes", json::object{{"nature", "Produit"}, {"client", "Hôtel du fleuve"}, {"stockId", "s1"},
                                        {"quantite", quantite}, {"prixUnitaire", 1000}, {"paiement", "À crédit"}});
  }
  // Draws on the set-up's batch at 1250 a fish: 8 fish make 10000, so a receipt of 4000 pays part
  // of the sale.
  std::string vendreVivants(double nombre) {
    return creer("ventes", json::object{{"nature", "Poissons vivants"}, {"client", "Awa"}, {"lotId", lotId},
                                        {"quantite", nombre}, {"prixUnitaire", 1250}, {"paiement", "Espèces"}});
  }
  // The form has a label from the start, so that a purchase of equipment passes without extra; a
  // key in extra replaces the form's own.
  std::string acheter(std::string_view nature, json::object extra = {}) {
    json::object f{{"date", "2025-06-14"}, {"fournisseur", "Provenderie"}, {"nature", nature},
                   {"montant", "12500"},   {"modePaiement", "Espèces"},   {"libelle", "Filet"}};
    for (auto& [k, v] : extra) f[k] = v;
    return creer("achats", f);
  }
  std::string distribuer(double quantite) {
    return creer("alimentation", json::object{{"lotId", lotId}, {"stockId", "al"}, {"quantite", quantite},
                                              {"date", "2025-06-14"}, {"observations", ""}});
  }
  // The new receipt is the newest row and so sits at [0], which holds as long as the call has
  // succeeded. The check is an EXPECT because GoogleTest's ASSERT macros return without a value
  // and cannot stand in a function that returns one.
  std::string encaisser(const std::string& venteId, double montant) {
    const json::value r = appeler("ventes.encaisser", {{"venteId", venteId}, {"montant", montant},
                                                       {"date", "2025-06-14"}, {"mode", "Espèces"}});
    EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
    return std::string(tableStockee("encaissements")[0].at("id").as_string());
  }
  // A missing row is recorded as a failure with its table and id; the empty object returned then
  // makes the caller's at throw, with the cause already in the log.
  json::object fiche(std::string_view table, std::string_view id) {
    for (const auto& v : tableStockee(table))
      if (v.at("id").as_string() == id) return v.as_object();
    ADD_FAILURE() << table << " sans " << id;
    return {};
  }
  // Newest rows come first, so right after a cancellation [0] is the movement that reverses; the
  // table must not be empty. The same goes for the entries below.
  json::object dernierMouvement() { return tableStockee("mouvements")[0].as_object(); }
  json::object derniereEcriture() { return tableStockee("finances")[0].as_object(); }

  // Id of LOT-0001, set again for each test.
  std::string lotId;
};

// ---- every register: cancelled, its figures are as if never entered, except the trail ----

struct CasRegistre {
  // Becomes part of the test's name, so it is made of letters alone.
  const char* nom;
  const char* commande;
  std::function<void(Annulation&)> preparer;  // what exists before the record (a receipt's sale)
  // Makes the record and returns the id that commande will cancel.
  std::function<std::string(Annulation&)> creer;
  // The exact answer to the cancellation, codes included: they are known in advance because each
  // test starts from a new farm.
  std::string notice;
  // Checks what must remain after the cancellation, which differs from one register to the next.
  std::function<void(Annulation&, const std::string& id)> trace;
};

class AnnulationParRegistre : public Annulation, public ::testing::WithParamInterface<CasRegistre> {
 public:
  // Carries the sale from preparer to creer in the receipt case. The lambdas receive an
  // Annulation& and cast it down to reach this field, which holds because casRegistres is run by
  // this suite alone.
  std::string venteId;
};

// The order matters: preparer runs before the first snapshot, so the sale that a receipt belongs
// to is part of the baseline and not of the difference. The record is then made, cancelled, and
// each figure compared with that baseline.
TEST_P(AnnulationParRegistre, CommeSiJamaisSaisiSaufLaTrace) {
  const CasRegistre& cas = GetParam();
  if (cas.preparer) cas.preparer(*this);
  const json::object avant = chiffres();
  const std::string id = cas.creer(*this);
  ASSERT_FALSE(id.empty());
  // Without this check, a record that moves no figure would pass the comparison below and prove
  // nothing.
  EXPECT_NE(chiffres(), avant) << "le cas doit nourrir au moins un chiffre";
  const json::object r = annuler(cas.commande, id);
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  const json::object apres = chiffres();
  // Compared key by key, so a failure names the case and the figure instead of printing two whole
  // objects.
  for (const auto& [cle, valeur] : avant) EXPECT_EQ(apres.at(cle), valeur) << cas.nom << " · " << cle;
  cas.trace(*this, id);
}

// From a command to its stored table. ventes.annulerEncaissement begins like the other sales
// command, so it is matched by its whole name before the fallback to ventes; rations are stored
// under distributions, not under the alimentation of their command.
std::string table(const char* commande) {
  const std::string_view c = commande;
  return c.starts_with("achats") ? "achats" : c.starts_with("alimentation") ? "distributions"
         : c == "ventes.annulerEncaissement"                               ? "encaissements"
                                                                           : "ventes";
}

// Numbers start at 0001 in each test. A purchase or a receipt writes FIN-0001 when it is recorded,
// so its reversal is FIN-0002; the notices of sales and rations name no entry.
const CasRegistre casRegistres[] = {
    {"venteDeProduit", "ventes.annuler", nullptr, [](Annulation& t) { return t.vendreProduit(4); },
     "Vente VTE-0001 annulée · quantité remise en stock",
     [](Annulation& t, const std::string&) {
       // The sale left 6 kg of the 10 in s1, and the 4 kg sold come back through an entry
       // movement.
       const json::object m = t.dernierMouvement();
       EXPECT_EQ(m.at("type").as_string(), "Entrée");
       EXPECT_EQ(m.at("stockId").as_string(), "s1");
       EXPECT_EQ(m.at("quantite").to_number<double>(), 4);
       EXPECT_EQ(m.at("motif").as_string(), "Annulation VTE-0001 · " + std::string(motif));
       EXPECT_EQ(t.tableStockee("finances").size(), 0u) << "une vente ne passe aucune écriture";
     }},
    {"venteDePoissonsVivants", "ventes.annuler", nullptr, [](Annulation& t) { return t.vendreVivants(30); },
     "Vente VTE-0001 annulée · 30 poisson(s) remis dans le lot LOT-0001",
     [](Annulation& t, const std::string&) { EXPECT_EQ(t.tableStockee("mouvements").size(), 0u); }},
    {"achatDAliment", "achats.annuler", nullptr,
     [](Annulation& t) { return t.acheter("Aliments", {{"stockId", "al"}, {"quantite", "150"}}); },
     "Achat ACH-0001 annulé · écriture FIN-0002",
     [](Annulation& t, const std::string& id) {
       // The purchase took al from 50 to 200 kg, so the way back is an exit of the same 150 kg,
       // from 200 to 50.
       const json::object m = t.dernierMouvement();
       EXPECT_EQ(m.at("type").as_string(), "Sortie");
       EXPECT_EQ(m.at("quantite").to_number<double>(), 150);
       EXPECT_EQ(m.at("avant").to_number<double>(), 200);
       EXPECT_EQ(m.at("apres").to_number<double>(), 50);
       EXPECT_EQ(m.at("motif").as_string(), "Annulation ACH-0001 · " + std::string(motif));
       const json::object e = t.derniereEcriture();
       // The expense is not deleted: an income of the same 12500 in the same category offsets it,
       // so the balance returns to what it was.
       EXPECT_EQ(e.at("type").as_string(), "Recette");
       EXPECT_EQ(e.at("categorie").as_string(), "Aliment");
       EXPECT_EQ(e.at("montant").to_number<double>(), 12500);
       EXPECT_EQ(e.at("libelle").as_string(), "Annulation de l’achat ACH-0001 · " + std::string(motif));
       EXPECT_EQ(e.at("origine").as_string(), "Annulation ACH-0001");
       // The reversal points at both the purchase and the entry it offsets.
       EXPECT_EQ(e.at("annuleId").as_string(), id);
       EXPECT_EQ(e.at("ecritureAnnuleeId"), t.fiche("achats", id).at("financeId"));
       // Deleting the reversal alone would leave the expense counted for a cancelled purchase, so
       // the ledger refuses it.
       EXPECT_EQ(t.refus("finances.supprimer", {{"id", e.at("id")}}),
                 "Écriture liée à un autre module : suppression interdite");
     }},
    {"achatDAlevins", "achats.annuler", nullptr,
     [](Annulation& t) {
       // b2, because b1 already holds the set-up's batch.
       return t.acheter("Alevins / juvéniles", {{"nombre", "2000"}, {"poidsMoyen", "0,5"}, {"bassinId", "b2"}});
     },
     "Achat ACH-0001 annulé · écriture FIN-0002",
     [](Annulation& t, const std::string& id) {
       // The batch made by the purchase is kept, closed on the day of the cancellation and marked
       // with the reason.
       const json::object l = t.lot(t.fiche("achats", id).at("lotId").as_string());
       EXPECT_EQ(l.at("statut").as_string(), "Annulé");
       EXPECT_EQ(l.at("dateFin").as_string(), "2025-06-14");
       EXPECT_EQ(l.at("annulation").at("motif").as_string(), motif);
       EXPECT_EQ(t.derniereEcriture().at("categorie").as_string(), "Achat d'alevins");
       EXPECT_EQ(t.derniereEcriture().at("type").as_string(), "Recette");
     }},
    {"achatDeMateriel", "achats.annuler", nullptr, [](Annulation& t) { return t.acheter("Matériel"); },
     "Achat ACH-0001 annulé · écriture FIN-0002",
     [](Annulation& t, const std::string&) {
       EXPECT_EQ(t.derniereEcriture().at("categorie").as_string(), "Matériel");
       // Equipment never entered the stock, so there is no movement to undo.
       EXPECT_EQ(t.tableStockee("mouvements").size(), 0u);
     }},
    {"ration", "alimentation.annuler", nullptr, [](Annulation& t) { return t.distribuer(5); },
     "Ration ALI-0001 annulée · aliment remis en stock",
     [](Annulation& t, const std::string&) {
       // The ration took al from 50 to 45 kg; an entry of the same 5 kg brings it back.
       const json::object m = t.dernierMouvement();
       EXPECT_EQ(m.at("type").as_string(), "Entrée");
       EXPECT_EQ(m.at("quantite").to_number<double>(), 5);
       EXPECT_EQ(m.at("motif").as_string(), "Annulation ALI-0001 · " + std::string(motif));
     }},
    {"encaissement", "ventes.annulerEncaissement",
     [](Annulation& t) { static_cast<AnnulationParRegistre&>(t).venteId = t.vendreVivants(8); },
     [](Annulation& t) { return t.encaisser(static_cast<AnnulationParRegistre&>(t).venteId, 4000); },
     "Encaissement REC-0001 annulé · écriture FIN-0002",
     [](Annulation& t, const std::string& id) {
       // The mirror of the purchases: money received is undone by an expense, in the category of
       // the sale.
       const json::object e = t.derniereEcriture();
       EXPECT_EQ(e.at("type").as_string(), "Dépense");
       EXPECT_EQ(e.at("categorie").as_string(), "Vente de poissons");
       EXPECT_EQ(e.at("annuleCode").as_string(), "REC-0001");
       EXPECT_EQ(e.at("annuleId").as_string(), id);
       // The sale is open to payment again, for its whole amount.
       const json::value ligne = t.appeler("ventes.page").at("lignes").at(0);
       EXPECT_EQ(ligne.at("etat").as_string(), "À confirmer");
       EXPECT_TRUE(ligne.at("encaissable").as_bool());
     }},
};

// Every TEST_P of this suite runs on the seven cases, including the two defined further down.
INSTANTIATE_TEST_SUITE_P(Registres, AnnulationParRegistre, ::testing::ValuesIn(casRegistres),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_P(AnnulationParRegistre, LigneBarreeAvecSonMotifEtMarqueStockee) {
  const CasRegistre& cas = GetParam();
  if (cas.preparer) cas.preparer(*this);
  const std::string id = cas.creer(*this);
  ASSERT_TRUE(annuler(cas.commande, id).at("ok").as_bool());
  // The record must still be in its table, with the day, the reason and a time stamp added under
  // annulation.
  const json::object f = fiche(table(cas.commande), id);
  EXPECT_EQ(f.at("annulation").at("date").as_string(), "2025-06-14");
  EXPECT_EQ(f.at("annulation").at("motif").as_string(), motif);
  EXPECT_FALSE(f.at("annulation").at("horodatage").as_string().empty());
  // Listed still, with its reason.
  const json::value vue = table(cas.commande) == "encaissements" ? appeler("ventes.page").at("encaissements")
                          : table(cas.commande) == "distributions" ? appeler("alimentation.page").at("lignes")
                                                                   : appeler(std::string(table(cas.commande)) + ".page").at("lignes");
  // With the row missing from the page, none of the checks inside the loop would run and the test
  // would pass; this flag prevents that.
  bool vu = false;
  for (const auto& l : vue.as_array())
    if (l.at("id").as_string() == id) {
      vu = true;
      EXPECT_TRUE(l.at("annulee").as_bool());
      // The stored 2025-06-14 is shown as 14/06/2025.
      EXPECT_EQ(l.at("annulation").as_string(), "Annulation du 14/06/2025 : " + std::string(motif));
    }
  EXPECT_TRUE(vu);
  // Twice is refused, nothing written.
  const auto avant = textes();
  const std::string deja = refus(cas.commande, {{"id", id}, {"motif", "encore"}});
  // The search stops at the stem annul because the ending follows the gender of the record: annulé
  // for an achat, annulée for a vente.
  EXPECT_TRUE(deja.starts_with("Annulation refusée : ") && deja.find("est déjà annul") != std::string::npos) << deja;
  EXPECT_EQ(textes(), avant);
}

// Refuses the first write, then the second, and so on until the cancellation goes through, so the
// number of writes of each register need not be known here. If a commit has three writes, ranks 1
// to 3 are refused, and rank 4 lies past the last write, so the commit succeeds and ends the loop.
TEST_P(AnnulationParRegistre, UneEcritureRefuseeAChaqueFicheDuCommitNeLaisseRien) {
  const CasRegistre& cas = GetParam();
  if (cas.preparer) cas.preparer(*this);
  const std::string id = cas.creer(*this);
  const auto avant = textes();
  int rang = 1;
  for (;; ++rang) {
    support->refuserEcriture(rang);
    // Called straight on the register, since both outcomes are expected here and ok decides
    // whether the loop goes on.
    Reponse r = registre.executer(noyau, cas.commande, texteJson(json::object{{"id", id}, {"motif", motif}}));
    support->accepterTout();
    if (r.ok) break;
    EXPECT_EQ(r.texte, "Enregistrement impossible : aucune annulation enregistrée") << cas.nom << " " << rang;
    EXPECT_EQ(textes(), avant) << cas.nom << " écriture " << rang;
    // Ends the test if the commit never succeeds, instead of looping without end.
    ASSERT_LT(rang, 20);
  }
  // At least the write of the record itself was refused once before the commit went through.
  EXPECT_GE(rang, 2) << cas.nom;
  // The attempt that went through did write the mark, on the same record that the refused attempts
  // had left unchanged.
  EXPECT_TRUE(fiche(table(cas.commande), id).contains("annulation"));
}

// ---- refusals: why, and nothing written ----

TEST_F(Annulation, MotifObligatoireEtDeDeuxCentsCaracteresAuPlus) {
  // The limit of 200 counts characters, not bytes, and é takes two bytes in UTF-8. 200 x and an é
  // make 201 characters and are refused; 199 x and an é make 200 characters in 201 bytes and pass.
  const std::string id = vendreProduit(1);
  const auto avant = textes();
  // Spaces alone count as no reason, and champ names the field at fault.
  json::object r = annuler("ventes.annuler", id, "   ");
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("champ").as_string(), "motif");
  EXPECT_EQ(r.at("notice").as_string(), "Indiquez le motif de l’annulation");
  r = annuler("ventes.annuler", id, std::string(200, 'x') + "é");
  EXPECT_EQ(r.at("notice").as_string(), "Motif trop long : 200 caractères au plus");
  // Compared before the accepted call, which does change the texts.
  EXPECT_EQ(textes(), avant);
  r = annuler("ventes.annuler", id, std::string(199, 'x') + "é");
  EXPECT_TRUE(r.at("ok").as_bool()) << "200 caractères, accent compris";
}

// Cancelling goes in the reverse order of recording: the receipts first, then the sale. Otherwise
// the money received would stay in the ledger for a sale that no longer counts.
TEST_F(Annulation, UneVenteEncaisseeSeRefuseJusquACeQueSesRecusSoientAnnules) {
  const std::string vente = vendreVivants(8);
  const std::string recu = encaisser(vente, 4000);
  const auto avant = textes();
  EXPECT_EQ(refus("ventes.annuler", {{"id", vente}, {"motif", "client parti"}}),
            "Annulation refusée : la vente VTE-0001 a des encaissements (REC-0001). Annulez d’abord ces encaissements.");
  EXPECT_EQ(textes(), avant);
  ASSERT_TRUE(annuler("ventes.annulerEncaissement", recu).at("ok").as_bool());
  // A cancelled receipt stays on record but no longer holds the sale back.
  EXPECT_TRUE(annuler("ventes.annuler", vente).at("ok").as_bool());
  // A cancelled sale takes no payment.
  EXPECT_EQ(refus("ventes.encaisser", {{"venteId", vente}, {"montant", 100}, {"date", "2025-06-14"}, {"mode", "Espèces"}}),
            "Vente annulée : aucun encaissement possible");
}

// Taking 150 kg out of the 140 left would bring the stock to -10, so the cancellation is refused
// and the purchase stands.
TEST_F(Annulation, UnAchatDontLeStockNeContientPlusLEntreeSeRefuse) {
  const std::string achat = acheter("Aliments", {{"stockId", "al"}, {"quantite", "150"}});  // 50 → 200 kg
  distribuer(60);                                                                           // 140 kg left
  const auto avant = textes();
  EXPECT_EQ(refus("achats.annuler", {{"id", achat}, {"motif", "erreur"}}),
            "Annulation refusée : le stock STK-0002 ne contient plus ce que l’achat ACH-0001 a fait entrer (150 kg "
            "entrés, 140 kg en stock).");
  EXPECT_EQ(textes(), avant);
}

// The parameter pairs a table that can refer to a batch with the words the refusal must contain
// about it.
class LotDejaSuivi : public Annulation, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(LotDejaSuivi, LAchatDAlevinsSeRefuse) {
  // The fry become LOT-0002, since the set-up has already made LOT-0001.
  const std::string achat = acheter("Alevins / juvéniles", {{"nombre", "2000"}, {"poidsMoyen", "1"}, {"bassinId", "b2"}});
  const std::string lot(fiche("achats", achat).at("lotId").as_string());
  // The row is written straight into the table, without that register's own command. One set of
  // fields serves the four tables, and lotId ties the row to the batch of fry.
  stocker(GetParam().first, json::array{json::object{{"id", "x1"}, {"code", "X-0001"}, {"lotId", lot},
                                                     {"cible", "Lot"}, {"statut", "Réalisé"}, {"date", "2025-06-14"}}});
  const auto avant = textes();
  const std::string texte = refus("achats.annuler", {{"id", achat}, {"motif", "erreur"}});
  EXPECT_TRUE(texte.starts_with("Annulation refusée : le lot LOT-0002 a déjà ")) << texte;
  // The beginning of the notice is common to the four cases; the count and the kind of record
  // differ.
  EXPECT_NE(texte.find(GetParam().second), std::string::npos) << texte;
  EXPECT_EQ(textes(), avant);
}

// Each of the four kinds of record is enough by itself to block the cancellation: a batch already
// followed up can no longer be treated as if it had never been stocked.
INSTANTIATE_TEST_SUITE_P(Suivis, LotDejaSuivi,
                         ::testing::Values(std::pair{"echantillonnages", "1 échantillonnage(s)"},
                                           std::pair{"distributions", "1 ration(s)"},
                                           std::pair{"sante", "1 soin(s)"}, std::pair{"production", "1 récolte(s)"}));

// ---- what else reads the cancelled records ----

TEST_F(Annulation, LaFactureImpayeeAnnuleeQuitteLAlerte) {
  // A sale of 5000 without a receipt, dated 74 days before the tests' today: old enough to raise
  // the unpaid alert.
  stocker("ventes", json::array{json::object{{"id", "v1"}, {"code", "VTE-0001"}, {"date", "2025-04-01"},
                                             {"client", "Awa"}, {"nature", "Produit"}, {"total", 5000},
                                             {"createdAt", "2025-04-01T10:00:00.000Z"}}});
  // Asks for the page again at each call, so the same question can be put before and after the
  // cancellation.
  auto impayes = [&] {
    const json::value page = appeler("alertes.page");
    for (const auto& a : page.at("lignes").as_array())
      if (a.at("titre").as_string().find("non soldée") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(impayes());
  // The article is gone: a product sale stored without its article cannot be put back.
  EXPECT_EQ(refus("ventes.annuler", {{"id", "v1"}, {"motif", "doublon"}}),
            "Annulation refusée : l’article vendu par VTE-0001 n’est plus dans Stocks.");
  // The table is replaced by the same sale, now tied to s1 with a quantity of 1, so that the
  // cancellation has an article to put it back into.
  stocker("ventes", json::array{json::object{{"id", "v1"}, {"code", "VTE-0001"}, {"date", "2025-04-01"},
                                             {"client", "Awa"}, {"nature", "Produit"}, {"stockId", "s1"},
                                             {"quantite", 1}, {"total", 5000}}});
  ASSERT_TRUE(annuler("ventes.annuler", "v1").at("ok").as_bool());
  // The sale is still without a receipt, but once cancelled nothing is owed on it.
  EXPECT_FALSE(impayes());
}

TEST_F(Annulation, RapportsAvecUneColonneStatut) {
  // One cancelled sale and one cancelled purchase cover the three reports: the sale shows in its
  // own, the purchase in its own and in the finances.
  const std::string vente = vendreProduit(1);
  const std::string achat = acheter("Matériel");
  ASSERT_TRUE(annuler("ventes.annuler", vente).at("ok").as_bool());
  ASSERT_TRUE(annuler("achats.annuler", achat).at("ok").as_bool());
  auto csv = [&](std::string_view rapport) {
    return std::string(appeler("rapports.csv", {{"rapport", rapport}}).at("telechargement").at("contenu").as_string());
  };
  const std::string ventes = csv("ventes-pisciculture"), achats = csv("achats-pisciculture"),
                    finances = csv("finances-pisciculture");
  // The quotes are part of the search: they make it match a whole CSV cell and not a word inside a
  // longer one.
  EXPECT_NE(ventes.find("\"Statut\""), std::string::npos) << ventes;
  EXPECT_NE(ventes.find("\"Annulée\""), std::string::npos) << ventes;
  EXPECT_NE(achats.find("\"Annulée\""), std::string::npos) << achats;
  EXPECT_NE(finances.find("\"Annulée\""), std::string::npos) << finances;
  // The finance report must hold both words, since a cancelled purchase leaves its entry and the
  // reversal in the ledger.
  EXPECT_NE(finances.find("\"Annulation\""), std::string::npos) << finances;
}

TEST_F(Annulation, DocumentsAnnulesPortentLaMention) {
  const std::string vente = vendreVivants(8);
  const std::string recu = encaisser(vente, 4000);
  // The reason is free text placed in an HTML page, so its angle brackets must come out as
  // entities and not as a tag.
  ASSERT_TRUE(annuler("ventes.annulerEncaissement", recu, "Billet <faux>").at("ok").as_bool());
  const std::string htmlRecu(appeler("ventes.recu", {{"encaissementId", recu}}).at("html").as_string());
  EXPECT_NE(htmlRecu.find("<strong>ANNULÉ</strong>le 14/06/2025 · Motif : Billet &lt;faux&gt;"), std::string::npos) << htmlRecu;
  std::string facture(appeler("ventes.facture", {{"venteId", vente}}).at("html").as_string());
  // Cancelling a receipt does not mark the invoice, whose sale still stands.
  EXPECT_EQ(facture.find("ANNULÉE"), std::string::npos);
  ASSERT_TRUE(annuler("ventes.annuler", vente).at("ok").as_bool());
  // Asked for again, since the text obtained earlier dates from before the cancellation.
  facture = appeler("ventes.facture", {{"venteId", vente}}).at("html").as_string();
  EXPECT_NE(facture.find("<strong>ANNULÉE</strong>le 14/06/2025 · Motif : " + std::string(motif)), std::string::npos);
}

// Backs up a store that holds a cancelled sale, purchase and ration, empties it, then restores it.
// Emptying it first means that a text found afterwards was brought back by the restoring and not
// simply left in place.
TEST_F(Annulation, SauvegardeAvecAnnulationsRestaureeOctetPourOctet) {
  const std::string vente = vendreProduit(2);
  ASSERT_TRUE(annuler("ventes.annuler", vente).at("ok").as_bool());
  ASSERT_TRUE(annuler("achats.annuler", acheter("Aliments", {{"stockId", "al"}, {"quantite", "5"}})).at("ok").as_bool());
  ASSERT_TRUE(annuler("alimentation.annuler", distribuer(3)).at("ok").as_bool());
  // Taken on the same state as the document, with no command in between, so the two can be
  // compared.
  const auto avant = textes();
  const std::string document = documentSauvegarde(*store).texte;

  std::vector<std::pair<std::string, std::optional<std::string>>> effacer;
  // nullopt in place of a text asks for the key to be removed.
  for (const auto& [c, t] : avant) effacer.emplace_back(c, std::nullopt);
  ASSERT_TRUE(store->ecrireTextes(effacer));
  restaurerSauvegarde(*store, verifierSauvegarde(document), nullptr);
  auto apres = textes();
  // Keys with sauvegarde in their name are left out on both sides. erase already returns the next
  // element, so the loop advances by itself only when it keeps one.
  for (auto it = apres.begin(); it != apres.end();)
    it = it->first.find("sauvegarde") != std::string::npos ? apres.erase(it) : std::next(it);
  auto attendu = avant;
  for (auto it = attendu.begin(); it != attendu.end();)
    it = it->first.find("sauvegarde") != std::string::npos ? attendu.erase(it) : std::next(it);
  EXPECT_EQ(apres, attendu);
  // Read through a page as well: the store that stayed open must answer from the restored texts.
  EXPECT_EQ(appeler("ventes.page").at("lignes").at(0).at("etat").as_string(), "Annulée");
}

}  // namespace
}  // namespace kemora::test
