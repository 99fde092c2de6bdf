// The reports' rows and the CSV text, byte for byte, on a small organisation.
#include <gtest/gtest.h>

#include <set>

#include "core/oversight/rapports/catalogue.hpp"
#include "core/oversight/rapports/chiffres.hpp"
#include "core/oversight/rapports/sources.hpp"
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
      // harvests page shows it when the record has none; fish count 0 when missing. Quantities and
      // amounts are bare numbers with a decimal comma; the unit varies by row, so it has its column.
      {"recoltes-pisciculture",
       bom + "\"Code\";\"Produit\";\"Pêche\";\"Lot\";\"Ferme\";\"Date\";\"Poissons\";\"Quantité\";\"Unité\";"
             "\"Prix unitaire (FCFA)\"\r\n"
             "\"PRD-0001\";\"Tilapia frais\";\"Pêche partielle\";\"LOT-0003\";\"Non rattaché\";\"2025-06-10\";\"0\";"
             "\"12,5\";\"kg\";\"1500\"\r\n"
             "\"PRD-0002\";\"Fumé\";\"Hors lot\";\"—\";\"Ferme de Say\";\"2025-06-11\";\"0\";\"3\";\"kg\";\"0\""},
      // Amounts without grouping nor "FCFA" in the cell: the unit is in the title.
      {"finances-pisciculture",
       bom + "\"Code\";\"Date\";\"Type\";\"Libellé\";\"Catégorie\";\"Montant (FCFA)\";\"Paiement\";\"Statut\"\r\n"
             "\"FIN-0001\";\"\";\"Recette\";\"\";\"\";\"20000\";\"\";\"Validée\"\r\n"
             "\"FIN-0002\";\"\";\"dépense \";\"\";\"\";\"5000,5\";\"\";\"Validée\""},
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
             "\"Dépenses (FCFA)\";\"5000,5\"\r\n\"Solde (FCFA)\";\"14999,5\""},
  };
  for (const CasCsv& c : cas) EXPECT_EQ(csv(c.rapport), c.attendu) << c.rapport;
}

// The guard skips every Unicode white space and control before the first visible character,
// as a spreadsheet does; a letter or digit after them, or a number cell, stays as it is.
TEST(CsvGarde, apresToutEspaceUnicode) {
  struct Cas {
    std::string texte;
    bool garde;
  };
  const Cas cas[] = {
      {"=1+1", true},          {" \t=1", true},          {"\u0085=1", true},       {"\u00A0+1", true},
      {"\u1680-1", true},      {"\u2000@a", true},        {"\u2007=1", true},       {"\u200A=1", true},
      {"\u2028=1", true},      {"\u2029+1", true},        {"\u202F-1", true},       {"\u205F@a", true},
      {"\u3000=1", true},      {"\u0085\u00A0 \u2028=1", true}, {"\x7F=1", true},    {"\u009F=1", true},
      {"\u0085a=1", false},    {"\u00A01-1", false},      {"a=1", false},           {"", false},
      {"\u0085", false},
  };
  for (const Cas& c : cas) {
    std::string sortie;
    ecrireCelluleCsv(sortie, Cellule::de(c.texte));
    EXPECT_EQ(sortie, "\"" + std::string(c.garde ? "'" : "") + c.texte + "\"") << c.texte;
  }
  std::string nombre;
  ecrireCelluleCsv(nombre, Cellule::de(-5.0));
  EXPECT_EQ(nombre.find('\''), std::string::npos) << nombre;
}

// A number cell: in the CSV bare with a decimal comma, no grouping, so a French spreadsheet adds
// it up; in the PDF the French way with its groups. A text stays as it is in both.
TEST(CelluleRapport, nombresSelonLeFormat) {
  struct Cas {
    Cellule cellule;
    std::string csv, pdf;
  };
  const Cas cas[] = {
      {Cellule::de(1234.5), "1234,5", "1" + nnbsp + "234,5"},
      {Cellule::de(13800.0), "13800", "13" + nnbsp + "800"},
      {Cellule::de(-5.0), "-5", "-5"},
      {Cellule::de(0.125, 2), "0,13", "0,13"},
      {Cellule::de(27.25, 1), "27,3", "27,3"},
      {Cellule::de(1e21), "1" + std::string(21, '0'), [&] {
         std::string t = "1";
         for (int i = 0; i < 7; ++i) t += nnbsp + "000";
         return t;
       }()},
      {Cellule::de(0.0), "0", "0"},
      {Cellule::de(std::string("1 250,5 kg")), "1 250,5 kg", "1 250,5 kg"},
      {Cellule{}, "", ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(texteCelluleCsv(c.cellule), c.csv) << c.pdf;
    EXPECT_EQ(texteCellule(c.cellule), c.pdf) << c.csv;
  }
}

// The PDF's rows are read, not added up: dates dd/mm/yyyy, numbers grouped with a decimal comma
// and their unit in the cell, as on every page.
TEST_F(RapportsTest, lignesDuPdfEnFrancais) {
  const SourcesRapports s = lireSourcesRapports(*store);
  const ChiffresRapports c = calculerChiffres(s, "2025");
  struct Cas {
    std::size_t rang, ligne, colonne;
    std::string attendu;
  };
  const Cas cas[] = {
      {9, 0, 5, "10/06/2025"},     {9, 0, 7, "12,5 kg"},          {9, 0, 8, "1" + nnbsp + "500 FCFA"},
      {13, 0, 5, "20" + nnbsp + "000 FCFA"}, {13, 1, 5, "5" + nnbsp + "000,5 FCFA"},
      {8, 0, 2, "01/06/2025 07:30"}, {8, 0, 3, "27,3"},           {4, 0, 4, "01/05/2025"},
      {4, 0, 5, "1" + nnbsp + "000"}, {4, 0, 9, "49,5 kg"},       {3, 0, 5, "1,5"},
      {5, 0, 1, "01/06/2025"},
  };
  for (const Cas& k : cas) {
    const Tableau t = tableauRapport(k.rang, s, c, FormatRapport::Pdf, "2025-06-14");
    ASSERT_GT(t.lignes.size(), k.ligne) << k.rang;
    ASSERT_GT(t.lignes[k.ligne].size(), k.colonne) << k.rang;
    EXPECT_EQ(texteCellule(t.lignes[k.ligne][k.colonne]), k.attendu) << k.rang << " " << t.colonnes[k.colonne];
  }
  EXPECT_EQ(tableauRapport(13, s, c, FormatRapport::Pdf, "2025-06-14").colonnes[5], "Montant");
}

TEST_F(RapportsTest, lotsDontLeBassinASupprime) {
  const std::string t = csv("lots-pisciculture");
  EXPECT_TRUE(t.starts_with(bom + "\"Code\";\"Lot\";\"Espèce / souche\";\"Bassin\";\"Empoissonnement\";\"Nombre initial\";"
                            "\"Effectif\";\"Survie (%)\";\"Poids moyen (g)\";\"Biomasse (kg)\";\"Statut\"\r\n"))
      << t;
  EXPECT_NE(t.find("\"LOT-0002\";\"Lot LOT-0002\";\"Clarias\";\"—\";\"2025-05-01\";\"300\";\"300\";\"100\";\"100\";"
                   "\"30\";\"En cours\""),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\"LOT-0001\";\"Lot LOT-0001\";\"Tilapia\";\"Étang A\";\"2025-05-01\";\"1000\";\"990\";\"99\";"
                   "\"50\";\"49,5\";\"En cours\""),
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

// A register that cannot be read would export as empty: both exports of every report that reads
// it are refused with its name; the reports that do not read it still export.
TEST_F(RapportsTest, registreIllisibleRefuseLExport) {
  struct Cas {
    const char* table;
    const char* rapport;
    const char* registre;  // empty: the export goes through
  };
  const Cas cas[] = {
      {"eau", "eau-pisciculture", "qualité de l’eau"},
      {"eau", "lots-pisciculture", ""},
      {"ventes", "ventes-pisciculture", "ventes"},
      {"ventes", "lots-pisciculture", "ventes"},  // the batches' head count takes the fish sold off
      {"ventes", "rapport-general-pisciculture", "ventes"},
      {"ventes", "pisciculteurs-pisciculture", ""},
      {"encaissements", "ventes-pisciculture", "encaissements"},
      {"finances", "finances-pisciculture", "finances"},
  };
  for (const Cas& c : cas) {
    SetUp();
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle(c.table)), "[pas du json"}}));
    for (const char* format : {"rapports.csv", "rapports.pdf"}) {
      const std::string attendu = std::string(format) == "rapports.csv" ? "Impossible d'enregistrer le CSV : "
                                                                         : "Impossible d'exporter le PDF : ";
      if (*c.registre) {
        EXPECT_EQ(refus(format, {{"rapport", c.rapport}}),
                  attendu + "Le registre « " + c.registre +
                      " » est illisible sur cet ordinateur : l’export est refusé pour ne pas livrer un rapport vide "
                      "ou incomplet. Restaurez une sauvegarde (Paramètres › Données et sauvegardes).")
            << c.table << " " << c.rapport << " " << format;
      } else {
        EXPECT_TRUE(appeler(format, {{"rapport", c.rapport}}).as_object().contains("telechargement"))
            << c.table << " " << c.rapport << " " << format;
      }
    }
    ASSERT_TRUE(store->ecrireTextes({{std::string(cle(c.table)), "[]"}}));  // SetUp writes its own tables again
  }
  // The organisation's name heads the PDF only.
  SetUp();
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("structure")), "{pas du json"}}));
  EXPECT_TRUE(appeler("rapports.csv", {{"rapport", "pisciculteurs-pisciculture"}}).as_object().contains("telechargement"));
  EXPECT_NE(refus("rapports.pdf", {{"rapport", "pisciculteurs-pisciculture"}}).find("« structure »"), std::string::npos);
}

// Counts in the PDF's summary lines are grouped the French way, as every other figure.
TEST(ResumeRapport, comptesALaFrancaise) {
  const SourcesRapports s;
  ChiffresRapports c;
  c.alertesStock = 1200;
  struct Cas {
    std::size_t rang, lignes;
    std::vector<std::string> attendu;
  };
  const Cas cas[] = {
      {8, 6281, {"Relevés : 6" + nnbsp + "281"}},
      {1, 999, {"Total : 999"}},
      {12, 1000, {"Achats : 1" + nnbsp + "000"}},
      {10, 25000, {"Lignes : 25" + nnbsp + "000", "Alertes : 1" + nnbsp + "200"}},
  };
  for (const Cas& k : cas) EXPECT_EQ(resumeRapport(k.rang, k.lignes, s, c), k.attendu) << k.rang;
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
