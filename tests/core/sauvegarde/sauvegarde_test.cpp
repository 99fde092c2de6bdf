// Backup and restore: the document and its digest, the checks in order, the daily automatic
// backup, the round trip, the rollback, and a file written by another program of the format.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/registre/registre.hpp"
#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/nombres.hpp"
#include "core/store/refus.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/enregistrement.hpp"
#include "core/sauvegarde/panneau.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/verification.hpp"
#include "tests/support/hote_test.hpp"

namespace kemora::test {
namespace {

const fs::path fixture = fs::path(__FILE__).parent_path().parent_path().parent_path() / "fixtures" /
                         "sauvegarde-exemple.json";

using Textes = std::map<std::string, std::string>;

class SauvegardeTest : public AvecMagasin, protected AvecDossierPersonnel {
 protected:
  void poser(const std::string& c, const std::string& texte) { ASSERT_TRUE(store->ecrireTextes({{c, texte}})); }
  Textes textes() {
    Textes t;
    for (const std::string& c : support->cles()) t[c] = support->lire(c).value_or("");
    return t;
  }
  // A backup document with the digest recomputed over the given members, in the given order.
  static std::string documentAvec(const json::object& donnees) {
    json::object d{{"format", "kemora-sauvegarde"},
                   {"versionFormat", 1},
                   {"produit", json::object{{"id", "rorurovudodo"}, {"nom", "KEMORA Dizururadozu Duz"}, {"version", "1.0.4"}}},
                   {"creeLe", "2025-01-02T03:04:05.006Z"},
                   {"enregistrements", 0},
                   {"controle", empreinteDonnees(donnees)},
                   {"donnees", donnees}};
    return texteJson(d);
  }
  void donneesDeBase() {
    poser("kemora-pisci-lots-v1", R"([{"id":"a","code":"LOT-0001"},{"id":"b","code":"LOT-0002"}])");
    poser("kemora-pisci-structure", R"({"nom":"Coopérative « Les Pêcheurs »"})");
    poser("kemora-pisci-ventes-v1", "[]");
    poser("kemora-pisci-eau-v1", "[{\"note\":\"tab\\t, guillemet \\\", ligne\u2028\"}]");
  }
  HoteSauvegardes* hote() { return &fichiers; }
};

// ---- the document ----

TEST_F(SauvegardeTest, documentCompactDansLOrdreAvecSonEmpreinte) {
  donneesDeBase();
  poser("kemora-pisci-abime-v1", "[{pas du json");
  poser(std::string(cleSauvegardeDerniere), "2025-01-01T00:00:00.000Z");
  poser(std::string(cleSauvegardeAutoActive), "oui");

  json::object doc = construireSauvegarde(*store);
  std::vector<std::string> membres;
  for (const auto& m : doc) membres.emplace_back(m.key());
  EXPECT_EQ(membres, (std::vector<std::string>{"format", "versionFormat", "produit", "creeLe", "enregistrements",
                                               "controle", "donnees"}));
  EXPECT_EQ(doc.at("creeLe").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(doc.at("enregistrements").as_int64(), 3) << "2 lots + 1 relevé; objet, liste vide et texte illisible comptent 0";

  const json::object& donnees = doc.at("donnees").as_object();
  std::vector<std::string> cles;
  for (const auto& m : donnees) cles.emplace_back(m.key());
  EXPECT_EQ(cles, (std::vector<std::string>{"kemora-pisci-abime-v1", "kemora-pisci-eau-v1", "kemora-pisci-lots-v1",
                                            "kemora-pisci-structure", "kemora-pisci-ventes-v1"}))
      << "clés triées, sans les clés de suivi";
  EXPECT_EQ(donnees.at("kemora-pisci-abime-v1").as_string(), "[{pas du json") << "le texte tel qu’il est";

  const std::string texte = texteJson(doc);
  EXPECT_EQ(texte.substr(0, 29), R"({"format":"kemora-sauvegarde")");
  EXPECT_EQ(texte.find('\n'), std::string::npos);
  SauvegardeVerifiee v = verifierSauvegarde(texte);
  EXPECT_EQ(v.tables, 5u);
  EXPECT_EQ(v.enregistrements, 3);
}

TEST(EmpreinteDonnees, suitLaRegleDEchappement) {
  // Known values: SHA-256 of the exact UTF-8 texts {} and {"a":"\u0001\"\\\b\t\n\f\r é\u2028"}.
  EXPECT_EQ(empreinteDonnees(json::object{}), "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
  EXPECT_EQ(empreinteDonnees(json::object{{"a", "\x01\"\\\b\t\n\f\r \xC3\xA9\xE2\x80\xA8"}}),
            "6ce014c862a0937eb0dc4818db0c06d2a5106a575a80d306526be063be3d3241");
}

// ---- the checks, in order ----

struct CasVerification {
  const char* nom;
  std::string contenu;
  const char* erreur;
};
class Verification : public ::testing::TestWithParam<CasVerification> {};

TEST_P(Verification, texteDuPremierControleEchoue) {
  try {
    verifierSauvegarde(GetParam().contenu);
    ADD_FAILURE() << "accepté";
  } catch (const Refus& r) {
    EXPECT_EQ(std::string(r.what()), GetParam().erreur);
  }
}

const std::string tete = R"({"format":"kemora-sauvegarde","produit":{"id":"rorurovudodo","nom":"KEMORA Dizururadozu Duz"},)";
const std::string donneesExemple = R"({"kemora-pisci-lots-v1":"[{\"id\":\"a\"}]","kemora-pisci-ventes-v1":"[]"})";
std::string avecControle(const std::string& controle, const std::string& donnees = donneesExemple) {
  return tete + R"("controle":")" + controle + R"(","donnees":)" + donnees + "}";
}
std::string empreinteDe(const std::string& donnees) {
  boost::system::error_code ec;
  return empreinteDonnees(analyserJson(donnees, ec).as_object());
}

const std::string integrite =
    "Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.";

INSTANTIATE_TEST_SUITE_P(
    Cas, Verification,
    ::testing::Values(
        CasVerification{"illisible", R"({"format":"kemora-sauvegarde",)", "Ce fichier n'est pas une sauvegarde KEMORA (format illisible)."},
        CasVerification{"vide", "", "Ce fichier n'est pas une sauvegarde KEMORA (format illisible)."},
        CasVerification{"tableau", "[]", "Ce fichier n'est pas une sauvegarde KEMORA."},
        CasVerification{"autreFormat", R"({"format":"autre","donnees":{}})", "Ce fichier n'est pas une sauvegarde KEMORA."},
        CasVerification{"sansDonnees", R"({"format":"kemora-sauvegarde"})", "Ce fichier n'est pas une sauvegarde KEMORA."},
        CasVerification{"donneesTableau", R"({"format":"kemora-sauvegarde","donnees":[]})",
                        "Ce fichier n'est pas une sauvegarde KEMORA."},
        CasVerification{"autreProduit",
                        R"({"format":"kemora-sauvegarde","produit":{"id":"elevage","nom":"KEMORA Volailles"},"donnees":{"k":1}})",
                        "Cette sauvegarde vient de KEMORA Volailles : elle ne peut pas être restaurée dans KEMORA Dizururadozu Duz."},
        CasVerification{"autreProduitSansNom", R"({"format":"kemora-sauvegarde","produit":{"id":"x"},"donnees":{}})",
                        "Cette sauvegarde vient de un autre logiciel : elle ne peut pas être restaurée dans KEMORA Dizururadozu Duz."},
        CasVerification{"sansProduit", R"({"format":"kemora-sauvegarde","donnees":{}})",
                        "Cette sauvegarde vient de un autre logiciel : elle ne peut pas être restaurée dans KEMORA Dizururadozu Duz."},
        CasVerification{"membreNonTexte", avecControle("0", R"({"kemora-pisci-lots-v1":[]})"),
                        "Sauvegarde endommagée : contenu inattendu."},
        CasVerification{"sansControle", tete + R"("donnees":{}})", integrite.c_str()},
        CasVerification{"controleFaux", avecControle(std::string(64, '0')), integrite.c_str()},
        CasVerification{"controleMajuscules", avecControle("E21030499250D06D7BA79F8B059D546C891529B1099E6F6C068C587452919933"),
                        integrite.c_str()},
        CasVerification{"unCaractereChange",
                        avecControle(empreinteDe(donneesExemple), R"({"kemora-pisci-lots-v1":"[{\"id\":\"b\"}]","kemora-pisci-ventes-v1":"[]"})"),
                        integrite.c_str()},
        CasVerification{"membresReordonnes",
                        avecControle(empreinteDe(donneesExemple), R"({"kemora-pisci-ventes-v1":"[]","kemora-pisci-lots-v1":"[{\"id\":\"a\"}]"})"),
                        integrite.c_str()}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST(VerificationLimite, plusDeSoixanteMillionsOctetsSontLus) {
  // The old 60,000,000-byte limit is gone: a larger file is read like any other.
  std::string contenu = avecControle(empreinteDe(donneesExemple));
  contenu.resize(60'000'001, ' ');
  SauvegardeVerifiee v = verifierSauvegarde(contenu);
  EXPECT_EQ(v.tables, 2u);
  EXPECT_EQ(v.enregistrements, 1);
  EXPECT_EQ(v.taille, 60'000'001u);
  EXPECT_EQ(v.version, "") << "sans versionFormat ni version : ni l’une ni l’autre n’est vérifiée";
}

TEST(VerificationLimite, auDelaDeLaBorneRefuseSansLire) {
  DossierTemporaire dossier;
  const fs::path fichier = dossier.chemin() / "enorme.json";
  { std::ofstream(fichier) << avecControle(empreinteDe(donneesExemple)); }
  fs::resize_file(fichier, tailleMaxSauvegarde);  // sparse: nothing is written to the disk
  EXPECT_EQ(erreur([&] { verifierFichierSauvegarde(fichier); }), "Ce fichier n'est pas une sauvegarde KEMORA (format illisible).")
      << "à la borne, le fichier est lu (et ses octets nuls ne sont pas du JSON)";
  fs::resize_file(fichier, tailleMaxSauvegarde + 1);
  EXPECT_EQ(erreur([&] { verifierFichierSauvegarde(fichier); }), "Fichier trop volumineux.");
}

// ---- the file of another program of the format ----

TEST_F(SauvegardeTest, fichierExempleVerifieEtRestaureALIdentique) {
  const std::string contenu = lireFichier(fixture);
  ASSERT_FALSE(contenu.empty()) << fixture;
  SauvegardeVerifiee v = verifierSauvegarde(contenu);
  EXPECT_EQ(v.enregistrements, 3);
  EXPECT_EQ(v.tables, 4u);

  poser("kemora-pisci-bassins-v1", R"([{"id":"x"}])");
  restaurerSauvegarde(*store, v, hote());
  Textes t = textes();
  EXPECT_EQ(t.size(), 4u + 2u) << "4 tables + la date et la taille de la dernière sauvegarde";
  EXPECT_FALSE(t.contains("kemora-pisci-bassins-v1"));
  EXPECT_EQ(t["kemora-pisci-ventes-v1"], "[]");
  EXPECT_EQ(t["kemora-pisci-structure"],
            "{\"nom\":\"Coopérative « Les Pêcheurs » de Tillabéri\",\"responsable\":\"Aïcha Moussa\",\"region\":"
            "\"Tillabéri\",\"telephone\":\"+227 90 00 00 00\"}");
  EXPECT_NE(t["kemora-pisci-pisciculteurs-v1"].find("\"note\":\"ligne 1\\nligne 2\\t\\\"citée\\\" \\\\ \xE2\x80\xA8 fin\""),
            std::string::npos)
      << t["kemora-pisci-pisciculteurs-v1"];
  EXPECT_TRUE(t["kemora-pisci-lots-v1"].starts_with(R"([{"id":"5f0e8b1a-7c2d-4e3f-9a1b-000000000001","code":"LOT-0001")"));

  // Backing up what was restored gives the same digest as the file.
  EXPECT_EQ(construireSauvegarde(*store).at("controle").as_string(),
            "e21030499250d06d7ba79f8b059d546c891529b1099e6f6c068c587452919933");
}

TEST_F(SauvegardeTest, documentEcritDUnTraitEgalASaFormeCompacte) {
  donneesDeBase();
  store->enregistrer({Ecriture::ajouter("kemora-pisci-lots-v1", json::object{{"id", "c"}})}, "refus");
  const DocumentSauvegarde d = documentSauvegarde(*store);
  boost::system::error_code ec;
  const json::value doc = analyserJson(d.texte, ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(texteJson(doc), d.texte);
  EXPECT_EQ(doc.at("controle").as_string(), empreinteDonnees(doc.at("donnees").as_object()));
  EXPECT_EQ(d.enregistrements, 4) << "3 lots comptés sur les lignes + 1 relevé";
  EXPECT_EQ(doc.at("enregistrements").as_int64(), 4);
}

TEST_F(SauvegardeTest, valeursGardeesRecalculeesApresRestauration) {
  donneesDeBase();
  auto nombreDeLots = [&] {
    return *store->garder<std::size_t>("nombreDeLots", {"kemora-pisci-lots-v1"},
                                       [&] { return store->lireTable("kemora-pisci-lots-v1")->size(); });
  };
  EXPECT_EQ(nombreDeLots(), 2u);
  restaurerSauvegarde(*store, verifierSauvegarde(documentAvec(json::object{{"kemora-pisci-lots-v1", R"([{"id":"n"}])"}})),
                      hote());
  EXPECT_EQ(nombreDeLots(), 1u);
}

// ---- writing a backup ----

TEST(HorodatageSauvegarde, dateLocaleEtHeure) {
  HorlogeFixe h(instantDeReference, 60);  // 10:00Z, UTC+1
  EXPECT_EQ(horodatageSauvegarde(h, "auto"), "2025-06-14");
  EXPECT_EQ(horodatageSauvegarde(h, "manuelle"), "2025-06-14-110000");
  h.regler(*lireInstantIso("2025-06-14T23:30:05.999Z"));
  EXPECT_EQ(horodatageSauvegarde(h, "auto"), "2025-06-15") << "la date locale, pas la date UTC";
  EXPECT_EQ(horodatageSauvegarde(h, "avant-restauration"), "2025-06-15-003005");
  h.reglerDecalage(-60);
  h.regler(*lireInstantIso("2025-01-01T00:59:59.000Z"));
  EXPECT_EQ(horodatageSauvegarde(h, "manuelle"), "2024-12-31-235959");
}

TEST_F(SauvegardeTest, manuelleEcritLeFichierEtLeSuivi) {
  donneesDeBase();
  SauvegardeEnregistree r = enregistrerSauvegarde(*store, "manuelle", hote());
  EXPECT_EQ(r.chemin, (dossierSauvegardes() / "sauvegarde-2025-06-14-110000.json").string());
  EXPECT_EQ(r.dossier, dossierSauvegardes().string());
  EXPECT_EQ(r.enregistrements, 3);
  EXPECT_FALSE(r.telechargement);
  EXPECT_EQ(verifierSauvegarde(lireFichier(r.chemin)).enregistrements, 3);
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniere), "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniereAuto), std::nullopt) << "seule l’automatique note sa date";
}

TEST_F(SauvegardeTest, echecDeLHoteNeNoteRien) {
  donneesDeBase();
  VariableEnvironnement sansHome{"HOME", std::nullopt};
  EXPECT_EQ(erreur([&] { enregistrerSauvegarde(*store, "manuelle", hote()); }), "Dossier utilisateur introuvable");
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniere), std::nullopt);
}

TEST_F(SauvegardeTest, suiviRefuseNEmpechePasLaSauvegarde) {
  donneesDeBase();
  support->refuserEcriture(1);
  SauvegardeEnregistree r = enregistrerSauvegarde(*store, "manuelle", hote());
  EXPECT_TRUE(fs::exists(r.chemin));
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniere), std::nullopt);
}

TEST_F(SauvegardeTest, sansHoteLeNavigateurTelecharge) {
  donneesDeBase();
  SauvegardeEnregistree r = enregistrerSauvegarde(*store, "manuelle", nullptr);
  EXPECT_EQ(r.chemin, "Téléchargements du navigateur / sauvegarde-pisciculture-2025-06-14-110000.json");
  EXPECT_EQ(r.dossier, "Téléchargements du navigateur");
  ASSERT_TRUE(r.telechargement);
  EXPECT_EQ(r.telechargement->first, "sauvegarde-pisciculture-2025-06-14-110000.json");
  EXPECT_EQ(verifierSauvegarde(r.telechargement->second).enregistrements, 3);
  EXPECT_EQ(enregistrerSauvegarde(*store, "avant-restauration", nullptr).telechargement->first,
            "avant-restauration-pisciculture-2025-06-14-110000.json");
  EXPECT_FALSE(fs::exists(dossierSauvegardes()));
}

// ---- the daily automatic backup ----

TEST_F(SauvegardeTest, automatiqueSeulementAvecDesEnregistrements) {
  poser("kemora-pisci-structure", R"({"nom":"Ferme"})");
  EXPECT_FALSE(sauvegardeAutomatique(*store, hote())) << "l’organisation seule compte 0 enregistrement";
  EXPECT_FALSE(fs::exists(dossierSauvegardes()));
  EXPECT_EQ(enregistrerSauvegarde(*store, "manuelle", hote()).enregistrements, 0);
}

TEST_F(SauvegardeTest, automatiqueUneFoisParJourEtSelonLeReglage) {
  donneesDeBase();
  EXPECT_FALSE(sauvegardeAutomatique(*store, nullptr)) << "jamais sans l’hôte";
  EXPECT_TRUE(sauvegardeAutomatique(*store, hote()));
  EXPECT_TRUE(fs::exists(dossierSauvegardes() / "sauvegarde-auto-2025-06-14.json"));
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniereAuto), "2025-06-14");
  EXPECT_FALSE(sauvegardeAutomatique(*store, hote())) << "deuxième démarrage le même jour";

  horloge.regler(instantDeReference + 86'400'000);
  poser(std::string(cleSauvegardeAutoActive), "non");
  EXPECT_FALSE(sauvegardeAutomatique(*store, hote()));
  poser(std::string(cleSauvegardeAutoActive), "oui");
  ASSERT_TRUE(store->ecrireTextes({{std::string(cleSauvegardeAutoActive), std::nullopt}}));
  EXPECT_TRUE(sauvegardeAutomatique(*store, hote())) << "clé absente : automatique active";
  EXPECT_TRUE(fs::exists(dossierSauvegardes() / "sauvegarde-auto-2025-06-15.json"));
}

TEST_F(SauvegardeTest, automatiqueEchoueEnSilenceEtReessaie) {
  donneesDeBase();
  {
    VariableEnvironnement sansHome{"HOME", std::nullopt};
    EXPECT_FALSE(sauvegardeAutomatique(*store, hote()));
  }
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniereAuto), std::nullopt);
  EXPECT_TRUE(sauvegardeAutomatique(*store, hote())) << "réessayée le même jour";
}

// ---- restore ----

TEST_F(SauvegardeTest, allerRetourRemetExactementLesTextes) {
  donneesDeBase();
  const Textes avant = textes();
  const std::string fichier = lireFichier(enregistrerSauvegarde(*store, "manuelle", hote()).chemin);

  poser("kemora-pisci-lots-v1", R"([{"id":"c"}])");
  poser("kemora-pisci-stocks-v1", R"([{"id":"s"}])");
  ASSERT_TRUE(store->ecrireTextes({{"kemora-pisci-ventes-v1", std::nullopt}}));
  horloge.regler(instantDeReference + 60'000);

  auto preRestauration = restaurerSauvegarde(*store, verifierSauvegarde(fichier), hote());
  ASSERT_TRUE(preRestauration);
  EXPECT_EQ(preRestauration->chemin, (dossierSauvegardes() / "avant-restauration-2025-06-14-110100.json").string());
  EXPECT_NE(lireFichier(preRestauration->chemin).find(R"([{\"id\":\"s\"}])"), std::string::npos)
      << "la copie de sécurité contient l’état d’avant";

  Textes apres = textes();
  apres.erase(std::string(cleSauvegardeDerniere));
  apres.erase(std::string(cleSauvegardeDerniereTaille));
  Textes attendu = avant;
  EXPECT_EQ(apres, attendu);
  EXPECT_EQ(store->lireTable("kemora-pisci-lots-v1")->size(), 2u) << "le cache relit les tables restaurées";
}

// Tables larger than the pieces the file is read in, in the application's form or not: each comes
// back byte for byte, records as rows or the text verbatim.
TEST_F(SauvegardeTest, grandesTablesLuesParMorceauxRestaureesALIdentique) {
  std::string eau = "[", bizarre = "[", lots = "[";
  for (int i = 0; i < 30'000; ++i) {
    const std::string id = std::to_string(i);
    eau += (i ? "," : "") + std::string(R"({"id":"e)") + id + R"(","note":"é\"\\\n  {[)" + id + R"(","ph":7.25})";
    // A space after the first megabyte: not the application's form, kept verbatim.
    bizarre += (i ? (i == 20'000 ? ", " : ",") : "") + std::string(R"({"id":"b)") + id + R"(","x":"}])" +
               std::string(60, 'p') + R"("})";
    lots += (i ? "," : "") + std::string(R"({"id":"l)") + id + R"(","v":1.0})";  // 1.0: not as written back
  }
  eau += "]", bizarre += "]", lots += "]";
  ASSERT_GT(bizarre.size(), 1u << 20);
  poser("kemora-pisci-qualite-eau-v1", eau);
  poser("kemora-pisci-structure", R"({"nom":"x"})");
  poser("kemora-pisci-vide-v1", "");
  ASSERT_TRUE(store->ecrireTextes({{"kemora-pisci-bizarre-v1", bizarre}, {"kemora-pisci-lots-v1", lots}}));
  const Textes avant = textes();
  const std::string chemin = enregistrerSauvegarde(*store, "manuelle", hote()).chemin;
  ASSERT_GT(fs::file_size(chemin), 3u << 20);

  ASSERT_TRUE(store->ecrireTextes({{"kemora-pisci-qualite-eau-v1", "[]"}, {"kemora-pisci-bizarre-v1", std::nullopt}}));
  const SauvegardeVerifiee v = verifierFichierSauvegarde(chemin);
  EXPECT_EQ(v.enregistrements, 90'000);
  restaurerSauvegarde(*store, v, hote());
  Textes apres = textes();
  for (const auto& [c, t] : avant) EXPECT_TRUE(apres[c] == t) << c << " diffère après restauration";
  EXPECT_EQ(support->nombreFiches("kemora-pisci-qualite-eau-v1"), 30'000) << "une ligne par relevé";
  EXPECT_EQ(support->nombreFiches("kemora-pisci-bizarre-v1"), std::nullopt) << "hors de la forme : texte tel quel";
  EXPECT_EQ(support->nombreFiches("kemora-pisci-lots-v1"), std::nullopt);
  EXPECT_EQ(store->lireTable("kemora-pisci-qualite-eau-v1")->size(), 30'000u);
}

TEST_F(SauvegardeTest, fichierModifieEntreVerificationEtRestaurationRienNEstRestaure) {
  donneesDeBase();
  const Textes avant = textes();
  const fs::path chemin = racine.chemin() / "recue.json";
  { std::ofstream(chemin, std::ios::binary) << documentAvec(json::object{{"kemora-pisci-lots-v1", R"([{"id":"n"}])"}}); }
  const SauvegardeVerifiee v = verifierFichierSauvegarde(chemin);
  { std::ofstream(chemin, std::ios::binary) << documentAvec(json::object{{"kemora-pisci-lots-v1", R"([{"id":"m"}])"}}); }
  EXPECT_EQ(erreur([&] { restaurerSauvegarde(*store, v, hote()); }), integrite);
  Textes apres = textes();
  apres.erase(std::string(cleSauvegardeDerniere));
  apres.erase(std::string(cleSauvegardeDerniereTaille));
  EXPECT_EQ(apres, avant);
}

TEST_F(SauvegardeTest, uneSauvegardeGardeLesVuesDesPages) {
  donneesDeBase();
  int calculs = 0;
  auto nombreDeLots = [&] {
    return *store->garder<std::size_t>("nombreDeLots", {"kemora-pisci-lots-v1"}, [&] {
      ++calculs;
      return store->lireTable("kemora-pisci-lots-v1")->size();
    });
  };
  EXPECT_EQ(nombreDeLots(), 2u);
  enregistrerSauvegarde(*store, "manuelle", hote());
  EXPECT_EQ(nombreDeLots(), 2u);
  EXPECT_EQ(calculs, 1) << "la date de la sauvegarde ne touche aucun registre";
  poser("kemora-pisci-lots-v1", R"([{"id":"z"}])");
  EXPECT_EQ(nombreDeLots(), 1u);
  EXPECT_EQ(calculs, 2);
}

TEST_F(SauvegardeTest, lesClesDeSuiviDuFichierSontIgnorees) {
  poser(std::string(cleSauvegardeDerniereAuto), "2025-06-14");
  poser(std::string(cleSauvegardeAutoActive), "non");
  const std::string fichier = documentAvec(json::object{{std::string(cleSauvegardeAutoActive), "oui"},
                                                        {std::string(cleSauvegardeDerniereAuto), "2020-01-01"},
                                                        {"kemora-pisci-lots-v1", "[]"}});
  EXPECT_FALSE(restaurerSauvegarde(*store, verifierSauvegarde(fichier), hote())) << "magasin vide : pas de copie";
  EXPECT_FALSE(fs::exists(dossierSauvegardes()));
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniereAuto), "2025-06-14");
  EXPECT_EQ(store->lireTexte(cleSauvegardeAutoActive), "non");
  EXPECT_EQ(store->lireTexte("kemora-pisci-lots-v1"), "[]");
}

class RestaurationRefusee : public SauvegardeTest, public ::testing::WithParamInterface<int> {};

TEST_P(RestaurationRefusee, toutEstRemisEnPlace) {
  donneesDeBase();
  const std::string fichier = documentAvec(json::object{{"kemora-pisci-lots-v1", R"([{"id":"n"}])"},
                                                        {"kemora-pisci-bassins-v1", "[]"},
                                                        {"kemora-pisci-structure", R"({"nom":"Autre"})"}});
  const SauvegardeVerifiee v = verifierSauvegarde(fichier);
  store->lireTable("kemora-pisci-lots-v1");  // cached before the restore
  // The pre-restore backup's bookkeeping is writes 1 and 2; then 4 removals and 4 writes.
  support->refuserEcriture(GetParam());
  Textes avant;
  EXPECT_EQ(erreur([&] {
              avant = textes();
              restaurerSauvegarde(*store, v, hote());
            }),
            "Restauration impossible (espace de stockage insuffisant). Les données précédentes ont été remises en place.");
  Textes apres = textes();
  for (Textes* t : {&avant, &apres}) {
    t->erase(std::string(cleSauvegardeDerniere));
    t->erase(std::string(cleSauvegardeDerniereTaille));
  }
  EXPECT_EQ(apres, avant);
  EXPECT_EQ(store->lireTable("kemora-pisci-lots-v1")->size(), 2u);
  EXPECT_EQ(nomsDans(dossierSauvegardes()), std::vector<std::string>{"avant-restauration-2025-06-14-110000.json"})
      << "la copie de sécurité reste";
}

INSTANTIATE_TEST_SUITE_P(Cas, RestaurationRefusee, ::testing::Values(3, 6, 7, 9));

TEST_F(SauvegardeTest, copieDeSecuriteImpossibleRienNeChange) {
  donneesDeBase();
  const Textes avant = textes();
  const SauvegardeVerifiee v = verifierSauvegarde(documentAvec(json::object{{"kemora-pisci-lots-v1", "[]"}}));
  VariableEnvironnement sansHome{"HOME", std::nullopt};
  EXPECT_EQ(erreur([&] { restaurerSauvegarde(*store, v, hote()); }), "Dossier utilisateur introuvable");
  EXPECT_EQ(textes(), avant);
}

}  // namespace
}  // namespace kemora::test

namespace kemora::test {
namespace {

// ---- the panel's commands through the registry ----

const std::string texteVersion =
    "L’en-tête de chaque sauvegarde indique le logiciel et la version qui l’ont créée : c’est ce qu’une restauration "
    "vérifie et affiche avant de remplacer vos données. Une version plus ancienne du logiciel refuse toute sauvegarde "
    "de plus de 60 Mo : restaurez-la avec cette version ou une plus récente.";

class CommandesSauvegardeTest : public SauvegardeTest {
 protected:
  json::value appeler(Noyau& noyau, std::string_view nom, const json::object& args = {}) {
    Reponse r = registre.executer(noyau, nom, texteJson(args));
    if (!r.ok) throw Refus(r.texte);
    boost::system::error_code ec;
    return analyserJson(r.texte, ec);
  }
  CommandesSauvegardeTest() { enregistrerCommandes(registre); }
  Registre registre;
};

TEST_F(CommandesSauvegardeTest, etatSauvegardeVerificationRestauration) {
  donneesDeBase();
  Noyau noyau{*store, true, hote()};
  EXPECT_EQ(appeler(noyau, "sauvegarde.etat"),
            json::value(json::object{{"derniere", "Aucune sauvegarde"},
                                     {"derniereAncienne", true},
                                     {"taille", ""},
                                     {"version", texteVersion},
                                     {"refuseeParAncienneVersion", false},
                                     {"enregistrements", "3 enregistrement(s)"},
                                     {"automatique", true}}));

  json::object r = appeler(noyau, "sauvegarde.enregistrer").as_object();
  EXPECT_EQ(r.at("notice").as_string(), "Sauvegarde terminée : 3 enregistrement(s) dans « " +
                                            (dossierSauvegardes() / "sauvegarde-2025-06-14-110000.json").string() + " ».");
  EXPECT_FALSE(r.contains("telechargement"));
  json::object etat = appeler(noyau, "sauvegarde.etat").as_object();
  EXPECT_EQ(etat.at("derniere").as_string(), "14 juin 2025 à 11:00") << "heure locale, UTC+1";
  EXPECT_FALSE(etat.at("derniereAncienne").as_bool());
  const auto taille = fs::file_size(dossierSauvegardes() / "sauvegarde-2025-06-14-110000.json");
  EXPECT_EQ(store->lireTexte(cleSauvegardeDerniereTaille), std::to_string(taille));
  ASSERT_LT(taille, 1000u) << "trois registres tiennent en moins d’un Ko";
  EXPECT_EQ(etat.at("taille").as_string(), "Taille : " + std::to_string(taille) + " octets");
  poser(std::string(cleSauvegardeDerniereTaille), "1500");
  EXPECT_EQ(appeler(noyau, "sauvegarde.etat").at("taille").as_string(), "Taille : 1,5 Ko");
  poser(std::string(cleSauvegardeDerniereTaille), "75300000");
  json::object grande = appeler(noyau, "sauvegarde.etat").as_object();
  EXPECT_EQ(grande.at("taille").as_string(), "Taille : 75,3 Mo");
  EXPECT_TRUE(grande.at("refuseeParAncienneVersion").as_bool()) << "au-delà de 60 Mo, une version plus ancienne refuse";
  EXPECT_EQ(appeler(noyau, "sauvegarde.automatique"), true) << "une manuelle ne remplace pas l’automatique du jour";
  EXPECT_EQ(appeler(noyau, "sauvegarde.automatique"), false);

  EXPECT_EQ(appeler(noyau, "sauvegarde.activerAutomatique", {{"active", false}}), false);
  EXPECT_EQ(store->lireTexte(cleSauvegardeAutoActive), "non");
  EXPECT_FALSE(appeler(noyau, "sauvegarde.etat").at("automatique").as_bool());

  const std::string contenu = lireFichier(dossierSauvegardes() / "sauvegarde-2025-06-14-110000.json");
  poser("kemora-pisci-lots-v1", "[]");
  EXPECT_EQ(appeler(noyau, "sauvegarde.verifier", {{"contenu", contenu}}),
            json::value(json::object{{"logiciel", "Logiciel : KEMORA Dizururadozu Duz (version 1.0.4)"},
                                     {"creeLe", "Créée le : 14 juin 2025 à 11:00"},
                                     {"contenu", "Contenu : 3 enregistrement(s) dans 4 registre(s)"},
                                     {"actuels", "1 enregistrement(s)"}}));

  json::object fait = appeler(noyau, "sauvegarde.restaurer", {{"contenu", contenu}}).as_object();
  EXPECT_EQ(fait.at("notice").as_string(), "Restauration terminée. Le logiciel redémarre avec les données de la sauvegarde…");
  EXPECT_NE(fait.at("avantRestauration").at("chemin").as_string().find("avant-restauration-"), std::string::npos);
  EXPECT_EQ(store->lireTable("kemora-pisci-lots-v1")->size(), 2u);

  EXPECT_EQ(erreur([&] { appeler(noyau, "sauvegarde.restaurer", {{"contenu", "{}"}}); }),
            "Ce fichier n'est pas une sauvegarde KEMORA.");
  VariableEnvironnement sansHome{"HOME", std::nullopt};
  EXPECT_EQ(erreur([&] { appeler(noyau, "sauvegarde.enregistrer"); }), "Sauvegarde impossible : Dossier utilisateur introuvable");
}

// The file chosen in the page comes in pieces (cut inside a character), is checked, then restored.
TEST_F(CommandesSauvegardeTest, fichierRecuParMorceauxVerifiePuisRestaure) {
  donneesDeBase();
  Noyau noyau{*store, true, hote()};
  noyau.reception = racine.chemin() / "recue.json";
  const std::string contenu = documentAvec(json::object{{"kemora-pisci-structure", R"({"nom":"Pêcheurs"})"}});
  // The interface decodes the file as a stream, so a piece never ends inside a character.
  const std::size_t coupe = contenu.find("ê") + std::string_view("ê").size();
  EXPECT_EQ(erreur([&] { appeler(noyau, "sauvegarde.verifier"); }), "Aucun fichier de sauvegarde reçu : choisissez-le à nouveau.");
  EXPECT_EQ(appeler(noyau, "sauvegarde.recevoir", {{"morceau", "ancien"}, {"debut", true}}), 6);
  EXPECT_EQ(appeler(noyau, "sauvegarde.recevoir", {{"morceau", contenu.substr(0, coupe)}, {"debut", true}}),
            static_cast<std::int64_t>(coupe))
      << "le premier morceau remplace un fichier reçu avant";
  appeler(noyau, "sauvegarde.recevoir", {{"morceau", contenu.substr(coupe)}, {"debut", false}});
  EXPECT_EQ(appeler(noyau, "sauvegarde.verifier").at("contenu"), "Contenu : 0 enregistrement(s) dans 1 registre(s)");
  appeler(noyau, "sauvegarde.restaurer");
  EXPECT_EQ(store->lireTexte("kemora-pisci-structure"), R"({"nom":"Pêcheurs"})");
  EXPECT_FALSE(fs::exists(noyau.reception)) << "le fichier reçu est retiré après la restauration";

  // Past the bound the file received is refused and removed.
  appeler(noyau, "sauvegarde.recevoir", {{"morceau", "{"}, {"debut", true}});
  fs::resize_file(noyau.reception, tailleMaxSauvegarde);
  EXPECT_EQ(erreur([&] { appeler(noyau, "sauvegarde.recevoir", {{"morceau", "}"}, {"debut", false}}); }),
            "Fichier trop volumineux.");
  EXPECT_FALSE(fs::exists(noyau.reception));
}

TEST_F(CommandesSauvegardeTest, derniereSauvegardeAncienneApresSeptJoursEntiers) {
  Noyau noyau{*store, true, hote()};
  const std::int64_t jour = 86'400'000;
  for (auto [ecart, ancienne] : {std::pair{7 * jour + jour - 1, false}, std::pair{8 * jour, true}}) {
    poser(std::string(cleSauvegardeDerniere), texteIso(instantDeReference - ecart));
    EXPECT_EQ(appeler(noyau, "sauvegarde.etat").at("derniereAncienne").as_bool(), ancienne) << ecart;
  }
}

TEST(AfficherInstantLong, dateLongueFrancaiseEtHeureCourte) {
  HorlogeFixe h(0, 60);
  EXPECT_EQ(afficherInstantLong(*lireInstantIso("2025-03-14T08:30:59.999Z"), h), "14 mars 2025 à 09:30");
  EXPECT_EQ(afficherInstantLong(*lireInstantIso("2025-08-01T23:05:00Z"), h), "2 août 2025 à 00:05");
  EXPECT_EQ(afficherInstantLong(*lireInstantIso("2025-12-31T22:00:00Z"), h), "31 décembre 2025 à 23:00");
}

TEST_F(CommandesSauvegardeTest, sansHoteLesCommandesRepondentPourLeNavigateur) {
  donneesDeBase();
  Noyau noyau{*store, false, nullptr};
  json::object r = appeler(noyau, "sauvegarde.enregistrer").as_object();
  EXPECT_EQ(r.at("dossier").as_string(), "Téléchargements du navigateur");
  EXPECT_EQ(r.at("telechargement").at("nom").as_string(), "sauvegarde-pisciculture-2025-06-14-110000.json");
  EXPECT_EQ(appeler(noyau, "sauvegarde.ouvrirDossier"), "Téléchargements du navigateur");
  EXPECT_EQ(appeler(noyau, "sauvegarde.automatique"), false);
  EXPECT_FALSE(fs::exists(dossierSauvegardes()));
}

}  // namespace
}  // namespace kemora::test
