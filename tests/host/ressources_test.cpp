// The interface carried by the executable: every file answers byte for byte what Vite built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/ressources.hpp"

namespace kemora {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error.
std::string lireFichier(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

TEST(Ressources, chaqueFichierConstruitEstRenduOctetPourOctet) {
  const fs::path dist = KEMORA_INTERFACE_DIST;
  std::size_t fichiers = 0;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    ++fichiers;
    // A file at assets/x.js under the build folder becomes "/assets/x.js", with forward slashes on
    // every system.
    const std::string chemin = "/" + fs::relative(e.path(), dist).generic_string();
    const Ressource& r = trouverRessource(chemin);
    // An unknown path is answered with the entry page, so the path is checked before the contents
    // are compared.
    ASSERT_EQ(r.chemin, chemin);
    EXPECT_EQ(decompresser(r), lireFichier(e.path())) << chemin;
  }
  // The loop proves that each built file is embedded; equal counts then rule out an embedded
  // resource with no built file behind it.
  EXPECT_EQ(fichiers, ressourcesEmbarquees().size());
  // the entry page, a script, the style sheet and the logo at least
  EXPECT_GE(fichiers, 4u);
}

struct CasType {
  const char* extension;
  const char* type;
};

TEST(Ressources, typeDeContenuSelonLExtension) {
  const CasType cas[] = {{".html", "text/html"}, {".js", "text/javascript"}, {".css", "text/css"}, {".png", "image/png"}};
  for (const auto& c : cas) {
    // Without this flag an extension that no resource carries would pass without one check having
    // run.
    bool vu = false;
    for (const auto& r : ressourcesEmbarquees()) {
      if (!r.chemin.ends_with(c.extension)) continue;
      vu = true;
      // Parameters after the semicolon are dropped: "text/html; charset=utf-8" compares as
      // "text/html". With no semicolon, find gives npos and the whole type is kept.
      EXPECT_EQ(r.type.substr(0, r.type.find(';')), c.type) << r.chemin;
    }
    EXPECT_TRUE(vu) << c.extension;
  }
}

TEST(Ressources, unCheminAbsentOuLaRacineRendentLaPageDEntree) {
  for (const char* chemin : {"/", "/pisciculteurs", "/assets/absent.js", "/index.html?jeton=abc", "/../etc/passwd"})
    EXPECT_EQ(trouverRessource(chemin).chemin, "/index.html") << chemin;
  // The query is ignored in the lookup, so a known file is still found instead of falling back to
  // the entry page.
  EXPECT_EQ(trouverRessource("/logo-kemora.png?v=1").chemin, "/logo-kemora.png");
}

TEST(Ressources, pageDEntreeFrancaiseAvecSaRacine) {
  const std::string html = decompresser(trouverRessource("/index.html"));
  for (const char* attendu : {"<html lang=\"fr\">", "<meta charset=\"UTF-8\"", "content=\"#176b3a\"",
                              "<title>KEMORA Dizururadozu Duz</title>", "<div id=\"root\"></div>", "type=\"module\""})
    EXPECT_NE(html.find(attendu), std::string::npos) << attendu;
}

}  // namespace
}  // namespace kemora
