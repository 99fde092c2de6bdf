// The six host file commands against a temporary home folder, with an opener that records.
#include <gtest/gtest.h>

#include <sodium.h>

#include <algorithm>

#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"
#include "tests/support/hote_test.hpp"

namespace kemora::test {
namespace {

// Checks the commands that write backups, CSV and PDF exports and HTML documents to disk and hand
// files or folders to the desktop. The fixture's tests work in a temporary home and call fichiers
// directly, except the last, which goes through the registry. plateforme stands for the system: it
// records opener calls, can fix the nanoseconds used in file names and returns a scripted outcome.
// Refusals are compared by their text, often followed by a check that nothing was written or
// opened. The parameterised groups probe limits on both sides and the order in which arguments are
// checked.
const std::string debut = R"({"format":"kemora-sauvegarde")";

// ENCODED_LEN counts the zero that sodium writes after the text, so 100 octets reserve 137
// characters and 136 remain once it is removed. Left in place, that zero would become part of the
// JSON string and the decoder would see a character outside the alphabet.
std::string base64(const std::string& octets) {
  std::string t(sodium_base64_ENCODED_LEN(octets.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(t.data(), t.size(), reinterpret_cast<const unsigned char*>(octets.data()), octets.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  t.pop_back();  // the terminating zero
  return t;
}

// The result has exactly taille octets: a longer size pads the header with x, a shorter one cuts
// the header itself. Only the header makes it look like a PDF, which is enough for the checks
// exercised here.
std::string pdf(std::size_t taille, const std::string& tete = "%PDF-") {
  std::string o = tete;
  o.resize(taille, 'x');
  return o;
}

// The default header is 15 characters long, so html(15) is the bare doctype and html(14) loses its
// closing bracket. Larger sizes are padded with spaces, which lets a test hit a size limit to the
// octet.
std::string html(std::size_t taille, const std::string& tete = "<!doctype html>") {
  std::string o = tete;
  o.resize(taille, ' ');
  return o;
}


// Each test gets its own home folder, and the tests count on Documents and Downloads being there
// and empty at the start: some remove them with fs::remove, which fails on a folder that has
// contents.
class CommandesFichiersTest : public ::testing::Test, protected AvecDossierPersonnel {
 protected:
  json::object sauvegarde(const std::string& contenu, const std::string& horodatage, const std::string& motif) {
    return fichiers.sauvegarder({{"contenu", contenu}, {"horodatage", horodatage}, {"motif", motif}});
  }
};

// ---- save_backup ----

// Contents are built in the test body (tete padded to taille with spaces, or cut to it), so
// the large ones exist only in the test that uses them.
struct CasSauvegarde {
  // The name becomes the test's suffix, so it has to be unique in the list and made of letters,
  // digits or underscores.
  const char* nom;
  std::string tete;
  std::size_t taille;
  std::string horodatage;
  std::string motif;
  const char* erreur;  // nullptr: accepted
};

class SauvegardeVerifications : public CommandesFichiersTest, public ::testing::WithParamInterface<CasSauvegarde> {};

// The padding leaves the JSON object unclosed, so an accepted case also shows that the command
// looks at how the contents begin and does not require a complete document. Accepted contents are
// read back through the returned path and must match octet for octet.
TEST_P(SauvegardeVerifications, refuseOuAccepte) {
  const CasSauvegarde& c = GetParam();
  std::string contenu = c.tete;
  contenu.resize(c.taille, ' ');
  if (c.erreur) {
    EXPECT_EQ(erreur([&] { sauvegarde(contenu, c.horodatage, c.motif); }), c.erreur);
    // Checked from the parent folder down, so even an empty backup folder left behind by a refused
    // call fails the test.
    EXPECT_FALSE(fs::exists(maison() / "Documents" / "KEMORA Sauvegardes")) << "rien n’est créé avant les vérifications";
  } else {
    json::object r = sauvegarde(contenu, c.horodatage, c.motif);
    EXPECT_EQ(lireFichier(std::string(r.at("path").as_string())), contenu);
  }
}

// debut is exactly 29 octets, so 28 cuts its closing quote and is refused. The space after the
// colon is refused too, because the start is matched as text and not parsed. A timestamp may have
// 20 characters (2025-03-14-093005123) but not 21. Where several arguments are bad, the expected
// error shows the order of the checks: contents, then timestamp, then kind. The kind is case
// sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cas, SauvegardeVerifications,
    ::testing::Values(
        CasSauvegarde{"vingtNeufOctets", debut, 29, "2025-03-14", "auto", nullptr},
        CasSauvegarde{"vingtHuitOctets", debut, 28, "2025-03-14", "auto", "Contenu de sauvegarde invalide"},
        CasSauvegarde{"espaceApresDeuxPoints", R"({"format": "kemora-sauvegarde"})", 31, "2025-03-14", "auto",
                      "Contenu de sauvegarde invalide"},
        CasSauvegarde{"soixanteMillions", debut, 60'000'000, "2025-03-14", "auto", nullptr},
        // Older versions' 60 MB cap is gone: what the application writes, it keeps.
        CasSauvegarde{"soixanteMillionsEtUn", debut, 60'000'001, "2025-03-14", "auto", nullptr},
        CasSauvegarde{"contenuAvantHorodatage", "{}", 2, "12:00", "x", "Contenu de sauvegarde invalide"},
        CasSauvegarde{"horodatageVide", debut, 29, "", "manuelle", "Horodatage invalide"},
        CasSauvegarde{"horodatageEspace", debut, 29, "2025-03-14 093005", "manuelle", "Horodatage invalide"},
        CasSauvegarde{"horodatageDeuxPoints", debut, 29, "09:30", "manuelle", "Horodatage invalide"},
        CasSauvegarde{"horodatageDossier", debut, 29, "../2025", "manuelle", "Horodatage invalide"},
        CasSauvegarde{"horodatageVingt", debut, 29, "2025-03-14-093005123", "manuelle", nullptr},
        CasSauvegarde{"horodatageVingtEtUn", debut, 29, "2025-03-14-0930051234", "manuelle", "Horodatage invalide"},
        CasSauvegarde{"horodatageAvantMotif", debut, 29, "x", "x", "Horodatage invalide"},
        CasSauvegarde{"motifInconnu", debut, 29, "2025-03-14", "Manuelle", "Type de sauvegarde inconnu"}),
    [](const auto& i) { return std::string(i.param.nom); });

// The three kinds give three prefixes: sauvegarde-, sauvegarde-auto- and avant-restauration-, each
// followed by the timestamp as received. Pruning depends on telling these prefixes apart. The
// final comparison covers the whole folder, so a temporary file left behind would show up as an
// extra name.
TEST_F(CommandesFichiersTest, nommeLeFichierSelonLeMotifDansDocuments) {
  const std::string contenu = debut + ",\"x\":1}";
  EXPECT_EQ(sauvegarde(contenu, "2025-03-14-093005", "manuelle").at("path").as_string(),
            (dossierSauvegardes() / "sauvegarde-2025-03-14-093005.json").string());
  sauvegarde(contenu, "2025-03-14", "auto");
  json::object r = sauvegarde(contenu, "2025-03-14-094512", "avant-restauration");
  EXPECT_EQ(r.at("dossier").as_string(), dossierSauvegardes().string());
  EXPECT_EQ(nomsDans(dossierSauvegardes()),
            (std::vector<std::string>{"avant-restauration-2025-03-14-094512.json", "sauvegarde-2025-03-14-093005.json",
                                      "sauvegarde-auto-2025-03-14.json"}));
}

// With no Documents folder the backups go directly under the home folder instead of failing. This
// differs from the exports, which are refused when Downloads is missing.
TEST_F(CommandesFichiersTest, sansDocumentsLeDossierEstSousLeDossierUtilisateur) {
  fs::remove(maison() / "Documents");
  json::object r = sauvegarde(debut, "2025-03-14", "auto");
  EXPECT_EQ(r.at("dossier").as_string(), (maison() / "KEMORA Sauvegardes" / "Rorurovudodo").string());
}

TEST_F(CommandesFichiersTest, suitLesDossiersXdgDeLUtilisateur) {
  fs::create_directories(maison() / "Mes documents");
  fs::create_directories(maison() / "Reçus");
  // The file mixes a comment line, a folder name with a space and one with an accent. Both
  // settings are exercised: the documents entry moves the backups, the download entry moves the
  // CSV, and neither falls back to the default folders that still exist in this home.
  ecrireFichier(maison() / ".config" / "user-dirs.dirs",
                "# écrit par xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n"
                "XDG_DOWNLOAD_DIR=\"$HOME/Reçus\"\n");
  EXPECT_EQ(sauvegarde(debut, "2025-03-14", "auto").at("dossier").as_string(),
            (maison() / "Mes documents" / "KEMORA Sauvegardes" / "Rorurovudodo").string());
  const std::string csv = fichiers.enregistrerCsv({{"filename", "lots-pisciculture.csv"}, {"content", "a"}});
  EXPECT_EQ(fs::path(csv).parent_path(), maison() / "Reçus");
}

// The parser gets the file's text, the key and the home folder, and touches no disk. It accepts
// spaces before the key, replaces $HOME, undoes an escaped quote and keeps an absolute path as it
// is.
TEST(DossierXdg, litLesFormesDuFichier) {
  const fs::path m = "/home/awa";
  const std::string t =
      "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n  XDG_DOWNLOAD_DIR=\"$HOME/T\\\"l\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n"
      "XDG_MUSIC_DIR=\"$HOME/\"\n#XDG_VIDEOS_DIR=\"$HOME/Vidéos\"\nXDG_TEMPLATES_DIR=relatif\n";
  EXPECT_EQ(dossierXdg(t, "XDG_DESKTOP_DIR", m), fs::path("/home/awa/Bureau"));
  EXPECT_EQ(dossierXdg(t, "XDG_DOWNLOAD_DIR", m), fs::path("/home/awa/T\"l"));
  EXPECT_EQ(dossierXdg(t, "XDG_DOCUMENTS_DIR", m), fs::path("/srv/docs"));
  // "$HOME/" must give the home folder without its trailing slash: fs::path treats /home/awa/ and
  // /home/awa as different, so a leftover slash would break this comparison.
  EXPECT_EQ(dossierXdg(t, "XDG_MUSIC_DIR", m), m);
  // A commented entry counts as absent, and so does the bare relative value below; an empty result
  // leaves the choice of a default to the caller.
  EXPECT_EQ(dossierXdg(t, "XDG_VIDEOS_DIR", m), std::nullopt);
  EXPECT_EQ(dossierXdg(t, "XDG_TEMPLATES_DIR", m), std::nullopt);
}

// HOME is unset while the commands run, and each of them must report the missing home folder by
// itself rather than write to some path relative to the current folder.
TEST_F(CommandesFichiersTest, sansDossierUtilisateur) {
  VariableEnvironnement sansHome{"HOME", std::nullopt};
  EXPECT_EQ(erreur([&] { sauvegarde(debut, "2025-03-14", "auto"); }), "Dossier utilisateur introuvable");
  EXPECT_EQ(erreur([&] { fichiers.ouvrirDossier(); }), "Dossier utilisateur introuvable");
  EXPECT_EQ(erreur([&] { fichiers.enregistrerCsv({{"filename", "lots-pisciculture.csv"}, {"content", ""}}); }),
            "Dossier utilisateur introuvable");
}

TEST_F(CommandesFichiersTest, dossierDeSauvegardeImpossibleACreer) {
  // A plain file takes the place of a folder on the way to dossierSauvegardes, so creating the
  // folders fails. The message names the step that failed and then the cause.
  ecrireFichier(maison() / "Documents" / "KEMORA Sauvegardes", "un fichier, pas un dossier");
  EXPECT_EQ(erreur([&] { sauvegarde(debut, "2025-03-14", "auto"); }),
            "Création du dossier de sauvegarde : un élément du chemin n’est pas un dossier");
}

TEST_F(CommandesFichiersTest, ecritureRefuseeLaisseLeFichierFinalIntact) {
  ecrireFichier(dossierSauvegardes() / "sauvegarde-2025-03-14-093005.json", "ancienne");
  // The backup is first written beside its final name with .tmp added. A folder holding that
  // temporary name makes the write fail before the replacement, so the earlier backup keeps its
  // contents.
  fs::create_directories(dossierSauvegardes() / "sauvegarde-2025-03-14-093005.json.tmp");
  EXPECT_EQ(erreur([&] { sauvegarde(debut, "2025-03-14-093005", "manuelle"); }),
            "Écriture de la sauvegarde : un dossier porte ce nom");
  EXPECT_EQ(lireFichier(dossierSauvegardes() / "sauvegarde-2025-03-14-093005.json"), "ancienne");
}

TEST_F(CommandesFichiersTest, remplacementRefuseLaisseLeTemporaire) {
  // Here the temporary file can be written but the last step cannot succeed, since a file cannot
  // be renamed onto a folder. The new contents then survive in the .tmp file, and the error prefix
  // differs from the one for a failed write.
  ecrireFichier(dossierSauvegardes() / "sauvegarde-2025-03-14-093005.json" / "occupe", "un dossier non vide");
  EXPECT_EQ(erreur([&] { sauvegarde(debut, "2025-03-14-093005", "manuelle"); }),
            "Enregistrement de la sauvegarde : un dossier porte ce nom");
  EXPECT_EQ(lireFichier(dossierSauvegardes() / "sauvegarde-2025-03-14-093005.json.tmp"), debut);
}

// An automatic backup carries the timestamp it is given, so two with the same date share one file
// and the second replaces the first. The single name in the folder also proves that the temporary
// file was renamed and not copied.
TEST_F(CommandesFichiersTest, remplaceLaSauvegardeDuMemeNomSansTemporaire) {
  sauvegarde(debut + "1", "2025-03-14", "auto");
  sauvegarde(debut + "2", "2025-03-14", "auto");
  EXPECT_EQ(nomsDans(dossierSauvegardes()), std::vector<std::string>{"sauvegarde-auto-2025-03-14.json"});
  EXPECT_EQ(lireFichier(dossierSauvegardes() / "sauvegarde-auto-2025-03-14.json"), debut + "2");
}

// n automatic files already there (days 1..n of March), plus manual and pre-restore ones;
// one more automatic backup on 2025-04-01.
struct CasElagage {
  int existants;
  int restants;
};
class Elagage : public CommandesFichiersTest, public ::testing::WithParamInterface<CasElagage> {};

// Dates are zero padded, so name order is date order, and the April file comes after the March
// ones. The test relies on nomsDans returning names in that order when it takes the first and last
// automatic files as oldest and newest.
TEST_P(Elagage, garde14AutomatiquesEtToutesLesAutres) {
  char nom[64];
  for (int j = 1; j <= GetParam().existants; ++j) {
    std::snprintf(nom, sizeof nom, "sauvegarde-auto-2025-03-%02d.json", j);
    ecrireFichier(dossierSauvegardes() / nom, debut);
  }
  // These must survive any pruning. The .txt file has the automatic prefix but not the extension,
  // so it catches a pruning rule that looks at the prefix alone.
  const std::vector<std::string> autres{"avant-restauration-2025-01-01-080000.json", "sauvegarde-2025-01-01-080000.json",
                                        "sauvegarde-auto-notes.txt"};
  for (const auto& n : autres) ecrireFichier(dossierSauvegardes() / n, debut);

  sauvegarde(debut, "2025-04-01", "auto");

  std::vector<std::string> automatiques;
  for (const auto& n : nomsDans(dossierSauvegardes()))
    if (n.starts_with("sauvegarde-auto-") && n.ends_with(".json")) automatiques.push_back(n);
  ASSERT_EQ(static_cast<int>(automatiques.size()), GetParam().restants);
  EXPECT_EQ(automatiques.back(), "sauvegarde-auto-2025-04-01.json");
  // Fourteen kept files are the new April one plus 13 from March, so the oldest survivor is day
  // existants - 12: with 16 files, days 4 to 16 remain. With 12 files the formula gives day 0,
  // which is no file; that case keeps 13 and skips the comparison.
  std::snprintf(nom, sizeof nom, "sauvegarde-auto-2025-03-%02d.json", GetParam().existants - 12);
  if (GetParam().restants == 14) {
    EXPECT_EQ(automatiques.front(), nom) << "les plus anciennes partent";
  }
  for (const auto& n : autres) EXPECT_TRUE(fs::exists(dossierSauvegardes() / n)) << n;
}

// The new backup counts towards the fourteen. 12 and 13 existing files become 13 and 14 with
// nothing removed; 14 is the first case where one has to go, and 15 and 16 lose two and three.
INSTANTIATE_TEST_SUITE_P(Cas, Elagage,
                         ::testing::Values(CasElagage{12, 13}, CasElagage{13, 14}, CasElagage{14, 14},
                                           CasElagage{15, 14}, CasElagage{16, 14}));

// Sixteen automatic files are already above the limit of fourteen, yet a manual backup leaves them
// all: 16 plus the new one makes 17. Pruning belongs to automatic backups only as far as this kind
// is concerned.
TEST_F(CommandesFichiersTest, lesSauvegardesManuellesNElaguentRien) {
  char nom[64];
  for (int j = 1; j <= 16; ++j) {
    std::snprintf(nom, sizeof nom, "sauvegarde-auto-2025-03-%02d.json", j);
    ecrireFichier(dossierSauvegardes() / nom, debut);
  }
  sauvegarde(debut, "2025-04-01-080000", "manuelle");
  EXPECT_EQ(nomsDans(dossierSauvegardes()).size(), 17u);
}

// ---- open_backup_folder ----

TEST_F(CommandesFichiersTest, ouvreLeDossierDesSauvegardesSansAttendre) {
  // The test makes no backup first, so the command itself has to create the folder before opening
  // it. It returns the path without waiting for the file manager to end.
  EXPECT_EQ(fichiers.ouvrirDossier(), dossierSauvegardes().string());
  ASSERT_EQ(plateforme.appels.size(), 1u);
  EXPECT_EQ(plateforme.appels[0].ouverture, Ouverture::Dossier);
  EXPECT_EQ(plateforme.appels[0].chemin, dossierSauvegardes());
  EXPECT_FALSE(plateforme.appels[0].attendre);
  EXPECT_TRUE(fs::is_directory(dossierSauvegardes()));

  // reponse holds whether the launch succeeded, the system's error text and the exit code. Even
  // without waiting, a failed launch is reported to the user, unlike the CSV export below, which
  // ignores it.
  plateforme.reponse = {false, "fichier ou dossier introuvable", 0};
  EXPECT_EQ(erreur([&] { fichiers.ouvrirDossier(); }), "Ouverture du dossier impossible : fichier ou dossier introuvable");
}

// ---- save_report_csv ----

struct CasCsv {
  // The name ends up in the test's name; filename is what the command receives.
  const char* nom;
  std::string filename;
  std::size_t taille;
  bool accepte;
};
class CsvVerifications : public CommandesFichiersTest, public ::testing::WithParamInterface<CasCsv> {};

// A refused call must leave Downloads empty, so both checks have to come before the file is
// created. An accepted one is measured on disk, which shows that the contents were not cut.
TEST_P(CsvVerifications, nomEtTaille) {
  const auto& c = GetParam();
  const json::object args{{"filename", c.filename}, {"content", std::string(c.taille, 'a')}};
  if (c.accepte) {
    const fs::path p = fichiers.enregistrerCsv(args);
    EXPECT_EQ(fs::file_size(p), c.taille);
  } else {
    EXPECT_EQ(erreur([&] { fichiers.enregistrerCsv(args); }), "Nom de CSV invalide ou contenu trop volumineux");
    EXPECT_TRUE(nomsDans(maison() / "Downloads").empty());
  }
}

// The limit is inclusive: 8,000,000 octets pass and one more is refused. The bad names come with a
// single octet of contents, so only the name can cause the refusal, although the message is
// shared. Names with a folder part are refused even when they end with an accepted name.
INSTANTIATE_TEST_SUITE_P(
    Cas, CsvVerifications,
    ::testing::Values(CasCsv{"huitMillions", "lots-pisciculture.csv", 8'000'000, true},
                      CasCsv{"huitMillionsEtUn", "lots-pisciculture.csv", 8'000'001, false},
                      CasCsv{"ancienNom", "lots-rorurovudodo.csv", 1, false},
                      CasCsv{"ancienNomPdf", "lots-rorurovudodo.pdf", 1, false},
                      CasCsv{"mauvaiseExtension", "lots-pisciculture.pdf", 1, false},
                      CasCsv{"partieDossier", "../lots-pisciculture.csv", 1, false},
                      CasCsv{"sousDossier", "x/lots-pisciculture.csv", 1, false},
                      CasCsv{"sansStem", ".csv", 1, false},
                      CasCsv{"dernierNom", "echantillonnages-pisciculture.csv", 1, true}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(CommandesFichiersTest, csvEcritDansTelechargementsEtDemandeLOuverture) {
  plateforme.nanosecondesFixes = 1741944605123456789LL;
  // The byte order mark and the CRLF must reach the disk unchanged, so the file is compared octet
  // for octet. The fixed nanoseconds go between the stem and the extension, which makes the whole
  // path predictable.
  const std::string contenu = "\xEF\xBB\xBF\"Code\";\"Nom\"\r\n";
  const std::string p = fichiers.enregistrerCsv({{"filename", "rapport-general-pisciculture.csv"}, {"content", contenu}});
  EXPECT_EQ(p, (maison() / "Downloads" / "rapport-general-pisciculture-1741944605123456789.csv").string());
  EXPECT_EQ(lireFichier(p), contenu);
  ASSERT_EQ(plateforme.appels.size(), 1u);
  EXPECT_EQ(plateforme.appels[0].ouverture, Ouverture::FichierAssocie);
  EXPECT_FALSE(plateforme.appels[0].attendre);

  // Never replaces a file: the same nanosecond fails and the first file stays.
  EXPECT_EQ(erreur([&] { fichiers.enregistrerCsv({{"filename", "rapport-general-pisciculture.csv"}, {"content", "x"}}); }),
            "Création du CSV : un fichier de ce nom existe déjà");
  EXPECT_EQ(lireFichier(p), contenu);

  // The opener's outcome is ignored.
  plateforme.nanosecondesFixes.reset();
  plateforme.reponse = {false, "introuvable", 0};
  EXPECT_NO_THROW(fichiers.enregistrerCsv({{"filename", "lots-pisciculture.csv"}, {"content", "x"}}));
}

// Unlike the backup folder, Downloads is not created on demand. Both exports fail before anything
// is written or opened, and the home folder still holds nothing but Documents.
TEST_F(CommandesFichiersTest, sansTelechargementsRienNEstEcrit) {
  fs::remove(maison() / "Downloads");
  EXPECT_EQ(erreur([&] { fichiers.enregistrerCsv({{"filename", "lots-pisciculture.csv"}, {"content", "x"}}); }),
            "Dossier Téléchargements introuvable");
  EXPECT_EQ(erreur([&] { fichiers.enregistrerPdf({{"filename", "lots-pisciculture.pdf"}, {"contentB64", base64(pdf(100))}}); }),
            "Dossier Téléchargements introuvable");
  EXPECT_TRUE(plateforme.appels.empty());
  EXPECT_EQ(nomsDans(maison()), std::vector<std::string>{"Documents"});
}

// ---- save_report_pdf ----

// contentB64 is the Base64 of a PDF of `taille` bytes starting with `tete`, unless `brut` is
// given: then that many "A" (zero bytes once decoded) followed by brut.
struct CasPdf {
  const char* nom;
  std::string filename;
  std::size_t taille;
  std::string tete;
  // Absent and empty differ: {} makes the test encode a generated PDF, while "" sends lettresA
  // letters with nothing after them, or an empty text when lettresA is 0.
  std::optional<std::string> brut;
  const char* erreur;  // nullptr: accepted; a text ending with ": " is a prefix
  // Kept as a count so that the text of twenty million characters is built in the test that needs
  // it and not when the list of cases is set up.
  std::size_t lettresA = 0;
};
class PdfVerifications : public CommandesFichiersTest, public ::testing::WithParamInterface<CasPdf> {};

// The refusals go through one path: the error is caught once, compared, and Downloads must still
// be empty. Accepted files are checked by their first five octets only, the full contents being
// compared in the opening test below.
TEST_P(PdfVerifications, nomTailleDecodageEnTete) {
  const auto& c = GetParam();
  const json::object args{{"filename", c.filename}, {"contentB64", c.brut ? std::string(c.lettresA, 'A') + *c.brut : base64(pdf(c.taille, c.tete))}};
  if (!c.erreur) {
    json::object r = fichiers.enregistrerPdf(args);
    EXPECT_EQ(lireFichier(std::string(r.at("path").as_string())).substr(0, 5), "%PDF-");
    return;
  }
  const std::string e = erreur([&] { fichiers.enregistrerPdf(args); });
  const std::string attendu = c.erreur;
  // Only the start is fixed for decoding errors, because the rest is the decoder's own
  // explanation. rfind with position 0 tests the prefix, and prints the whole message on failure.
  if (attendu.ends_with(": "))
    EXPECT_EQ(e.rfind(attendu, 0), 0u) << e;
  else
    EXPECT_EQ(e, attendu);
  EXPECT_TRUE(nomsDans(maison() / "Downloads").empty());
}

// Two limits meet here: 15,000,000 octets encode to exactly 20,000,000 characters. 19,999,996
// letters plus JVBE reach that length and pass the size check, then fail on the header, since they
// decode to zeros; 20,000,001 characters fail on size. An empty text decodes to nothing and is an
// invalid PDF, not a decoding error. The URL-safe case has 12 characters, so its length is valid
// and only its alphabet is refused.
INSTANTIATE_TEST_SUITE_P(
    Cas, PdfVerifications,
    ::testing::Values(
        CasPdf{"centOctets", "lots-pisciculture.pdf", 100, "%PDF-", {}, nullptr},
        CasPdf{"quatreVingtDixNeuf", "lots-pisciculture.pdf", 99, "%PDF-", {}, "Fichier PDF invalide"},
        CasPdf{"quinzeMillions", "lots-pisciculture.pdf", 15'000'000, "%PDF-", {}, nullptr},
        CasPdf{"quinzeMillionsEtUn", "lots-pisciculture.pdf", 15'000'001, "%PDF-", {},
               "Nom de PDF invalide ou contenu trop volumineux"},
        CasPdf{"vingtMillionsCaracteresDecodes", "lots-pisciculture.pdf", 0, "", "JVBE", "Fichier PDF invalide", 19'999'996},
        CasPdf{"vingtMillionsEtUnCaracteres", "lots-pisciculture.pdf", 0, "", "", "Nom de PDF invalide ou contenu trop volumineux",
               20'000'001},
        CasPdf{"pdfSansTiret", "lots-pisciculture.pdf", 200, "%PDF1", {}, "Fichier PDF invalide"},
        CasPdf{"pasUnPdf", "lots-pisciculture.pdf", 200, "<html>", {}, "Fichier PDF invalide"},
        CasPdf{"pasDuBase64", "lots-pisciculture.pdf", 0, "", "%PDF-1.4 ceci n'est pas du Base64", "Décodage du PDF : "},
        CasPdf{"base64RemplissageManquant", "lots-pisciculture.pdf", 0, "", "JVBERi0xLjQKJQ", "Décodage du PDF : "},
        CasPdf{"base64UrlSafe", "lots-pisciculture.pdf", 0, "", "JVBERi0_-_-_", "Décodage du PDF : "},
        CasPdf{"vide", "lots-pisciculture.pdf", 0, "", "", "Fichier PDF invalide"},
        CasPdf{"nomCsv", "lots-pisciculture.csv", 100, "%PDF-", {}, "Nom de PDF invalide ou contenu trop volumineux"},
        CasPdf{"ancienNom", "lots-rorurovudodo.pdf", 100, "%PDF-", {}, "Nom de PDF invalide ou contenu trop volumineux"}),
    [](const auto& i) { return std::string(i.param.nom); });

// The PDF export waits for the opener and returns the outcome as opened: true for a launch that
// exits with 0, false for a non-zero exit or a failed launch. In neither failure does the call
// raise an error, since the file is already saved and its path is still useful.
TEST_F(CommandesFichiersTest, pdfAttendLOuvertureEtDitSiElleAReussi) {
  plateforme.nanosecondesFixes = 42;
  json::object r = fichiers.enregistrerPdf({{"filename", "ventes-pisciculture.pdf"}, {"contentB64", base64(pdf(150))}});
  EXPECT_EQ(r.at("path").as_string(), (maison() / "Downloads" / "ventes-pisciculture-42.pdf").string());
  EXPECT_EQ(lireFichier(std::string(r.at("path").as_string())), pdf(150));
  EXPECT_TRUE(r.at("opened").as_bool());
  ASSERT_EQ(plateforme.appels.size(), 1u);
  EXPECT_TRUE(plateforme.appels[0].attendre);

  // The nanoseconds change before each export because the file name repeats; with 42 again the
  // call would stop at the existing file and not reach the opener.
  plateforme.nanosecondesFixes = 43;
  plateforme.reponse = {true, "", 1};
  EXPECT_FALSE(fichiers.enregistrerPdf({{"filename", "ventes-pisciculture.pdf"}, {"contentB64", base64(pdf(150))}})
                   .at("opened")
                   .as_bool());
  plateforme.nanosecondesFixes = 44;
  plateforme.reponse = {false, "introuvable", 0};
  EXPECT_FALSE(fichiers.enregistrerPdf({{"filename", "ventes-pisciculture.pdf"}, {"contentB64", base64(pdf(150))}})
                   .at("opened")
                   .as_bool());

  // Back to the first value, so the name collides with the file written at the start and the
  // export is refused rather than replacing it.
  plateforme.nanosecondesFixes = 42;
  EXPECT_EQ(erreur([&] { fichiers.enregistrerPdf({{"filename", "ventes-pisciculture.pdf"}, {"contentB64", base64(pdf(150))}}); }),
            "Création du PDF : un fichier de ce nom existe déjà");
}

// ---- open_report_document ----

TEST_F(CommandesFichiersTest, rapportHtmlVerificationsEtOuverture) {
  // The same message covers a text shorter than the 15-character doctype, a wrong start and a text
  // that is too long. The uppercase doctype is refused here, whereas the commercial documents
  // below accept it in any case.
  const std::string attendu = "Rapport HTML invalide ou trop volumineux";
  EXPECT_EQ(erreur([&] { fichiers.ouvrirRapport({{"html", html(14).substr(0, 14)}}); }), attendu);
  EXPECT_EQ(erreur([&] { fichiers.ouvrirRapport({{"html", html(100, "<!DOCTYPE html>")}}); }), attendu);
  EXPECT_EQ(erreur([&] { fichiers.ouvrirRapport({{"html", html(4'000'001)}}); }), attendu);
  EXPECT_TRUE(plateforme.appels.empty());

  plateforme.nanosecondesFixes = 7;
  // 4,000,000 octets is the largest accepted size. The name joins the process number and the
  // nanoseconds, so the expected path is built from the same plateforme the command uses.
  fichiers.ouvrirRapport({{"html", html(4'000'000)}});
  const fs::path p = temporaire() / "kemora-pisci-rapports" /
                     ("rapport-" + std::to_string(plateforme.numeroProcessus()) + "-7.html");
  EXPECT_EQ(fs::file_size(p), 4'000'000u);
  ASSERT_EQ(plateforme.appels.size(), 1u);
  EXPECT_EQ(plateforme.appels[0].ouverture, Ouverture::RapportHtml);
  EXPECT_EQ(plateforme.appels[0].chemin, p);

  plateforme.nanosecondesFixes = 8;
  fichiers.ouvrirRapport({{"html", html(15)}});
  plateforme.nanosecondesFixes = 8;
  EXPECT_EQ(erreur([&] { fichiers.ouvrirRapport({{"html", html(15)}}); }),
            "Création du rapport : un fichier de ce nom existe déjà");

  // With the nanoseconds still fixed at 8, the next calls would fail on the existing file before
  // the opener is asked, and the launch errors could not be seen.
  plateforme.nanosecondesFixes.reset();
  plateforme.reponse = {false, "fichier ou dossier introuvable", 0};
  EXPECT_EQ(erreur([&] { fichiers.ouvrirRapport({{"html", html(15)}}); }),
            "Navigateur indisponible : fichier ou dossier introuvable");
  // A launch that succeeds but exits with a non-zero code is a different error from one that does
  // not start, and the message carries the code.
  plateforme.reponse = {true, "", 1};
  EXPECT_EQ(erreur([&] { fichiers.ouvrirRapport({{"html", html(15)}}); }),
            "Ouverture du rapport échouée : code de sortie 1");
  // Codes from 0x80000000 up are written in hexadecimal, as texteStatut does in its own test
  // below.
  plateforme.reponse = {true, "", 0xC0000005u};
  EXPECT_EQ(erreur([&] { fichiers.ouvrirRapport({{"html", html(15)}}); }),
            "Ouverture du rapport échouée : code de sortie 0xc0000005");
}

// ---- open_commercial_document ----

struct CasDocument {
  const char* nom;
  std::string html;
  std::string reference;
  std::string kind;
  // Used with accepte: for an accepted case it is completed with the process number and the
  // nanoseconds to make the whole file name.
  const char* resultat;  // the file name's start when accepted, else the error text
  bool accepte;
};
class DocumentVerifications : public CommandesFichiersTest, public ::testing::WithParamInterface<CasDocument> {};

// A refusal must leave the opener untouched. An accepted document must be the only file in its
// folder, hold the HTML unchanged and be opened with a wait, so that a failure can be reported.
TEST_P(DocumentVerifications, referenceTypeEtHtml) {
  const auto& c = GetParam();
  const json::object args{{"html", c.html}, {"reference", c.reference}, {"kind", c.kind}};
  if (!c.accepte) {
    EXPECT_EQ(erreur([&] { fichiers.ouvrirDocumentCommercial(args); }), c.resultat);
    EXPECT_TRUE(plateforme.appels.empty());
    return;
  }
  plateforme.nanosecondesFixes = 99;
  fichiers.ouvrirDocumentCommercial(args);
  const fs::path dossier = temporaire() / "kemora-pisci-documents-commerciaux";
  const std::string nom = std::string(c.resultat) + std::to_string(plateforme.numeroProcessus()) + "-99.html";
  EXPECT_EQ(nomsDans(dossier), std::vector<std::string>{nom});
  EXPECT_EQ(lireFichier(dossier / nom), c.html);
  ASSERT_EQ(plateforme.appels.size(), 1u);
  EXPECT_EQ(plateforme.appels[0].ouverture, Ouverture::DocumentCommercial);
  EXPECT_TRUE(plateforme.appels[0].attendre);
}

// The kind loses its space and apostrophe in the file name (Bon d'achat gives Bondachat) but keeps
// its accent. A prefix alone is a valid reference, hence the double dash in Facture-VTE--.
// 2,000,000 octets pass and one more is refused. The xml doctype has the same 15 characters in
// length, so only its text differs. Cases with several bad arguments show the order: HTML,
// reference, kind. The typographic apostrophe is refused because the kind is matched exactly.
INSTANTIATE_TEST_SUITE_P(
    Cas, DocumentVerifications,
    ::testing::Values(
        CasDocument{"facture", html(15), "VTE-0001", "Facture", "Facture-VTE-0001-", true},
        CasDocument{"recu", html(2'000'000), "REC-0002", "Reçu", "Reçu-REC-0002-", true},
        CasDocument{"bonDAchat", html(50), "ACH-0004", "Bon d'achat", "Bondachat-ACH-0004-", true},
        CasDocument{"prefixeSeul", html(50), "VTE-", "Facture", "Facture-VTE--", true},
        CasDocument{"deuxMillionsEtUn", html(2'000'001), "VTE-0001", "Facture",
                    "Document HTML invalide ou trop volumineux", false},
        CasDocument{"doctypeMajuscules", html(50, "<!DOCTYPE html>"), "VTE-0001", "Facture", "Facture-VTE-0001-",
                    true},
        CasDocument{"doctypeMelange", html(50, "<!DocType HTML>"), "REC-0001", "Reçu", "Reçu-REC-0001-", true},
        CasDocument{"autreDebut", html(50, "<!doctype xml>>"), "VTE-0001", "Facture",
                    "Document HTML invalide ou trop volumineux", false},
        CasDocument{"htmlAvantReference", "<p>", "vte", "x", "Document HTML invalide ou trop volumineux", false},
        CasDocument{"prefixeMinuscule", html(50), "vte-0001", "Facture", "Référence de document invalide", false},
        CasDocument{"barreOblique", html(50), "VTE-00/1", "Facture", "Référence de document invalide", false},
        CasDocument{"troisOctets", html(50), "VTE", "Facture", "Référence de document invalide", false},
        CasDocument{"pointPoint", html(50), "VTE-..", "Facture", "Référence de document invalide", false},
        CasDocument{"autrePrefixe", html(50), "LOT-0001", "Facture", "Référence de document invalide", false},
        CasDocument{"referenceAvantType", html(50), "VTE 1", "x", "Référence de document invalide", false},
        CasDocument{"typeMinuscule", html(50), "VTE-0001", "facture", "Type de document invalide", false},
        CasDocument{"apostropheTypographique", html(50), "ACH-0001", "Bon d’achat", "Type de document invalide", false}),
    [](const auto& i) { return std::string(i.param.nom); });

// The nanoseconds are left free, so the two calls get different names. Here a failed launch and a
// non-zero exit both raise an error, where the PDF export only reports opened as false.
TEST_F(CommandesFichiersTest, documentNavigateurIndisponibleOuEchec) {
  const json::object args{{"html", html(50)}, {"reference", "VTE-0001"}, {"kind", "Facture"}};
  plateforme.reponse = {false, "fichier ou dossier introuvable", 0};
  EXPECT_EQ(erreur([&] { fichiers.ouvrirDocumentCommercial(args); }), "Navigateur indisponible : fichier ou dossier introuvable");
  plateforme.reponse = {true, "", 2};
  EXPECT_EQ(erreur([&] { fichiers.ouvrirDocumentCommercial(args); }), "Ouverture du document échouée : code de sortie 2");
}

// The switch is at the top bit: 0x7fffffff is still written in decimal, and 0x80000000 is the
// first value in hexadecimal.
TEST(TexteStatut, decimalOuHexadecimal) {
  EXPECT_EQ(texteStatut(0), "code de sortie 0");
  EXPECT_EQ(texteStatut(0x7fffffffu), "code de sortie 2147483647");
  EXPECT_EQ(texteStatut(0x80000000u), "code de sortie 0x80000000");
}

// ---- the registry reaches them under their snake_case names ----

TEST_F(CommandesFichiersTest, registreSousLesNomsDeLHote) {
  // Calls through the registry take and return JSON text, so this test covers what the direct
  // calls skip: the names, the parsing of arguments and the conversion of results.
  Registre registre;
  fichiers.enregistrer(registre);
  for (const char* nom : {"save_backup", "open_backup_folder", "save_report_csv", "save_report_pdf",
                          "open_report_document", "open_commercial_document"})
    EXPECT_TRUE(registre.connait(nom)) << nom;

  HorlogeFixe horloge(instantDeReference);
  // executer needs a Noyau, which needs a store, which needs a clock; declaring them in this order
  // also destroys them in reverse, so none outlives what it was built from.
  Store store(std::make_unique<SupportSqlite>(racine.chemin() / "kemora.sqlite"), horloge);
  Noyau noyau{store};
  Reponse r = registre.executer(noyau, "save_backup",
                                texteJson(json::object{{"contenu", debut}, {"horodatage", "2025-03-14"}, {"motif", "auto"}}));
  ASSERT_TRUE(r.ok) << r.texte;
  EXPECT_EQ(r.texte, texteJson(json::object{{"path", (dossierSauvegardes() / "sauvegarde-auto-2025-03-14.json").string()},
                                            {"dossier", dossierSauvegardes().string()}}));
  // An error raised by a command does not leave the registry as an exception: it comes back with
  // ok false and the message itself as the text, not wrapped in JSON.
  r = registre.executer(noyau, "save_backup", R"({"contenu":"{}","horodatage":"2025","motif":"auto"})");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.texte, "Contenu de sauvegarde invalide");
  r = registre.executer(noyau, "open_commercial_document",
                        texteJson(json::object{{"html", html(50)}, {"reference", "VTE-0001"}, {"kind", "Facture"}}));
  EXPECT_TRUE(r.ok);
  // A command with no result still answers with valid JSON.
  EXPECT_EQ(r.texte, "null");
}

}  // namespace
}  // namespace kemora::test
