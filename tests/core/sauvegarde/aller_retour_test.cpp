// Every backup the application writes, it restores: the generated organisation with every
// register and odd but valid texts comes back byte for byte into an empty store; a store that an
// older faulty version left with bytes that are not UTF-8 still gives a backup that restores,
// naming the records it had to repair.
#include <gtest/gtest.h>

#include <map>

#include "bench/generateur/generateur.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/enregistrement.hpp"
#include "core/sauvegarde/panneau.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/verification.hpp"
#include "core/store/cles.hpp"
#include "core/store/fiches.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/utf8.hpp"
#include "tests/support/hote_test.hpp"

namespace kemora::test {
namespace {

using namespace std::string_literals;
using Textes = std::map<std::string, std::string>;

// Accents, emoji, the two line separators JavaScript once treated apart, a NUL and other
// controls (written \u0000… inside the JSON string), quotes and backslashes, and a very long text.
const std::string rares = "Aïcha « Kolló » — Œuvre 🐟🌊👩🏾‍🌾 \u2028 \u2029 \u0085 "s + std::string(1, '\0') +
                          " \x01\x1f \"cité\" \\ fin";
const std::string longText = [] {
  std::string t;
  while (t.size() < 3'000'000) t += "Étang n° 7 — tilapia 🐟 « bon » \\ \"x\"\n";
  return t;
}();

class AllerRetour : public AvecMagasin, protected AvecDossierPersonnel {
 protected:
  static Textes textes(Store& s) {
    Textes t;
    for (const std::string& c : s.clesSauvegardees()) t[c] = s.lireTexte(c).value_or("");
    return t;
  }
  // Restores the backup text into a store of its own folder, empty before.
  Textes restaurerAilleurs(const std::string& fichier) {
    Store vide(std::make_unique<SupportSqlite>(ailleurs.chemin() / "kemora.sqlite"), horloge);
    EXPECT_TRUE(vide.clesSauvegardees().empty());
    EXPECT_FALSE(restaurerSauvegarde(vide, verifierSauvegarde(fichier), &fichiers)) << "magasin vide : pas de copie";
    for (const CleTable& t : clesTables()) EXPECT_FALSE(vide.estEndommagee(t.cle)) << t.cle;
    return textes(vide);
  }
  // The generated organisation, then odd texts in every register: a record in each list table,
  // odd members in the settings objects, texts the application keeps verbatim.
  void organisationComplete() {
    ASSERT_TRUE(generateur::ecrire(*store, generateur::generer(generateur::Taille::S, 7)));
    std::vector<Ecriture> commit;
    for (const CleTable& t : clesTables()) {
      json::object fiche{{"id", "rare-" + std::string(t.nom)}, {"code", "RAR-0001"}, {"nom", rares}, {rares, "membre"}};
      if (t.forme == Forme::Liste) {
        commit.push_back(Ecriture::ajouter(std::string(t.cle), std::move(fiche)));
      } else {
        json::object o = store->lireObjet(t.cle);
        o["rare"] = rares;
        commit.push_back({std::string(t.cle), json::value(std::move(o))});
      }
    }
    commit.push_back(Ecriture::ajouter(std::string(cle("pisciculteurs")),
                                       json::object{{"id", "long"}, {"observations", longText}}));
    store->enregistrer(std::move(commit), "refus");
    ASSERT_TRUE(store->ecrireTextes({
        // Not in the application's form (spaces, escapes): kept verbatim, carried verbatim.
        {"kemora-pisci-qualite-v1", "[ {\"id\": \"q1\", \"note\": \"\\u00e9\\u2028\\ud83d\\udc1f\"} ]"},
        {"kemora-pisci-inconnue-v2", "pas du json : é \u2028 🐟"},
        {"kemora-pisci-vide-v1", ""},
    }));
  }
  DossierTemporaire ailleurs;
};

TEST_F(AllerRetour, chaqueRegistreEtTexteRareRevientALOctetPres) {
  organisationComplete();
  const Textes avant = textes(*store);
  for (const CleTable& t : clesTables()) EXPECT_TRUE(avant.contains(std::string(t.cle))) << t.cle;

  const SauvegardeEnregistree s = enregistrerSauvegarde(*store, "manuelle", &fichiers);
  EXPECT_TRUE(s.reparations.empty());
  const std::string fichier = lireFichier(s.chemin);
  EXPECT_TRUE(utf8Valide(fichier)) << "un navigateur le lit tel quel";
  EXPECT_EQ(fichier.find("\"reparations\""), std::string::npos);
  EXPECT_GT(fichier.size(), 3'000'000u);

  const Textes apres = restaurerAilleurs(fichier);
  ASSERT_EQ(apres.size(), avant.size());
  for (const auto& [c, texte] : avant) EXPECT_TRUE(apres.at(c) == texte) << c;
}

// The ledger as the faulty purchase wrote it: one row per record, an expense whose category
// holds bytes from freed memory (a NUL, then bytes that are not UTF-8).
// Written through the medium, below the store's check, as that version's commit did.
void ecrireCommeLaVersionFautive(Support& support, std::string_view cle, const std::string& id, const std::string& fiche) {
  const std::string texte = *support.lire(cle);
  const auto fiches = decouperEnFiches(texte);
  ASSERT_TRUE(fiches);
  std::vector<std::pair<std::optional<std::string>, std::string>> lignes{{id, fiche}};
  for (const FicheTexte& f : *fiches) lignes.emplace_back(f.id, std::string(f.texte));
  ASSERT_TRUE(support.viderEnFiches(cle));
  for (std::size_t i = 0; i < lignes.size(); ++i)
    ASSERT_TRUE(support.ecrireFiche(cle, static_cast<std::int64_t>(i) * ecartPositions, lignes[i].first, lignes[i].second));
}

TEST_F(AllerRetour, octetsNonUtf8DUneAncienneVersionRepresParLaSauvegardeQuiLesNomme) {
  organisationComplete();
  const std::string k(cle("finances"));
  const std::string fautive =
      "{\"id\":\"f-abimee\",\"code\":\"FIN-9001\",\"type\":\"Dépense\",\"categorie\":\"kg\\u0000\xB2\x8F\\u0001\xC3\","
      "\"montant\":90000,\"origine\":\"Achat ACH-9001\"}";
  ecrireCommeLaVersionFautive(*support, k, "f-abimee", fautive);
  Store demarre(std::make_unique<SupportSqlite>(fichier()), horloge);
  ASSERT_TRUE(demarre.estEndommagee(k)) << "l’ancienne version rendait le registre illisible";
  const Textes avant = textes(demarre);

  const SauvegardeEnregistree s = enregistrerSauvegarde(demarre, "manuelle", &fichiers);
  EXPECT_EQ(s.reparations, std::vector<std::string>{"finances FIN-9001"});
  EXPECT_NE(messageSauvegardeTerminee(s).find("Caractères illisibles remplacés par « \uFFFD » dans : finances FIN-9001."),
            std::string::npos)
      << messageSauvegardeTerminee(s);
  const std::string fichier = lireFichier(s.chemin);
  ASSERT_TRUE(utf8Valide(fichier));
  boost::system::error_code ec;
  const json::value doc = analyserJson(fichier, ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(doc.at("reparations"), json::value(json::array{"finances FIN-9001"}));

  const Textes apres = restaurerAilleurs(fichier);
  ASSERT_EQ(apres.size(), avant.size());
  for (const auto& [c, texte] : avant)
    if (c != k) EXPECT_TRUE(apres.at(c) == texte) << c;
  EXPECT_EQ(apres.at(k), remplacerFautesUtf8(avant.at(k))) << "seuls les octets fautifs sont remplacés";
  const json::value livre = analyserJson(apres.at(k), ec);
  ASSERT_FALSE(ec);
  EXPECT_EQ(livre.at(0).at("categorie").as_string(), "kg\0\uFFFD\uFFFD\x01\uFFFD"s);
}

}  // namespace
}  // namespace kemora::test
