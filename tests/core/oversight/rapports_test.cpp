// The reports' rows and the CSV text, byte for byte, on a small organisation.
#include <gtest/gtest.h>

#include <set>

#include "core/oversight/rapports/catalogue.hpp"
#include "core/oversight/rapports/csv.hpp"
#include "core/oversight/rapports/noms.hpp"
#include "core/oversight/rapports/rapports.hpp"
#include "tests/support/rapports_test.hpp"

namespace kemora::test {
namespace {

const std::string bom = "\xEF\xBB\xBF";
const std::string nnbsp = "\u202F";

class RapportsTest : public AvecOrganisation {
 protected:
  std::string csv(std::string_view nom) {
    const std::size_t rang = rangDuRapport(nom);
    EXPECT_LT(rang, nombreRapports) << nom;
    const rapports::Export x = rapports::construireCsv(*store, rang);
    EXPECT_EQ(x.nom, std::string(nom) + ".csv");
    return x.contenu;
  }
};

struct CasCsv {
  const char* rapport;
  std::string attendu;
};

TEST_F(RapportsTest, csvOctetPourOctet) {
  const CasCsv cas[] = {
      // The guard: "=", "+", "-", "@" after spaces and controls get the apostrophe, the number -5
      // does not, nor a hyphen inside a text; quotes doubled, ";" and the line break kept in the cell.
      {"pisciculteurs-pisciculture",
       bom + "\"Code\";\"Nom\";\"Téléphone\";\"Région\";\"Commune\";\"Village\";\"Espèce principale\";\"Statut\"\r\n"
             "\"PIS-0001\";\"'=Awa Issa\";\"-5\";\"' -225\";\"'" + nnbsp + "+227\";\"'\t@Say\";"
             "\"Tilapia \"\"rouge\"\"; bio\nNiger\";\"Niamey-Est\"\r\n"
             "\"PIS-0002\";\"Moussa Kané\";\"\";\"\";\"\";\"\";\"\";\"\""},
      // O2 null is empty, 0 shows 0; a deleted pond is "—"; measures French with their decimals.
      {"eau-pisciculture",
       bom + "\"Code\";\"Bassin\";\"Date\";\"Temp. (°C)\";\"O2 (mg/L)\";\"pH\";\"Ammoniac (mg/L)\";\"Nitrites (mg/L)\";"
             "\"Secchi (cm)\"\r\n"
             "\"EAU-0001\";\"Étang A\";\"2025-06-01 07:30\";\"27,3\";\"\";\"7\";\"0,13\";\"\";\"35\"\r\n"
             "\"EAU-0002\";\"—\";\"2025-06-02 08:00\";\"\";\"0\";\"\";\"\";\"\";\"\""},
      // A harvest without farm is "Non rattaché", without batch "—"; the kind of fishing as the
      // harvests page shows it when the record has none; fish count 0 when missing.
      {"recoltes-pisciculture",
       bom + "\"Code\";\"Produit\";\"Pêche\";\"Lot\";\"Ferme\";\"Date\";\"Poissons\";\"Quantité\";\"Prix unitaire\"\r\n"
             "\"PRD-0001\";\"Tilapia frais\";\"Pêche partielle\";\"LOT-0003\";\"Non rattaché\";\"2025-06-10\";\"0\";"
             "\"12.5 kg\";\"1" + nnbsp + "500 FCFA\"\r\n"
             "\"PRD-0002\";\"Fumé\";\"Hors lot\";\"—\";\"Ferme de Say\";\"2025-06-11\";\"0\";\"3 kg\";\"0 FCFA\""},
      // No record: the mark and the title line, no line break after it.
      {"achats-pisciculture",
       bom + "\"Code\";\"Date\";\"Fournisseur\";\"Nature\";\"Objet\";\"Montant (FCFA)\";\"Écriture\";\"Statut\""},
      // Fish of the batches in progress (deaths taken off), the year's realised deaths only,
      // harvest value with a non-number price counting 0, the ledger read by its type whatever its case.
      {"rapport-general-pisciculture",
       bom + "\"Indicateur\";\"Valeur\"\r\n\"Pisciculteurs\";\"2\"\r\n\"Fermes piscicoles\";\"1\"\r\n"
             "\"Bassins actifs\";\"1\"\r\n\"Lots en cours\";\"2\"\r\n\"Poissons en bassin\";\"1290\"\r\n"
             "\"Biomasse estimée (kg)\";\"80\"\r\n\"Répartition par espèce\";\"Tilapia : 990 · Clarias : 300\"\r\n"
             "\"Mortalités 2025\";\"10\"\r\n\"Valeur des récoltes (FCFA)\";\"18750\"\r\n\"Recettes (FCFA)\";\"20000\"\r\n"
             "\"Dépenses (FCFA)\";\"5000.5\"\r\n\"Solde (FCFA)\";\"14999.5\""},
  };
  for (const CasCsv& c : cas) EXPECT_EQ(csv(c.rapport), c.attendu) << c.rapport;
}

TEST_F(RapportsTest, lotsDontLeBassinASupprime) {
  const std::string t = csv("lots-pisciculture");
  EXPECT_NE(t.find("\"LOT-0002\";\"Lot LOT-0002\";\"Clarias\";\"—\";\"2025-05-01\";\"300\";\"300\";\"100 %\";\"100 g\";"
                   "\"30 kg\";\"En cours\""),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\"LOT-0001\";\"Lot LOT-0001\";\"Tilapia\";\"Étang A\";\"2025-05-01\";\"1000\";\"990\";\"99 %\";"
                   "\"50 g\";\"49,5 kg\";\"En cours\""),
            std::string::npos)
      << t;
}

TEST_F(RapportsTest, pageCartesEtDescriptions) {
  const json::object v = appeler("rapports.page").as_object();
  const json::array& cartes = v.at("cartes").as_array();
  ASSERT_EQ(cartes.size(), 4u);
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "1" + nnbsp + "290");
  EXPECT_EQ(cartes[1].at("valeur").as_string(), "2");
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "14" + nnbsp + "999,5");
  const json::array& liste = v.at("rapports").as_array();
  ASSERT_EQ(liste.size(), nombreRapports);
  const std::pair<std::size_t, std::string> attendus[] = {
      {1, "2 fiche(s) enregistrée(s)."},       {2, "1 ferme(s), 2,5 ha."},
      {4, "2 lot(s) en cours sur 3."},         {5, "3 intervention(s) sanitaire(s)."},
      {10, "0 ligne(s), 0 alerte(s)."},        {13, "Solde : 14" + nnbsp + "999,5 FCFA."}};
  for (const auto& [rang, texte] : attendus) EXPECT_EQ(liste[rang].at("description").as_string(), texte) << rang;
  EXPECT_EQ(liste[4].at("titre").as_string(), "Lots de poissons");
  EXPECT_TRUE(v.at("registresIllisibles").as_array().empty());

  // A damaged table is named on the page and read as empty.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("eau")), "[pas du json"}}));
  const json::object apres = appeler("rapports.page").as_object();
  ASSERT_EQ(apres.at("registresIllisibles").as_array().size(), 1u);
  EXPECT_NE(std::string(apres.at("registresIllisibles").as_array()[0].as_string()).find("qualité de l’eau"),
            std::string::npos);
  EXPECT_EQ(apres.at("rapports").as_array()[8].at("description").as_string(), "0 relevé(s).");
}

TEST_F(RapportsTest, chaqueRapportPorteUnNomAccepteParLHote) {
  std::set<std::string_view> vus;
  for (const DefinitionRapport& r : catalogueRapports()) {
    EXPECT_TRUE(stemDuRapport(std::string(r.nom) + ".csv", ".csv")) << r.nom;
    EXPECT_TRUE(stemDuRapport(std::string(r.nom) + ".pdf", ".pdf")) << r.nom;
    vus.insert(r.nom);
  }
  EXPECT_EQ(vus.size(), nomsRapports.size());
}

// In a browser the core hands the file back for download and names where it went.
TEST_F(RapportsTest, sansHoteLeFichierRevientPourLeTelechargement) {
  const json::object c = appeler("rapports.csv", {{"rapport", "eau-pisciculture"}}).as_object();
  EXPECT_EQ(c.at("message").as_string(), "CSV enregistré : Téléchargements du navigateur / eau-pisciculture.csv");
  EXPECT_EQ(c.at("telechargement").at("contenu").as_string(), csv("eau-pisciculture"));
  const json::object p = appeler("rapports.pdf", {{"rapport", "lots-pisciculture"}}).as_object();
  EXPECT_EQ(p.at("message").as_string(), "PDF enregistré : Téléchargements du navigateur / lots-pisciculture.pdf");
  const std::string b64(p.at("telechargement").at("base64").as_string());
  EXPECT_TRUE(b64.starts_with("JVBERi0")) << "%PDF-";
  const std::size_t egal = b64.find('=');
  EXPECT_TRUE(egal == std::string::npos || egal >= b64.size() - 2) << "remplissage au milieu du texte";
  EXPECT_EQ(refus("rapports.csv", {{"rapport", "lots-rorurovudodo"}}), "Rapport inconnu.");
}

}  // namespace
}  // namespace kemora::test
