// The ponds register: the eight checks in their order, edits that keep the envelope and what
// the form does not show, deletion refused with its counts, records the page cannot show kept
// on every write, and the figures of each row.
#include <gtest/gtest.h>

#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Builds a form that passes the checks, with its values as text, the way the page sends them. The
// entries of plus replace or add fields, so a test states just what differs from a valid pond.
// Both coordinates are empty by default, which is accepted, while one alone is refused. The id of
// a pond being edited is not part of the form: it travels beside it, next to "fiche".
json::object bassin(json::object plus = {}) {
  json::object b{{"nom", "Étang 1"}, {"type", "Étang en terre"}, {"surface", "100"}, {"profondeur", "1"},
                 {"densiteMax", "2"}, {"assecMinJours", "15"}, {"latitude", ""}, {"longitude", ""},
                 {"statut", "Actif"}};
  // Assigning through the key overwrites a default or inserts a missing field. That is how
  // fermeId, which has no default here, gets into a form.
  for (const auto& [k, v] : plus) b[k] = v;
  return b;
}

// One text covers both name and surface, just as positifs and gps each cover two fields, so the
// notice alone cannot tell which was at fault. The tests therefore also compare "champ".
constexpr const char* nomSurface = "Nom et surface en eau positive obligatoires.";
constexpr const char* profondeur = "Profondeur moyenne invalide (en mètres).";
constexpr const char* positifs = "Densité maximale et durée d’assec doivent être des nombres positifs.";
constexpr const char* gps = "Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.";

class Bassins : public AvecCommandes {
 protected:
  // Parses the stored text afresh on each call, so the assertions see what a command wrote and not
  // what it replied. A result kept in a variable is a snapshot that later commands do not update.
  json::array table() {
    boost::system::error_code ec;
    return analyserJson(texteStocke("bassins"), ec).as_array();
  }
};

// One variation on the valid form and the reply it must get. For accepted cases champ is left
// empty and is not compared, since the test returns before reaching it.
struct Cas {
  const char* nom;
  json::object plus;
  const char* notice;  // empty: accepted
  const char* champ;
};

// WithParamInterface adds the parameter to a fixture that already has its own base class, where
// TestWithParam would bring in a second one.
class FormulaireBassin : public Bassins, public ::testing::WithParamInterface<Cas> {};

TEST_P(FormulaireBassin, ControlesDansLOrdre) {
  const auto& cas = GetParam();
  // With this farm stored, "f1" is a known fermeId, and the cases naming another id can fail for
  // that reason alone.
  stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Say"}}});
  json::value r = appeler("bassins.enregistrer", {{"fiche", bassin(cas.plus)}});
  if (cas.notice[0] == 0) {
    EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
    EXPECT_EQ(r.at("notice").as_string(), "Enregistrement effectué.");
    return;
  }
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("notice").as_string(), cas.notice);
  EXPECT_EQ(r.at("champ").as_string(), cas.champ);
  // The reply is not enough: a refused form must also leave the table untouched, with no partial
  // record written.
  EXPECT_EQ(texteStocke("bassins"), "");
}

// Cases with two faults pin the order: name before depth, depth before density, farm before
// coordinates. The others sit on the limits: a depth of 30 passes and 30.01 fails, -90 and 180 are
// still valid coordinates, and a surface of 0.005 is refused although positive. When one
// coordinate is missing, champ names the missing one, not the one typed. Coordinates follow a
// stricter notation than a general number parser: "13,5", "1e1" and "13." are refused, while
// surrounding spaces are tolerated.
INSTANTIATE_TEST_SUITE_P(
    Controles, FormulaireBassin,
    ::testing::Values(
        Cas{"nomBlanc", {{"nom", "   "}}, nomSurface, "nom"},
        Cas{"surfaceNulle", {{"surface", "0"}}, nomSurface, "surface"},
        Cas{"surfaceTexte", {{"surface", "cent"}}, nomSurface, "surface"},
        Cas{"surfaceSousUnCentieme", {{"surface", "0.005"}}, nomSurface, "surface"},
        Cas{"nomAvantProfondeur", {{"nom", ""}, {"profondeur", "0"}}, nomSurface, "nom"},
        Cas{"profondeurNulle", {{"profondeur", "0"}}, profondeur, "profondeur"},
        Cas{"profondeurSousCinqCentimetres", {{"profondeur", "0.04"}}, profondeur, "profondeur"},
        Cas{"profondeurTrente", {{"profondeur", "30"}}, "", ""},
        Cas{"profondeurAuDelaDeTrente", {{"profondeur", "30.01"}}, profondeur, "profondeur"},
        Cas{"densiteNegative", {{"densiteMax", "-1"}}, positifs, "densiteMax"},
        Cas{"densiteVideLueZero", {{"densiteMax", ""}}, "", ""},
        Cas{"assecNegatif", {{"assecMinJours", "-1"}}, positifs, "assecMinJours"},
        Cas{"assecNonEntier", {{"assecMinJours", "1.5"}}, positifs, "assecMinJours"},
        Cas{"profondeurAvantDensite", {{"profondeur", "31"}, {"densiteMax", "-1"}}, profondeur, "profondeur"},
        Cas{"fermeInconnue", {{"fermeId", "disparue"}}, "Ferme inconnue.", "fermeId"},
        Cas{"fermeConnue", {{"fermeId", "f1"}}, "", ""},
        Cas{"fermeAvantCoordonnees", {{"fermeId", "x"}, {"latitude", "99"}}, "Ferme inconnue.", "fermeId"},
        Cas{"latitudeSeule", {{"latitude", "13.5"}}, gps, "longitude"},
        Cas{"longitudeSeule", {{"longitude", "2.1"}}, gps, "latitude"},
        Cas{"latitudeHorsPlage", {{"latitude", "91"}, {"longitude", "2.1"}}, gps, "latitude"},
        Cas{"longitudeHorsPlage", {{"latitude", "13.5"}, {"longitude", "-180.5"}}, gps, "longitude"},
        Cas{"virgule", {{"latitude", "13,5"}, {"longitude", "2.1"}}, gps, "latitude"},
        Cas{"exposant", {{"latitude", "1e1"}, {"longitude", "2.1"}}, gps, "latitude"},
        Cas{"pointFinal", {{"latitude", "13."}, {"longitude", "2.1"}}, gps, "latitude"},
        Cas{"bornes", {{"latitude", "-90"}, {"longitude", "180"}}, "", ""},
        Cas{"coordonneesEspacees", {{"latitude", " 13.5125 "}, {"longitude", "2.1098 "}}, "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Bassins, CreationPuisModificationGardentLEnveloppeEtLesChampsInconnus) {
  json::value r = appeler("bassins.enregistrer",
                          {{"fiche", bassin({{"nom", "  Cage C2 "}, {"latitude", " 13.5 "}, {"longitude", "2.1"}})}});
  ASSERT_TRUE(r.at("ok").as_bool());
  // This copy of the created record is reused below as the base of the altered one, so it keeps
  // its id, code and dates.
  json::object b = table()[0].as_object();
  EXPECT_EQ(b.at("code").as_string(), "BAS-0001");
  EXPECT_EQ(b.at("nom").as_string(), "Cage C2");
  EXPECT_EQ(b.at("latitude").as_string(), "13.5");
  // Compared as JSON text to check the type: the form sent the string "100", and the record must
  // hold a number, which prints without quotes. Coordinates, by contrast, stay strings once
  // trimmed.
  EXPECT_EQ(texteJson(b.at("surface")), "100");
  EXPECT_EQ(b.at("createdAt").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(b.at("updatedAt").as_string(), "2025-06-14T10:00:00.000Z");

  // Stored by another version of the program: a field this form does not know.
  b["contour"] = "polygone";
  // Written straight to the table, bypassing the command, because the form would not carry
  // contour.
  stocker("bassins", json::array{b});
  // Moves the clock on by 60000 ms, one minute, so that updatedAt must become 10:01 while
  // createdAt stays at 10:00. With a still clock the two could not be told apart.
  horloge.regler(instantDeReference + 60000);
  const std::string id(b.at("id").as_string());
  r = appeler("bassins.enregistrer", {{"id", id}, {"fiche", bassin({{"nom", "Cage C3"}, {"surface", "12.5"}})}});
  ASSERT_TRUE(r.at("ok").as_bool());
  json::object m = table()[0].as_object();
  EXPECT_EQ(m.at("nom").as_string(), "Cage C3");
  EXPECT_EQ(m.at("code").as_string(), "BAS-0001");
  EXPECT_EQ(m.at("createdAt").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(m.at("updatedAt").as_string(), "2025-06-14T10:01:00.000Z");
  // The edit did not send contour, so it survives only if the form is merged into the stored
  // record. Rebuilding the record from the form would silently drop it.
  EXPECT_EQ(m.at("contour").as_string(), "polygone");
  // An edit replaces the record in place. A second row would mean that it had been treated as a
  // creation.
  EXPECT_EQ(table().size(), 1u);
}

// The same unknown id is sent twice. With a depth of 40, over the limit of 30, the form's fault is
// reported first; with a valid form the missing pond is. The lookup therefore comes after the
// field checks.
TEST_F(Bassins, IntrouvableApresLesControlesDuFormulaire) {
  json::value r = appeler("bassins.enregistrer", {{"id", "disparu"}, {"fiche", bassin({{"profondeur", "40"}})}});
  EXPECT_EQ(r.at("notice").as_string(), profondeur);
  EXPECT_EQ(refus("bassins.enregistrer", {{"id", "disparu"}, {"fiche", bassin()}}),
            "Bassin introuvable : modification refusée.");
}

// A lot still "En cours" blocks the change to "Inactif" but not other edits of the same pond. The
// three calls differ in one thing at a time: the status refused, the name accepted, then the
// status accepted once the lot is closed.
TEST_F(Bassins, MiseHorsServiceRefuseeAvecUnLotEnCours) {
  stocker("bassins", json::array{json::object{{"id", "b1"}, {"code", "BAS-0001"}, {"nom", "Étang 1"},
                                              {"surface", 100}, {"profondeur", 1}, {"densiteMax", 2},
                                              {"assecMinJours", 15}, {"statut", "Actif"}}});
  stocker("lots", json::array{json::object{{"id", "l1"}, {"code", "LOT-0001"}, {"bassinId", "b1"},
                                           {"statut", "En cours"}}});
  json::value r = appeler("bassins.enregistrer", {{"id", "b1"}, {"fiche", bassin({{"statut", "Inactif"}})}});
  EXPECT_EQ(r.at("notice").as_string(),
            "Bassin en production : récoltez ou transférez d’abord ses lots (module Lots de poissons).");
  EXPECT_EQ(r.at("champ").as_string(), "statut");
  // The default form keeps "Actif", so this renaming passes although the lot is still running.
  EXPECT_TRUE(appeler("bassins.enregistrer", {{"id", "b1"}, {"fiche", bassin({{"nom", "Étang nord"}})}})
                  .at("ok").as_bool());
  // Replaces the table with the same lot, still attached to b1 but "Récolté". The block depends on
  // the lot's status, not on the link alone.
  stocker("lots", json::array{json::object{{"id", "l1"}, {"bassinId", "b1"}, {"statut", "Récolté"}}});
  EXPECT_TRUE(appeler("bassins.enregistrer", {{"id", "b1"}, {"fiche", bassin({{"statut", "Inactif"}})}})
                  .at("ok").as_bool());
}

// The lots and water readings stored before a deletion, with the exact refusal they must produce,
// counts included.
struct CasLiens {
  const char* nom;
  json::array lots;
  json::array releves;
  const char* notice;
};

class SuppressionBassin : public Bassins, public ::testing::WithParamInterface<CasLiens> {};

// The check made beforehand and the deletion itself must give the same text. The deletion is
// called without relying on the check, so it has to refuse by itself.
TEST_P(SuppressionBassin, RefuseeAvecLesComptes) {
  const auto& cas = GetParam();
  stocker("bassins", json::array{json::object{{"id", "b1"}, {"code", "BAS-0001"}, {"nom", "Étang 1"}}});
  stocker("lots", cas.lots);
  stocker("eau", cas.releves);
  const std::string avant = texteStocke("bassins");
  EXPECT_EQ(appeler("bassins.controlerSuppression", {{"id", "b1"}}).at("refus").as_string(), cas.notice);
  EXPECT_EQ(refus("bassins.supprimer", {{"id", "b1"}}), cas.notice);
  // Comparing the raw text catches a rewrite that parsing would hide, such as reordered fields.
  EXPECT_EQ(texteStocke("bassins"), avant);
}

// Here any link counts, even a harvested lot, unlike the rule for taking a pond out of service. In
// the transfer case the lot went b3 to b1 to b2: it no longer lives in b1, yet its history names
// b1 twice and it counts as one lot, not two. In the last case the lot never touched b1, so only
// the two readings count.
INSTANTIATE_TEST_SUITE_P(
    Liens, SuppressionBassin,
    ::testing::Values(
        CasLiens{"lotDedans", {json::object{{"id", "l1"}, {"bassinId", "b1"}, {"statut", "Récolté"}}}, {},
                 "Suppression refusée : 1 lot(s) et 0 relevé(s) d’eau liés."},
        CasLiens{"transfertEntrantPuisSortant",
                 {json::object{{"id", "l1"}, {"bassinId", "b2"},
                               {"transferts", json::array{json::object{{"deBassinId", "b3"}, {"versBassinId", "b1"}},
                                                          json::object{{"deBassinId", "b1"}, {"versBassinId", "b2"}}}}}},
                 {},
                 "Suppression refusée : 1 lot(s) et 0 relevé(s) d’eau liés."},
        CasLiens{"relevesSeuls", {json::object{{"id", "l1"}, {"bassinId", "b2"}}},
                 {json::object{{"id", "e1"}, {"bassinId", "b1"}}, json::object{{"id", "e2"}, {"bassinId", "b1"}}},
                 "Suppression refusée : 0 lot(s) et 2 relevé(s) d’eau liés."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Bassins, SuppressionSansLien) {
  stocker("bassins", json::array{json::object{{"id", "b1"}, {"code", "BAS-0001"}, {"nom", "Étang 1"}},
                                 json::object{{"id", "b2"}, {"code", "BAS-0002"}, {"nom", "Étang 2"}}});
  // A null refus means that the deletion may go ahead. When it may not, the same field holds the
  // notice.
  EXPECT_TRUE(appeler("bassins.controlerSuppression", {{"id", "b1"}}).at("refus").is_null());
  EXPECT_EQ(appeler("bassins.supprimer", {{"id", "b1"}}).at("notice").as_string(), "Bassin supprimé.");
  ASSERT_EQ(table().size(), 1u);
  EXPECT_EQ(table()[0].at("id").as_string(), "b2");
}

// Three of the four stored entries cannot be shown: a name that is a number, a record without id,
// and a bare 17. A command that wrote back only the rows it could display would destroy them, so
// both a creation and a deletion are run over them.
TEST_F(Bassins, LesFichesQueLaPageNeMontrePasRestentALEcriture) {
  stocker("bassins", json::array{json::object{{"id", "b1"}, {"code", "BAS-0001"}, {"nom", 42}},
                                 json::object{{"code", "BAS-0007"}, {"nom", "sans id"}}, json::value(17),
                                 json::object{{"id", "b3"}, {"code", "BAS-0003"}, {"nom", "Étang 3"}}});
  EXPECT_EQ(appeler("bassins.page").at("lignes").as_array().size(), 1u);
  ASSERT_TRUE(appeler("bassins.enregistrer", {{"fiche", bassin()}}).at("ok").as_bool());
  ASSERT_TRUE(appeler("bassins.supprimer", {{"id", "b3"}}).at("ok").as_bool());
  json::array t = table();
  // Four entries, plus the new pond, less b3. The new one goes to the front and the others keep
  // their order.
  ASSERT_EQ(t.size(), 4u);
  // The next code follows the highest one stored, BAS-0007, even though that record is not shown.
  // Numbering from the visible rows alone would give BAS-0004.
  EXPECT_EQ(t[0].at("code").as_string(), "BAS-0008");
  EXPECT_EQ(texteJson(t[1]), R"({"id":"b1","code":"BAS-0001","nom":42})");
  EXPECT_EQ(texteJson(t[2]), R"({"code":"BAS-0007","nom":"sans id"})");
  EXPECT_EQ(texteJson(t[3]), "17");
}

// For b1, the volume is 100 × 1.5 = 150 m³, the load is 1000 fish × 500 g = 500 kg and the
// capacity is 150 × 2 = 300 kg. The density is 500 / 150 = 3.33 kg/m³, above the maximum of 2,
// hence the overstocking mark. The second pond covers the gaps: an unknown farm, no coordinates,
// no fish and out of service.
TEST_F(Bassins, VueChargeCapaciteSurdensiteEtStatut) {
  stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Ferme de Say"}}});
  stocker("bassins",
          json::array{json::object{{"id", "b1"}, {"code", "BAS-0001"}, {"nom", "Étang 1"}, {"type", "Cage flottante"},
                                   {"fermeId", "f1"}, {"surface", 100}, {"profondeur", 1.5}, {"densiteMax", 2},
                                   {"aeration", "Oui"}, {"assecMinJours", 15}, {"statut", "Actif"},
                                   {"latitude", "13.5"}, {"longitude", "2.1"}, {"village", "Koné"}},
                      json::object{{"id", "b2"}, {"code", "BAS-0002"}, {"nom", "Bac 2"}, {"type", "Bac en béton"},
                                   {"fermeId", "supprimée"}, {"surface", 20000}, {"profondeur", 1},
                                   {"densiteMax", 30}, {"statut", "Inactif"}}});
  stocker("lots", json::array{json::object{{"id", "l1"}, {"code", "LOT-0001"}, {"bassinId", "b1"},
                                           {"statut", "En cours"}, {"nombreInitial", 1000},
                                           {"poidsMoyenInitial", 500}, {"dateEmpoissonnement", "2025-05-01"}}});
  json::value vue = appeler("bassins.page");
  const json::value& a = vue.at("lignes").at(0);
  EXPECT_EQ(a.at("icone").as_string(), "🥅");
  EXPECT_EQ(a.at("type").as_string(), "Cage flottante · aéré");
  EXPECT_EQ(a.at("ferme").as_string(), "Ferme de Say");
  EXPECT_EQ(a.at("surfaceProfondeur").as_string(), "100 m² × 1,5 m");
  EXPECT_EQ(a.at("volume").as_string(), "150 m³");
  EXPECT_EQ(a.at("charge").as_string(), "500 kg");
  EXPECT_EQ(a.at("capacite").as_string(), " / 300 kg");
  EXPECT_EQ(a.at("densite").as_string(), "3,33 kg/m³ (max 2) · surdensité");
  EXPECT_TRUE(a.at("surdensite").as_bool());
  // Coordinates are shown as stored, with a point, whereas the computed figures take the decimal
  // comma.
  EXPECT_EQ(a.at("gps").as_string(), "13.5, 2.1");
  EXPECT_EQ(a.at("localisation").as_string(), "Koné");
  // The label shown is derived: the stored status is "Actif", and the running lot turns it into
  // "En production", with the lot's code as detail.
  EXPECT_EQ(a.at("statut").at("libelle").as_string(), "En production");
  EXPECT_EQ(a.at("statut").at("detail").as_string(), "LOT-0001");
  const json::value& b = vue.at("lignes").at(1);
  EXPECT_EQ(b.at("ferme").as_string(), "—");
  EXPECT_EQ(b.at("gps").as_string(), "—");
  EXPECT_EQ(b.at("statut").at("libelle").as_string(), "Hors service");
  EXPECT_FALSE(b.at("surdensite").as_bool());
  EXPECT_EQ(b.at("densite").as_string(), "0 kg/m³ (max 30)");

  const json::array& cartes = vue.at("cartes").as_array();
  EXPECT_EQ(cartes[0].at("valeur").as_string(), "2");
  EXPECT_EQ(cartes[0].at("legende").as_string(), "1 en production");
  // The surface adds up both ponds, 100 + 20000 = 20100 m², or 2.01 ha. The thousands separator is
  // a narrow no-break space, written as an escape because it cannot be told from a plain space by
  // eye.
  EXPECT_EQ(cartes[1].at("valeur").as_string(), "20\u202F100 m²");
  EXPECT_EQ(cartes[1].at("legende").as_string(), "2,01 ha déclarés");
  // Unlike the surface, the volume leaves out the pond that is out of service: its 20000 m³ would
  // otherwise swamp the 150.
  EXPECT_EQ(cartes[2].at("valeur").as_string(), "150 m³");
  EXPECT_EQ(cartes[3].at("valeur").as_string(), "1");
  // Each type comes with the density a new pond of that type starts with.
  EXPECT_EQ(texteJson(vue.at("options").at("type").at(3)), R"({"valeur":"Cage flottante","densiteMax":50})");
  // Works on the text typed in the form and needs no stored pond: 12.5 × 0.35 = 4.375, shown with
  // one decimal.
  EXPECT_EQ(appeler("bassins.volume", {{"surface", "12.5"}, {"profondeur", "0.35"}}).at("volume").as_string(),
            "4,4 m³");
}

}  // namespace
}  // namespace kemora::test
