// The organisation record: the default until the dialog is saved, the saved object with the
// fields the dialog does not show, the name required, an unreadable text replaced on save.
#include <gtest/gtest.h>

#include "tests/support/hote_test.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Saves and reads the single organisation record through its commands, then compares the stored
// text or what other pages show of it. The record is one object and not a table, so a save merges
// the form into the stored object and keeps fields it does not know. When the stored text cannot
// be read, a backup has to succeed before the save replaces it. Some tests put raw text into the
// store directly, because the commands would not write a broken one.
class Structure : public AvecCommandes {};

TEST_F(Structure, PremierDemarrageMontreLeDefautSansRienEcrire) {
  json::value d = appeler("cadre.demarrage");
  EXPECT_EQ(d.at("structure").at("nom").as_string(), "Coopérative de pisciculteurs pilote");
  EXPECT_EQ(d.at("structure").at("type").as_string(), "Coopérative");
  json::value p = appeler("structure.page");
  EXPECT_EQ(p.at("types").as_array().size(), 6u);
  EXPECT_EQ(p.at("structure").at("responsable").as_string(), "");
  // Both reads returned the default, yet the key is still absent: showing the default does not
  // store it.
  EXPECT_FALSE(store->lireTexte(cle("structure")).has_value());
}

TEST_F(Structure, EnregistreLObjetEntierEtGardeLesChampsInconnus) {
  // The field logo is not part of the form sent next, so it shows whether a save keeps what it
  // does not know.
  stocker("structure", json::object{{"nom", "Ancienne"}, {"type", "ONG"}, {"logo", "x.png"}});
  json::value r = appeler("structure.enregistrer",
                          {{"fiche", json::object{{"nom", "Coopérative de Say"}, {"type", "Entreprise"},
                                                  {"region", "Tillabéri"}, {"commune", "Say"},
                                                  {"responsable", "Aïssa Maïga"}}}});
  EXPECT_TRUE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), "Configuration de la structure enregistrée");
  // The comparison is on the exact text, so field order counts: fields already stored keep their
  // place, logo included, and new ones follow at the end.
  EXPECT_EQ(texteStocke("structure"),
            R"({"nom":"Coopérative de Say","type":"Entreprise","logo":"x.png","region":"Tillabéri","commune":"Say","responsable":"Aïssa Maïga"})");
  EXPECT_EQ(appeler("cadre.demarrage").at("structure").at("responsable").as_string(), "Aïssa Maïga");
  // A new farmer and a new farm start in the organisation's region and commune.
  EXPECT_EQ(appeler("pisciculteurs.page").at("nouveau").at("commune").as_string(), "Say");
  EXPECT_EQ(appeler("fermes.page").at("nouveau").at("region").as_string(), "Tillabéri");
}

// Address, telephone, NIF and RCCM are stored beside the other fields once filled, trimmed; an
// older text without them is written back without them; a filled one can be emptied.
TEST_F(Structure, IdentiteFacultativeAToteDesAutresChamps) {
  stocker("structure", json::object{{"nom", "Ancienne"}, {"type", "ONG"}});
  json::object fiche{{"nom", "Ancienne"}, {"type", "ONG"}};
  appeler("structure.enregistrer", {{"fiche", fiche}});
  // The region, commune and manager missing from the form are written as empty texts, while the
  // four optional identity fields are left out altogether.
  EXPECT_EQ(texteStocke("structure"), R"({"nom":"Ancienne","type":"ONG","region":"","commune":"","responsable":""})");

  fiche["adresse"] = " Quartier Plateau, Niamey ";
  fiche["telephone"] = "+227 90 00 00 00";
  fiche["nif"] = "12345/P";
  // Sent empty and never filled before, so it must not appear in the stored text, unlike the other
  // three.
  fiche["rccm"] = "";
  appeler("structure.enregistrer", {{"fiche", fiche}});
  EXPECT_EQ(texteStocke("structure"),
            R"({"nom":"Ancienne","type":"ONG","region":"","commune":"","responsable":"","adresse":"Quartier Plateau, Niamey","telephone":"+227 90 00 00 00","nif":"12345/P"})");
  EXPECT_EQ(appeler("structure.page").at("structure").at("nif").as_string(), "12345/P");

  // Emptying a field that was filled has to reach the store; if the save ignored empty values, the
  // old number would come back on the page.
  fiche["nif"] = "";
  appeler("structure.enregistrer", {{"fiche", fiche}});
  EXPECT_EQ(appeler("structure.page").at("structure").at("nif").as_string(), "");
}

// Each form has a single wrong field, and the answer names it. The second has a valid name, so the
// type is what gets refused.
TEST_F(Structure, NomObligatoireEtTypeDeLaListe) {
  json::value r = appeler("structure.enregistrer", {{"fiche", json::object{{"nom", ""}, {"type", "ONG"}}}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), "Le nom de la structure est obligatoire.");
  EXPECT_EQ(r.at("champ").as_string(), "nom");
  r = appeler("structure.enregistrer", {{"fiche", json::object{{"nom", "Coop"}, {"type", "Club"}}}});
  EXPECT_EQ(r.at("champ").as_string(), "type");
  // The key was absent at the start, so this covers both refused saves.
  EXPECT_FALSE(store->lireTexte(cle("structure")).has_value());
}

// The dialog is the only way to repair an unreadable organisation text: saving replaces it,
// after a backup that keeps the unreadable text (here a browser download).
TEST_F(Structure, TexteIllisibleGardeDansUneSauvegardeAvantDEtreRemplace) {
  // Written as raw text, since this is not valid JSON.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("structure")), "{abîmé"}}));
  // Startup falls back to the default name instead of failing on the broken text.
  EXPECT_EQ(appeler("cadre.demarrage").at("structure").at("nom").as_string(), "Coopérative de pisciculteurs pilote");
  json::value r = appeler("structure.enregistrer", {{"fiche", json::object{{"nom", "Coop"}, {"type", "ONG"}}}});
  // The file name carries the test clock, 14 June 2025 at 11:00:00, which is why the full notice
  // can be compared.
  EXPECT_EQ(r.at("notice").as_string(),
            "Configuration de la structure enregistrée · l’ancienne configuration, illisible, a d’abord été gardée "
            "dans une sauvegarde de sécurité : Téléchargements du navigateur / "
            "sauvegarde-pisciculture-2025-06-14-110000.json");
  const json::value& telechargement = r.at("copieDeSecurite").at("telechargement");
  boost::system::error_code ec;
  // The error code is not tested: if the content did not parse, the next at() would throw and fail
  // the test.
  const json::value document = analyserJson(telechargement.at("contenu").as_string(), ec);
  // The broken text is held as a plain string inside a valid document, so the backup can be read
  // even though its content cannot.
  EXPECT_EQ(document.at("donnees").at(cle("structure")).as_string(), "{abîmé");
  EXPECT_EQ(appeler("cadre.demarrage").at("structure").at("nom").as_string(), "Coop");
}

// Same commands with a backup service that writes to a folder, so the answer gives a path and not
// a download. The pointer is set in the constructor, after the base classes are built and before
// SetUp runs.
class StructureAuBureau : public Structure, protected AvecDossierPersonnel {
 protected:
  StructureAuBureau() { noyau.sauvegardes = &fichiers; }
};

TEST_F(StructureAuBureau, SauvegardeDeSecuriteEcriteDansLeDossierDesSauvegardes) {
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("structure")), "{abîmé"}}));
  json::value r = appeler("structure.enregistrer", {{"fiche", json::object{{"nom", "Coop"}, {"type", "ONG"}}}});
  // The name differs from the browser download, which has pisciculture in it, though the time part
  // is the same.
  const fs::path copie = dossierSauvegardes() / "sauvegarde-2025-06-14-110000.json";
  EXPECT_EQ(r.at("copieDeSecurite").at("chemin").as_string(), copie.string());
  // The notice must quote the full path, so that the user can find the copy.
  EXPECT_NE(r.at("notice").as_string().find(copie.string()), std::string::npos);
  // Searches the raw file for the key and the broken text together, which shows that the text was
  // saved under its own key.
  EXPECT_NE(lireFichier(copie).find(R"("kemora-pisci-structure":"{abîmé")"), std::string::npos);
}

// Without its backup the unreadable text is not replaced.
TEST_F(StructureAuBureau, SauvegardeImpossibleRienNeChange) {
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("structure")), "{abîmé"}}));
  // Without HOME the user folder cannot be found, so the backup fails before anything is replaced.
  VariableEnvironnement sansHome{"HOME", std::nullopt};
  EXPECT_EQ(refus("structure.enregistrer", {{"fiche", json::object{{"nom", "Coop"}, {"type", "ONG"}}}}),
            "Sauvegarde de sécurité impossible, rien n’a été modifié : Dossier utilisateur introuvable");
  // The broken text must still be there exactly as it was, since no copy of it exists elsewhere.
  EXPECT_EQ(store->lireTexte(cle("structure")), "{abîmé");
}

TEST_F(Structure, EcritureRefuseeSignaleeEtRienNeChange) {
  // Stored before the refusal is armed, otherwise this write would be the one refused.
  stocker("structure", json::object{{"nom", "Ancienne"}, {"type", "ONG"}});
  support->refuserEcriture(1);
  EXPECT_EQ(refus("structure.enregistrer", {{"fiche", json::object{{"nom", "Nouvelle"}, {"type", "ONG"}}}}),
            "Erreur : impossible de sauvegarder.");
  support->accepterTout();
  // Reading back through startup shows the old name, so the refused save left no trace in what the
  // application displays.
  EXPECT_EQ(appeler("cadre.demarrage").at("structure").at("nom").as_string(), "Ancienne");
}

}  // namespace
}  // namespace kemora::test
