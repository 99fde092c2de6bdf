// The pond map: pack levels, outline areas and checks, outlines kept with their ponds, and the
// background packs kept in their own table, outside every backup and across restores.
#include <gtest/gtest.h>

#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/verification.hpp"
#include "core/support/carte/carte.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// The level counts only when ADM1 or ADM2 stands as a whole word, with underscore, hyphen, space
// or dot as a boundary: "ADM12", "ADM2x" and "xADM2" all give 0. When both levels appear the
// second wins, and "8 regions" needs a separator between its two parts.
TEST(NiveauDuPack, DuNomDuFichier) {
  const std::vector<std::pair<std::string, int>> cas = {
      {"NER_adm_ADM2.geojson", 2}, {"ner-ADM1.json", 1},  {"niger 8 REGIONS.json", 1}, {"ADM12.json", 0},
      {"adm2", 2},                 {"x adm2 y", 2},        {"ADM2x.json", 0},           {"xADM2.json", 0},
      {"ner_adm1-adm2.json", 2},   {"8_regions.json", 1}, {"8regions.json", 0},        {"routes.geojson", 0},
      {"niger 8", 0}};
  for (const auto& [nom, niveau] : cas) EXPECT_EQ(carte::niveauDuPack(nom), niveau) << nom;
}

// Builds a collection holding one closed square, with its south-west corner at (2.1, 13.5) and
// sides of cote degrees, longitude first. The text in extra goes in right after the code value, so
// it must begin with its own comma. The buffer cuts the result at 599 characters, so a long extra
// would yield broken JSON.
std::string carre(std::string_view code, double cote = 0.001, std::string_view extra = "") {
  const double lon = 2.1, lat = 13.5;
  char t[600];
  std::snprintf(t, sizeof t,
                R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"code":"%s"%s},)"
                R"("geometry":{"type":"Polygon","coordinates":[[[%.6f,%.6f],[%.6f,%.6f],[%.6f,%.6f],[%.6f,%.6f],[%.6f,%.6f]]]}}]})",
                std::string(code).c_str(), std::string(extra).c_str(), lon, lat, lon + cote, lat, lon + cote, lat + cote,
                lon, lat + cote, lon, lat);
  return t;
}

// Returns one ring of points on a circle of 0.001 degree radius. Dividing by positions - 1 brings
// the last point round to the first, so the count includes the closing position and must be at
// least 2. With ferme false the angle stops at nine tenths of the turn and the ends differ.
std::string anneau(int positions, bool ferme = true) {
  std::string r = "[";
  for (int i = 0; i < positions; ++i) {
    const double a = 6.283185307179586 * i / (positions - 1);
    char p[64];
    // Six decimals hide the rounding error of sine and cosine at a full turn, so the first and
    // last positions are written identically.
    std::snprintf(p, sizeof p, "%s[%.6f,%.6f]", i ? "," : "", 2.1 + 0.001 * std::cos(ferme ? a : a * 0.9),
                  13.5 + 0.001 * std::sin(ferme ? a : a * 0.9));
    r += p;
  }
  return r + "]";
}

// Puts the coordinates in unchanged, so the caller supplies the outer brackets around the rings.
// Leaving them out, or giving two rings, is how the tests produce a polygon of the wrong shape.
std::string polygone(std::string_view coordonnees, std::string_view code = "BAS-b1") {
  return R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"code":")" + std::string(code) +
         R"("},"geometry":{"type":"Polygon","coordinates":)" + std::string(coordonnees) + "}}]}";
}

TEST(SuperficiePolygone, UnCarreDUnMillliemeDeDegreFaitEnviron1Virgule2Hectare) {
  const std::vector<carte::Position> c = {{2.1, 13.5}, {2.101, 13.5}, {2.101, 13.501}, {2.1, 13.501}, {2.1, 13.5}};
  // At this latitude 0.001 degree is about 111 m north to south and 108 m east to west, which
  // makes about 12,000 m², or 1.2 hectares.
  EXPECT_NEAR(carte::superficiePolygone(c), 1.2, 0.01);
}

// Sends imports through the commands the page uses, then reads the outlines back from the stored
// table, so a test can tell what was written from what the page shows.
class Carte : public AvecFerme {
 protected:
  json::object importer(const std::string& contenu, std::string_view nom = "contour.geojson") {
    // The declared size is a separate argument from the content. It matches here, while the size
    // limit tests send a false one.
    return appeler("carte.importerContour", {{"nom", nom}, {"taille", contenu.size()}, {"contenu", contenu}}).as_object();
  }
  std::string refusImport(const std::string& contenu) {
    return refus("carte.importerContour", {{"nom", "c.json"}, {"taille", contenu.size()}, {"contenu", contenu}});
  }
  json::array contours() {
    boost::system::error_code ec;
    // No stored text is read as no outlines, so tests can count before the first import.
    const std::string t = texteStocke("contoursSig");
    return t.empty() ? json::array{} : analyserJson(t, ec).as_array();
  }
  // Returns the key given to the new pack, which the later commands need to draw, choose or remove
  // it.
  std::string importerFond(const std::string& nom, const std::string& contenu) {
    return std::string(
        appeler("carte.importerFond", {{"nom", nom}, {"taille", contenu.size()}, {"contenu", contenu}}).at("cle").as_string());
  }
};

// Each content breaks one rule, and the exact message shows which check stopped it. A ring takes
// at most 201 positions, closing one included: 202 is refused and 201 passes. Three positions are
// too few, a latitude of 91 is out of range, and a number written as a string isn't accepted.
// Three points on one line close properly but enclose nothing. The pond code is case sensitive, so
// "bas-b1" matches no pond.
TEST_F(Carte, ChaqueContourFautifEstRefuseAvecSonMessage) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"[1,2]", "GeoJSON invalide."},
      {R"({"type":"Feature"})", "Un seul polygone GeoJSON est attendu."},
      {R"({"type":"FeatureCollection","features":[]})", "Un seul polygone GeoJSON est attendu."},
      {R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"LineString","coordinates":[[2,13],[3,14]]}}]})",
       "Le fichier doit contenir un polygone."},
      {polygone("[" + anneau(5) + "," + anneau(5) + "]"), "Polygone simple requis."},
      {polygone(anneau(5)), "Polygone simple requis."},
      {polygone("[[[2.1,13.5],[2.2,13.5],[2.1,13.5]]]"), "Coordonnées invalides."},
      {polygone("[" + anneau(202) + "]"), "Coordonnées invalides."},
      {polygone("[[[2.1,13.5],[2.2,13.5],[2.2,91],[2.1,13.5]]]"), "Coordonnées invalides."},
      {polygone(R"([[[2.1,13.5],[2.2,13.5],["2.2",13.6],[2.1,13.5]]])"), "Coordonnées invalides."},
      {polygone("[" + anneau(6, false) + "]"), "Le polygone doit être fermé."},
      {polygone("[[[2.1,13.5],[2.2,13.6],[2.3,13.7],[2.1,13.5]]]"), "Superficie nulle."},
      {carre("bas-b1"), "La propriété « code » du polygone doit correspondre à un bassin enregistré (ex. BAS-0001)."},
      {carre("BAS-9999"), "La propriété « code » du polygone doit correspondre à un bassin enregistré (ex. BAS-0001)."},
      {"{pas du json", "Fichier JSON illisible : erreur de syntaxe (caractère inattendu)."},
      {R"({"type":"FeatureCollection","features":[)", "Fichier JSON illisible : le fichier s’arrête avant la fin des "
                                                        "données (fichier incomplet ou tronqué)."},
  };
  for (const auto& [contenu, message] : cas) EXPECT_EQ(refusImport(contenu), message) << contenu;
  // The content is empty, which would otherwise be reported as unreadable JSON, so this message
  // proves that the declared size is checked before parsing.
  EXPECT_EQ(refus("carte.importerContour", {{"nom", "c.json"}, {"taille", 100001}, {"contenu", ""}}), "Fichier trop volumineux.");
  // None of the refused imports may have left anything in the table.
  EXPECT_EQ(texteStocke("contoursSig"), "");
  // 201 positions and the code after trimming are accepted.
  importer(polygone("[" + anneau(201) + "]", "  BAS-b1 "));
  EXPECT_EQ(contours().size(), 1u);
}

// An outline is identified by its pond's code: importing again for the same pond replaces the
// entry instead of adding a second one.
TEST_F(Carte, UnContourRemplaceLePrecedentDuMemeBassinEtDonneSaSuperficie) {
  importer(carre("BAS-b1"));
  const json::object v = importer(carre("BAS-b1", 0.002, R"(,"name":"Relevé 2")"));
  EXPECT_EQ(v.at("code").as_string(), "BAS-b1");
  const json::array c = contours();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].at("name").as_string(), "Relevé 2");
  EXPECT_EQ(c[0].at("source").as_string(), "GeoJSON importé (KML Google Earth converti, relevé GPS…)");
  // The ring is stored with its closing position, so a square has five.
  EXPECT_EQ(c[0].at("ring").as_array().size(), 5u);
  const json::object& vu = v.at("contours").as_array()[0].as_object();
  // Doubling the side from 0.001 to 0.002 degree multiplies the area by four: about 1.205 hectares
  // becomes 4.82. The page gets it as text with a decimal comma.
  EXPECT_EQ(vu.at("aire").as_string(), "4,8198");
  // Without a name, the pond's own.
  const json::object w = importer(carre("BAS-b2", 0.001, R"(,"bassinCode":"x")"));
  // The unrelated bassinCode property has no effect; the outline is attached through code alone.
  EXPECT_EQ(contours()[1].at("name").as_string(), "Étang B");
  EXPECT_EQ(w.at("contours").as_array().size(), 2u);
}

// Deleting a pond touches two tables, and they must change together: an outline without its pond,
// or a pond that lost its outline to a failed deletion, would be left behind otherwise.
TEST_F(Carte, SupprimerUnBassinRetireSonContourDansLaMemeEcriture) {
  importer(carre("BAS-b1"));
  importer(carre("BAS-b2"));
  // A refused write changes neither table.
  support->refuserEcriture(2);
  EXPECT_EQ(refus("bassins.supprimer", {{"id", "b1"}}),
            "Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées.");
  // The medium must accept writes again before the deletion that is meant to succeed.
  support->accepterTout();
  EXPECT_EQ(contours().size(), 2u);
  ASSERT_TRUE(appeler("bassins.supprimer", {{"id", "b1"}}).at("ok").as_bool());
  const json::array c = contours();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].at("code").as_string(), "BAS-b2");
  // A damaged outline table refuses the deletion rather than be written over.
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("contoursSig")), "{abîmé"}}));
  // The notice names the key of the outline table, not of the ponds, since that is the one that
  // can't be read.
  EXPECT_EQ(refus("bassins.supprimer", {{"id", "b2"}}), noticeRegistreIllisible(cle("contoursSig")));
  // The damaged text stays byte for byte, and b2 is still among the ponds, so the refusal came
  // before either table was written.
  EXPECT_EQ(texteStocke("contoursSig"), "{abîmé");
  EXPECT_EQ(store->lireTable(cle("bassins"))->size(), 2u);
}

// Three ponds cover the cases: one placed, one placed cage, and one whose latitude can't be used.
TEST_F(Carte, LesBassinsGeolocalisesSontComptesEtPlaces) {
  json::object b1 = bassin("b1", "Étang A");
  b1["latitude"] = "13.5";
  b1["longitude"] = "2.1";
  b1["surface"] = 1200;
  json::object b2 = bassin("b2", "Cage <b>2</b>");
  b2["type"] = "Cage flottante";
  b2["latitude"] = "13.6";
  b2["longitude"] = "2.2";
  b2["village"] = "Say";
  json::object b3 = bassin("b3", "Bac C");
  // A decimal comma isn't read as a coordinate, so this pond counts as having no position: it gets
  // no marker and its row shows a dash.
  b3["latitude"] = "13,5";
  b3["longitude"] = "2.1";
  stocker("bassins", json::array{b1, b2, b3});
  const json::object v = appeler("carte.page").as_object();
  const json::object& c = v.at("compteurs").as_object();
  EXPECT_EQ(c.at("total").as_int64(), 3);
  EXPECT_EQ(c.at("geolocalises").as_int64(), 2);
  EXPECT_EQ(c.at("sansGps").as_int64(), 1);
  // The total is 1200 for b1 plus the 100 m² shown for b2, so the pond without a position adds
  // nothing. U+202F is the narrow space between thousands.
  EXPECT_EQ(c.at("surface").as_string(), "1\u202F300 m²");
  const json::array& m = v.at("marqueurs").as_array();
  ASSERT_EQ(m.size(), 2u);
  // The name comes back with its markup as typed, so whatever displays it has to escape it.
  EXPECT_EQ(m[1].at("nom").as_string(), "Cage <b>2</b>");
  EXPECT_TRUE(m[1].at("cage").as_bool());
  // The village closes the line when there is one; otherwise a fixed phrase takes its place, as
  // for b1.
  EXPECT_EQ(m[1].at("detail").as_string(), "Cage flottante · 100 m² · Actif · Say");
  EXPECT_EQ(m[0].at("detail").as_string(), "1\u202F200 m² · Actif · Localisation non précisée");
  EXPECT_EQ(v.at("lignes").as_array()[2].at("latitude").as_string(), "—");
}

// Eight features, of which five can be drawn: two areas, a line and two points. The empty geometry
// collection, the point at longitude 200 and the entry that isn't a Feature are left out. The line
// also carries a position at longitude 999, which must not spoil the rest of it.
constexpr const char* packNiger = R"({"type":"FeatureCollection","features":[
  {"type":"Feature","properties":{"name":"Tillabéri"},"geometry":{"type":"Polygon","coordinates":[[[0,12],[4,12],[4,16],[0,16],[0,12]]]}},
  {"type":"Feature","properties":{"shapeName":"Dosso"},"geometry":{"type":"MultiPolygon","coordinates":[[[[2,11],[4,11],[4,12],[2,11]]]]}},
  {"type":"Feature","properties":{"name":"RN1"},"geometry":{"type":"LineString","coordinates":[[2,13],[3,14],[999,0]]}},
  {"type":"Feature","properties":{"name":"Say","place":"village"},"geometry":{"type":"Point","coordinates":[2.35,13.1]}},
  {"type":"Feature","properties":{"name":"Sans sorte"},"geometry":{"type":"Point","coordinates":[2.4,13.2]}},
  {"type":"Feature","properties":{},"geometry":{"type":"GeometryCollection","geometries":[]}},
  {"type":"Feature","geometry":{"type":"Point","coordinates":[200,13]}},
  {"type":"Other","geometry":{"type":"Point","coordinates":[2,13]}}]})";

// Checks the drawing prepared from the pack: areas, lines and points as path text, with labels,
// places and bounds beside them.
TEST_F(Carte, UnPackImporteGardeSesObjetsDessinablesEtSeDessineUneFois) {
  const std::string cle = importerFond("ner-ADM1.json", packNiger);
  EXPECT_TRUE(cle.starts_with("pack:")) << cle;
  const json::object d = appeler("carte.fond", {{"cle", cle}}).as_object();
  EXPECT_EQ(d.at("objets").as_int64(), 5);
  // The level comes from "ADM1" in the file name, not from the content.
  EXPECT_EQ(d.at("niveau").as_int64(), 1);
  EXPECT_EQ(d.at("polygones").as_array().size(), 2u);
  EXPECT_EQ(d.at("etiquettes").as_array().size(), 2u);
  // An area without a name property takes its label from shapeName.
  EXPECT_EQ(d.at("etiquettes").as_array()[1].at("nom").as_string(), "Dosso");
  // Only the point with a place property becomes a named locality; the other is still drawn, as
  // the two moves counted in the points path show.
  ASSERT_EQ(d.at("localites").as_array().size(), 1u);
  EXPECT_EQ(d.at("localites").as_array()[0].at("type").as_string(), "village");
  // West, south, east, north: 11 comes from the second area and 16 from the first. The line's
  // position at (999, 0) doesn't stretch them.
  EXPECT_EQ(d.at("bornes"), (json::value(json::array{0, 11, 4, 16})));
  // The first ring starts at (0, 12): projected into the pack's own frame, in thousandths.
  const json::object& cadre = d.at("cadre").as_object();
  // Longitude 0 is placed by its share of the frame's width, then multiplied by 1000 and rounded,
  // because the path holds whole numbers.
  const double x =
      (450 + (0 - cadre.at("lon").to_number<double>()) / cadre.at("etendueLon").to_number<double>() * 360) * 1000;
  // The space after the number keeps a longer number with the same first digits from passing.
  EXPECT_TRUE(std::string_view(d.at("polygones").as_array()[0].as_string()).starts_with("M" + std::to_string(std::llround(x)) + " "))
      << d.at("polygones").as_array()[0].as_string();
  EXPECT_EQ(std::string(d.at("lignes").as_string()).find('M'), 0u);
  EXPECT_EQ(std::count(d.at("points").as_string().begin(), d.at("points").as_string().end(), 'M'), 2);
}

// Separates faults of the JSON text, each with its own wording, from faults of the collection and
// from a sound collection with nothing to draw. The 100,001 nested brackets must end in a message
// rather than exhaust the stack.
TEST_F(Carte, UnPackFautifEstRefuseAvecSonMessage) {
  const std::vector<std::pair<std::string, std::string>> cas = {
      {"[]", "GeoJSON invalide."},
      // The reader's faults in French.
      {R"({"type":"FeatureCollection","features":[)",
       "Fichier JSON illisible : le fichier s’arrête avant la fin des données (fichier incomplet ou tronqué)."},
      {"", "Fichier JSON illisible : le fichier s’arrête avant la fin des données (fichier incomplet ou tronqué)."},
      {R"({"type":"FeatureCollection",,})", "Fichier JSON illisible : erreur de syntaxe (caractère inattendu)."},
      {R"({"type":"FeatureCollection","features":[]} ]")", "Fichier JSON illisible : du texte suit la fin des données JSON."},
      {"[" + std::string(100000, '[') + "]", "Fichier JSON illisible : les données sont trop imbriquées."},
      {R"({"type":"Polygon","coordinates":[]})", "Importer une FeatureCollection GeoJSON de 30 000 objets maximum."},
      {R"({"type":"FeatureCollection","features":{}})", "Importer une FeatureCollection GeoJSON de 30 000 objets maximum."},
      {R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Point","coordinates":[500,1]}}]})",
       "Aucun objet géographique valide dans ce fichier."},
  };
  for (const auto& [contenu, message] : cas)
    EXPECT_EQ(refus("carte.importerFond", {{"nom", "f.json"}, {"taille", contenu.size()}, {"contenu", contenu}}), message);
  std::string trop = R"({"type":"FeatureCollection","features":[)";
  // These are 30,001 empty objects, one over the limit. None could be drawn, yet the message is
  // about the number, so the count is checked first.
  for (int i = 0; i < 30001; ++i) trop += std::string(i ? "," : "") + "{}";
  trop += "]}";
  EXPECT_EQ(refus("carte.importerFond", {{"nom", "f.json"}, {"taille", trop.size()}, {"contenu", trop}}),
            "Importer une FeatureCollection GeoJSON de 30 000 objets maximum.");
  // One byte over 12 MB is declared with no content, so the refusal rests on the declared size
  // alone.
  EXPECT_EQ(refus("carte.importerFond", {{"nom", "f.json"}, {"taille", 12 * 1024 * 1024 + 1}, {"contenu", ""}}),
            "Fichier trop volumineux (12 Mo maximum). Utiliser un GeoJSON simplifié.");
  // No refused file may appear among the packs.
  EXPECT_TRUE(appeler("carte.page").at("fonds").as_array().empty());
}

TEST_F(Carte, LesPacksRestentChoisisAuRetourEtLePrincipalEstProtege) {
  const std::string routes = importerFond("routes.geojson", packNiger);
  // The clock moves on one second between imports, so that routes comes first in the list; the
  // default choice checked next depends on that order.
  horloge.regler(instantDeReference + 1000);  // keys in import order
  const std::string regions = importerFond("ner-ADM1.json", packNiger);
  // Without "principal", the first pack shows at opening; then the kept choice.
  EXPECT_EQ(appeler("carte.page").at("choix").at("actif").as_string(), routes);
  // The choice is kept between page loads. The unknown key is dropped without an error, leaving
  // only routes in the overlay.
  appeler("carte.choisir", {{"actif", regions}, {"superposes", json::array{routes, "pack:inconnu"}}});
  const json::object choix = appeler("carte.page").at("choix").as_object();
  EXPECT_EQ(choix.at("actif").as_string(), regions);
  EXPECT_EQ(choix.at("superposes"), (json::value(json::array{routes})));
  EXPECT_EQ(refus("carte.retirerFond", {{"cle", "principal"}}),
            "Le fond historique est protégé. Importez un nouveau pack pour changer de fond.");
  EXPECT_EQ(refus("carte.fond", {{"cle", "pack:absent"}}), "Pack introuvable.");
  const json::object r = appeler("carte.retirerFond", {{"cle", regions}}).as_object();
  // Removing the active pack makes the remaining one active, and removing the last leaves null.
  EXPECT_EQ(r.at("choix").at("actif").as_string(), routes);
  appeler("carte.retirerFond", {{"cle", routes}});
  EXPECT_TRUE(appeler("carte.page").at("choix").at("actif").is_null());
}

// Searches the backup text for a feature name and for the key prefix, so neither the content nor a
// reference to the pack can slip in.
TEST_F(Carte, LesPacksNeSontPasDansLaSauvegardeEtSurviventALaRestauration) {
  const std::string cle = importerFond("routes.geojson", packNiger);
  const std::string fichier = texteJson(construireSauvegarde(*store));
  EXPECT_EQ(fichier.find("RN1"), std::string::npos);
  EXPECT_EQ(fichier.find("pack:"), std::string::npos);
  // The restore uses a backup that knows nothing of the pack, so the pack is still there only if
  // restoring leaves its table alone.
  restaurerSauvegarde(*store, verifierSauvegarde(fichier), nullptr);
  EXPECT_EQ(appeler("carte.page").at("fonds").as_array().size(), 1u);
  // Being listed isn't enough: the content must still be readable, with the same five objects as
  // before.
  EXPECT_EQ(appeler("carte.fond", {{"cle", cle}}).at("objets").as_int64(), 5);
}

}  // namespace
}  // namespace kemora::test
