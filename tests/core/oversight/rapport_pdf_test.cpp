// The PDF report read back by poppler (pdftotext, pdfinfo): headings, accents, footer, repeated
// band, page breaks at their edges, and a row taller than a page that still ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "core/oversight/rapports/pdf.hpp"
#include "core/oversight/rapports/texte_pdf.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {
namespace {

std::string sortieDe(const std::string& commande) {
  std::string sortie;
  FILE* f = ::popen(commande.c_str(), "r");
  if (!f) return sortie;
  char tampon[4096];
  for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) sortie.append(tampon, n);
  ::pclose(f);
  return sortie;
}

std::size_t occurrences(const std::string& texte, const std::string& motif) {
  std::size_t n = 0;
  for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + motif.size())) ++n;
  return n;
}

class RapportPdfTest : public ::testing::Test {
 protected:
  // Writes the document and answers what poppler reads in it.
  struct Lu {
    std::string texte;
    int pages = 0;
    std::string infos;
  };
  Lu lire(const std::string& octets) {
    const auto chemin = dossier.chemin() / "rapport.pdf";
    std::ofstream(chemin, std::ios::binary) << octets;
    Lu l;
    l.texte = sortieDe("pdftotext -raw -enc UTF-8 '" + chemin.string() + "' - 2>&1");
    l.infos = sortieDe("pdfinfo -enc UTF-8 '" + chemin.string() + "' 2>&1");
    std::smatch m;
    if (std::regex_search(l.infos, m, std::regex("Pages:\\s+(\\d+)"))) l.pages = std::stoi(m[1]);
    return l;
  }
  static std::vector<LigneRapport> lignes(std::size_t n, const std::string& texte = "ligne") {
    std::vector<LigneRapport> t;
    for (std::size_t i = 0; i < n; ++i) t.push_back({Cellule::de(texte + " " + std::to_string(i + 1)), Cellule::de(double(i))});
    return t;
  }
  DossierTemporaire dossier;
};

TEST_F(RapportPdfTest, entetesAccentsPiedEtBandeRepetee) {
  std::vector<LigneRapport> t = lignes(30);
  t[0] = {Cellule::de("« rouge » à 1\u202F000"), Cellule::de("2\u00A0€ l’œuf"), Cellule::de("“frais” – α")};
  const std::vector<std::string> colonnes{"Code", "Femelle", "Mâle / méthode", "Ponte", "Œufs", "Issue", "Larves"};
  const std::string octets = genererRapportPdf({"Rapport d'écloserie", "Coopérative de Say", colonnes, &t,
                                                {"Pontes : 30"}, "14/06/2025 11:00:00"});
  ASSERT_TRUE(octets.starts_with("%PDF-"));
  const Lu l = lire(octets);
  EXPECT_EQ(l.pages, 2) << l.infos;
  for (const char* attendu : {"KEMORA", "DIZURURADOZU DUZ", "Rapport d'écloserie", "Coopérative de Say", "Pontes : 30",
                              "« rouge » à 1 000", "2 € l’œuf", "“frais” – ?", "ligne 30", "1 / 2", "2 / 2",
                              "KEMORA Dizururadozu Duz v1.0.4 - Rapport hors connexion - 14/06/2025 11:00:00"})
    EXPECT_NE(l.texte.find(attendu), std::string::npos) << attendu << "\n" << l.texte;
  EXPECT_EQ(occurrences(l.texte, "Mâle / méthode"), 2u) << "la bande d’en-tête sur chaque page";
  EXPECT_EQ(occurrences(l.texte, "Œufs"), 2u);
  EXPECT_NE(l.infos.find("Rapport d'écloserie"), std::string::npos) << l.infos;
  EXPECT_NE(l.infos.find("KEMORA Dizururadozu Duz"), std::string::npos) << l.infos;
  // Content streams are deflated: no drawing operator appears in clear.
  EXPECT_NE(octets.find("/FlateDecode"), std::string::npos);
  EXPECT_EQ(octets.find(" Tj"), std::string::npos);
}

// Seven columns (size 9): single-line rows of 25 pt; 15 fit under one summary box on the first
// page, 16 on each next one.
TEST_F(RapportPdfTest, pagesSelonLeNombreDeLignes) {
  const std::vector<std::string> colonnes{"A", "B", "C", "D", "E", "F", "G"};
  const std::pair<std::size_t, int> cas[] = {{0, 1}, {15, 1}, {16, 2}, {31, 2}, {32, 3}, {100, 7}};
  for (const auto& [n, pages] : cas) {
    const std::vector<LigneRapport> t = lignes(n);
    const Lu l = lire(genererRapportPdf({"Rapport des stocks", "Org", colonnes, &t, {"Lignes : x"}, "01/01/2025 00:00:00"}));
    EXPECT_EQ(l.pages, pages) << n << " lignes";
    EXPECT_NE(l.texte.find("1 / " + std::to_string(pages)), std::string::npos) << n;
    if (n == 0) EXPECT_NE(l.texte.find("Aucune donnée"), std::string::npos) << l.texte;
  }
}

// 34 lines of 12 pt make a 420 pt row, more than the 416.28 pt a fresh page holds under its band:
// it is cut to 32 lines, the last an ellipsis, then a line saying it was cut, on the page after
// the summary (band and row together).
TEST_F(RapportPdfTest, uneLigneDe420PointsSeTermine) {
  std::string haute;
  for (int i = 1; i <= 34; ++i) haute += (i > 1 ? "\n" : "") + std::string("part ") + std::to_string(i);
  const std::vector<LigneRapport> t{{Cellule::de(haute)}, {Cellule::de(std::string("suivante"))}};
  const std::vector<std::string> colonnes{"A", "B", "C", "D", "E", "F", "G"};
  const Lu l = lire(genererRapportPdf({"Rapport", "Org", colonnes, &t, {"Résumé"}, "01/01/2025 00:00:00"}));
  EXPECT_EQ(l.pages, 3) << l.infos;
  EXPECT_NE(l.texte.find("part 31"), std::string::npos);
  EXPECT_EQ(l.texte.find("part 32"), std::string::npos);
  EXPECT_NE(l.texte.find("…"), std::string::npos);
  EXPECT_NE(l.texte.find("Ligne coupée : trop haute pour une page, la suite n’est pas imprimée."), std::string::npos)
      << l.texte;
  EXPECT_NE(l.texte.find("suivante"), std::string::npos);
  EXPECT_NE(l.texte.find("3 / 3"), std::string::npos);
}

// The title keeps two lines at size 16, the organisation's name one line.
TEST_F(RapportPdfTest, titreSurDeuxLignesEtNomSurUne) {
  std::string titre = "DEBUT", nom = "ORGDEBUT";
  for (int i = 0; i < 40; ++i) titre += " mot";
  for (int i = 0; i < 60; ++i) nom += " org";
  titre += " TITREFIN";
  nom += " ORGFIN";
  const std::vector<LigneRapport> t;
  const Lu l = lire(genererRapportPdf({titre, nom, {"A"}, &t, {}, "01/01/2025 00:00:00"}));
  for (const char* present : {"DEBUT", "ORGDEBUT", "Aucune donnée enregistrée"})
    EXPECT_NE(l.texte.find(present), std::string::npos) << present;
  for (const char* absent : {"TITREFIN", "ORGFIN"}) EXPECT_EQ(l.texte.find(absent), std::string::npos) << absent;
}

// The embedded font prints the letters of Hausa, Zarma, Fulfulde and Tamasheq names as written;
// pdffonts shows it embedded as a subset. Without a font file the standard fonts print "?" instead.
TEST_F(RapportPdfTest, policeUnicodeEmbarquee) {
  const PolicesPdf polices = policesDans({"/usr/share/fonts/truetype/dejavu"});
  ASSERT_FALSE(polices.normale.empty()) << "paquet fonts-dejavu-core";
  const std::string noms = "Ɗanjuma · Maɗaoua · Ƙ ƙ Ƴ ƴ Ŋ ŋ Ɲ ɲ Ɛ ɛ Ɔ ɔ";
  const std::vector<LigneRapport> t{{Cellule::de(noms), Cellule::de(std::string("“frais” – 1\u202F000 € 😀"))}};
  EntreePdf e{"Rapport des pisciculteurs", "Coopérative de Maɗaoua", {"Nom", "Note"}, &t, {"Total : 1"},
              "01/01/2025 00:00:00", polices};
  const std::string octets = genererRapportPdf(e);
  const Lu l = lire(octets);
  for (const char* attendu : {"Ɗanjuma · Maɗaoua · Ƙ ƙ Ƴ ƴ Ŋ ŋ Ɲ ɲ Ɛ ɛ Ɔ ɔ", "Coopérative de Maɗaoua", "“frais” – 1 000 € ?"})
    EXPECT_NE(l.texte.find(attendu), std::string::npos) << attendu << "\n" << l.texte;
  const std::string polPdf = sortieDe("pdffonts '" + (dossier.chemin() / "rapport.pdf").string() + "' 2>&1");
  EXPECT_TRUE(std::regex_search(polPdf, std::regex(R"([A-Z]{6}\+DejaVuSans\S*\s+CID TrueType\s+Identity-H\s+yes yes)")))
      << polPdf;
  EXPECT_TRUE(std::regex_search(polPdf, std::regex(R"([A-Z]{6}\+DejaVuSans-Bold\S*\s+CID TrueType\s+Identity-H\s+yes yes)")))
      << polPdf;
  EXPECT_LT(octets.size(), 400'000u) << "un sous-ensemble, pas les polices entières";

  e.polices = {};
  const Lu standard = lire(genererRapportPdf(e));
  EXPECT_NE(standard.texte.find("?anjuma · Ma?aoua"), std::string::npos) << standard.texte;
}

TEST(TextePdf, nettoyage) {
  const GlyphesPolice winAnsi = glyphesWinAnsi({});
  const GlyphesPolice ascii{[](char32_t c) { return c < 0x7F; }, [](char32_t) { return 500.0; }};
  const GlyphesPolice unicode{[](char32_t c) { return c <= 0xFFFF; }, [](char32_t) { return 500.0; }};
  struct Cas {
    const GlyphesPolice* glyphes;
    std::string entree, attendu;
  };
  const Cas cas[] = {
      {&winAnsi, "Œufs à 1\u202F000\u00A0€", "Œufs à 1 000 €"},
      {&winAnsi, "l’eau « claire » — “ok” …", "l’eau « claire » — “ok” …"},
      {&winAnsi, "α😀\tz Ɗ", "???z ?"},
      {&winAnsi, "a\r\nb\nc", "a\nb\nc"},
      {&winAnsi, "\xFF", "?"},
      // A font without the typographic characters gets their plain forms.
      {&ascii, "l’eau “ok” – … € œ é", "l'eau \"ok\" - ... EUR oe ?"},
      {&unicode, "Ɗanjuma Maɗaoua ŋ ɲ ɛ ɔ 😀\u0085", "Ɗanjuma Maɗaoua ŋ ɲ ɛ ɔ ??"},
  };
  for (const Cas& c : cas) EXPECT_EQ(nettoyerTextePdf(c.entree, *c.glyphes), c.attendu) << c.entree;
  EXPECT_EQ(enWinAnsi("Œufs à 1 000 € l’œuf…"), "\x8C" "ufs \xE0 1 000 \x80 l\x92\x9C" "uf\x85");
}

TEST(TextePdf, coupure) {
  // Every character 5 pt wide at size 10, whatever its UTF-8 length.
  const GlyphesPolice g{[](char32_t) { return true; }, [](char32_t) { return 500.0; }};
  const std::pair<std::string, std::vector<std::string>> cas[] = {
      {"aa bb cc", {"aa bb", "cc"}},          // 25 pt fit, 40 do not
      {"abcdefghijkl", {"abcdef", "ghijkl"}},  // a word wider than the line is cut inside
      {"ab\n\ncd", {"ab", "", "cd"}},          // a break starts a line, an empty paragraph gives one
      {"", {""}},
      {"x abcdefgh y", {"x", "abcdef", "gh y"}},
      {"ƊƊƊƊƊƊƊ ɗa", {"ƊƊƊƊƊƊ", "Ɗ ɗa"}},     // cut between characters, never inside one
  };
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(couperTexte(texte, g, 10, 30), attendu) << texte;
}

}  // namespace
}  // namespace kemora::test
