// Every report the page lists, exported through the host's own file commands: each name is
// accepted, the file lands in Downloads under its stem, and the message names it.
#include <gtest/gtest.h>

#include "core/oversight/rapports/rapports.hpp"
#include "tests/support/hote_test.hpp"
#include "tests/support/rapports_test.hpp"

namespace kemora::test {
namespace {

class RapportsHoteTest : public AvecOrganisation, protected AvecDossierPersonnel {
 protected:
  void SetUp() override {
    AvecOrganisation::SetUp();
    noyau.hoteDisponible = true;
    noyau.rapports = &fichiers;
  }
};

TEST_F(RapportsHoteTest, chaqueRapportDeLaPageEstAccepteEnCsvEtEnPdf) {
  const json::array liste = appeler("rapports.page").at("rapports").as_array();
  ASSERT_EQ(liste.size(), 14u);
  for (const auto& r : liste) {
    const std::string nom(r.at("nom").as_string());
    // For a report named lots-pisciculture the prefix ends in Downloads/lots-pisciculture-; what
    // stands between that dash and the extension is not checked.
    const std::string prefixe = (maison() / "Downloads" / (nom + "-")).string();

    const std::string csv(appeler("rapports.csv", {{"rapport", nom}}).at("message").as_string());
    // Asserted rather than expected, because the next step cuts the file's path out of this
    // message.
    ASSERT_TRUE(csv.starts_with("CSV enregistré : " + prefixe) && csv.ends_with(".csv")) << csv;
    const std::string cheminCsv = csv.substr(std::string("CSV enregistré : ").size());
    // The file must equal a CSV built afresh from the same store, so the export may neither add
    // nor lose a byte.
    EXPECT_EQ(lireFichier(cheminCsv), rapports::construireCsv(*store, rangDuRapport(nom)).contenu) << nom;

    const std::string pdf(appeler("rapports.pdf", {{"rapport", nom}}).at("message").as_string());
    ASSERT_TRUE(pdf.starts_with("PDF enregistré et ouvert : " + prefixe) && pdf.ends_with(".pdf")) << pdf;
    EXPECT_TRUE(lireFichier(pdf.substr(std::string("PDF enregistré et ouvert : ").size())).starts_with("%PDF-")) << nom;
  }
  // The calls add up over the whole loop: 14 reports, each exported as CSV and as PDF, make 28.
  EXPECT_EQ(plateforme.appels.size(), 28u) << "chaque fichier ouvert une fois";
}

// The host's refusals reach the message box after the export's own words.
TEST_F(RapportsHoteTest, refusDeLHote) {
  // With the folder gone both exports must fail, each putting its own words before the same host
  // reason.
  fs::remove_all(maison() / "Downloads");
  EXPECT_EQ(refus("rapports.csv", {{"rapport", "lots-pisciculture"}}),
            "Impossible d'enregistrer le CSV : Dossier Téléchargements introuvable");
  EXPECT_EQ(refus("rapports.pdf", {{"rapport", "lots-pisciculture"}}),
            "Impossible d'exporter le PDF : Dossier Téléchargements introuvable");
  // With this platform reply the PDF is still saved, but the message loses "et ouvert".
  plateforme.reponse = {true, "", 1};
  // The folder has to be back before the export, or the refusal above would come again.
  fs::create_directories(maison() / "Downloads");
  const std::string pdf(appeler("rapports.pdf", {{"rapport", "lots-pisciculture"}}).at("message").as_string());
  EXPECT_TRUE(pdf.starts_with("PDF enregistré : ")) << pdf;
}

}  // namespace
}  // namespace kemora::test
