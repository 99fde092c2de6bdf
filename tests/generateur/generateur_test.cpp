// The benchmarks' data generator: the same seed gives the same texts, S is about one megabyte,
// and every record keeps the registers' rules (codes, links, dates, computed fields).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "bench/generateur/generateur.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/json_texte.hpp"
#include "core/support/carte/carte.hpp"
#include "tests/support/magasin_test.hpp"

namespace kemora::test {
namespace {

using generateur::Jeu;
using generateur::Taille;

// One data set is generated on the first call and shared, read-only, by the tests that follow;
// maps of pointers and string views into it stay valid because it lives until the program ends.
// The tests index records by id, then follow links between tables and recompute totals, balances
// and rounded values from their sources. The last ones write the set to a store and pass its pond
// outlines through the map's import. Counters checked after some loops make sure the interesting
// cases occurred at all.
const Jeu& jeuS() {
  static const Jeu jeu = generateur::generer(Taille::S, 7);
  return jeu;
}

// A missing key and a value that is not a string both read as empty text, so optional fields can
// be tested with empty(). The view points into the object and must not outlive it.
std::string_view texte(const json::object& o, std::string_view c) {
  const auto* v = o.if_contains(c);
  return v && v->is_string() ? std::string_view(v->get_string()) : std::string_view();
}

TEST(Generateur, LaMemeGraineDonneLesMemesTextes) {
  const Jeu autre = generateur::generer(Taille::S, 7), different = generateur::generer(Taille::S, 8);
  ASSERT_EQ(autre.tables.size(), jeuS().tables.size());
  for (std::size_t i = 0; i < autre.tables.size(); ++i) {
    EXPECT_EQ(autre.tables[i].cle, jeuS().tables[i].cle);
    EXPECT_EQ(texteJson(autre.tables[i].valeur), texteJson(jeuS().tables[i].valeur)) << autre.tables[i].cle;
  }
  EXPECT_NE(texteJson(different.tables.back().valeur), texteJson(jeuS().tables.back().valeur));
}

TEST(Generateur, LaTailleSFaitEnvironUnMegaoctet) {
  EXPECT_GE(jeuS().octetsStockes, 1'000'000u);
  // Members are added whole (about 270 KB each with their sales and purchases): S overshoots by
  // at most one member.
  EXPECT_LE(jeuS().octetsStockes, 1'400'000u);
  // A backup repeats every text with its quotation marks escaped: larger, never smaller.
  EXPECT_GT(jeuS().octetsSauvegarde, jeuS().octetsStockes);
  // Each member now carries the history of every register, so a megabyte holds a few members
  // and many records of each kind.
  for (const char* nom : {"pisciculteurs", "fermes"}) EXPECT_GE(jeuS().table(nom).size(), 3u) << nom;
  for (const char* nom : {"bassins", "lots", "echantillonnages", "eau", "stocks", "mouvements", "distributions",
                          "finances", "production", "sante", "geniteurs", "reproduction", "clients", "ventes",
                          "encaissements", "achats"})
    EXPECT_GT(jeuS().table(nom).size(), 5u) << nom;
}

// Codes follow creation: newest first, unique, and the register's next code is one more.
TEST(Generateur, CodesIdentifiantsEtOrdreSuiventLesRegles) {
  // Numbering is per table: production and encaissements share the prefix REC, so a code names one
  // record only together with its table.
  const std::pair<const char*, const char*> registres[] = {{"pisciculteurs", "PIS"}, {"fermes", "FRM"},
                                                           {"bassins", "BAS"},       {"lots", "LOT"},
                                                           {"echantillonnages", "ECH"}, {"eau", "EAU"},
                                                           {"stocks", "STK"}, {"distributions", "ALI"},
                                                           {"finances", "FIN"}, {"production", "REC"},
                                                           {"sante", "SAN"},    {"geniteurs", "GEN"},
                                                           {"reproduction", "PON"}, {"clients", "CLI"},
                                                           {"ventes", "VTE"},   {"encaissements", "REC"},
                                                           {"achats", "ACH"}};
  // Kept outside the loop, so an id may not repeat across these registers either.
  std::unordered_set<std::string_view> ids;
  for (const auto& [nom, prefixe] : registres) {
    const json::array& table = jeuS().table(nom);
    char attendu[16];
    // The expected next code is the table size plus one, on at least four digits: 12 farms give
    // "FRM-0013". Both functions must give the same answer on generated data.
    std::snprintf(attendu, sizeof attendu, "%s-%04zu", prefixe, table.size() + 1);
    EXPECT_EQ(prochainCode(table, prefixe), attendu) << nom;
    EXPECT_EQ(prochainCodeChiffres(table, prefixe), attendu) << nom;
    // Sorts after a date text of any year below 9999, so the first record passes; from then on
    // createdAt may stay equal or go down.
    std::string_view precedent = "9999";
    for (const auto& v : table) {
      const json::object& f = v.get_object();
      const std::string_view id = texte(f, "id");
      EXPECT_EQ(id.size(), 36u);
      // Position 14 follows 8 digits, a hyphen, 4 digits and a hyphen: it is the UUID version
      // digit, and 4 means random.
      EXPECT_EQ(id[14], '4');
      EXPECT_TRUE(ids.insert(id).second) << "identifiant répété " << id;
      EXPECT_LE(texte(f, "createdAt"), precedent) << nom;
      precedent = texte(f, "createdAt");
    }
  }
}

TEST(Generateur, LiensEtDatesTiennent) {
  const std::string aujourdhui(generateur::jourReference);
  std::unordered_map<std::string_view, const json::object*> parId;
  for (const char* nom : {"pisciculteurs", "fermes", "bassins", "lots"})
    for (const auto& v : jeuS().table(nom)) parId[texte(v.get_object(), "id")] = &v.get_object();
  // The prefix check makes a link fail when it leads to an existing record of the wrong register,
  // such as a batch's bassinId holding a farm's id.
  auto existe = [&](std::string_view id, std::string_view prefixeCode) {
    auto it = parId.find(id);
    return it != parId.end() && texte(*it->second, "code").starts_with(prefixeCode);
  };

  for (const auto& v : jeuS().table("fermes")) EXPECT_TRUE(existe(texte(v.get_object(), "pisciculteurId"), "PIS"));
  for (const auto& v : jeuS().table("bassins")) {
    const json::object& b = v.get_object();
    EXPECT_TRUE(existe(texte(b, "fermeId"), "FRM"));
    EXPECT_GT(b.at("surface").to_number<double>(), 0);
    EXPECT_EQ(texte(b, "latitude").empty(), texte(b, "longitude").empty());
  }
  int enCours = 0, transferes = 0;
  for (const auto& v : jeuS().table("lots")) {
    const json::object& l = v.get_object();
    EXPECT_TRUE(existe(texte(l, "fermeId"), "FRM"));
    EXPECT_TRUE(existe(texte(l, "bassinId"), "BAS"));
    // Dates are texts written year, month, day with fixed width, so comparing the texts compares
    // the days.
    EXPECT_LE(texte(l, "dateEmpoissonnement"), aujourdhui);
    const bool ouvert = texte(l, "statut") == "En cours";
    enCours += ouvert;
    EXPECT_EQ(texte(l, "dateFin").empty(), ouvert);
    if (!ouvert) {
      EXPECT_GE(texte(l, "dateFin"), texte(l, "dateEmpoissonnement"));
    }
    for (const auto& t : l.at("transferts").as_array()) {
      ++transferes;
      EXPECT_TRUE(existe(texte(t.as_object(), "versBassinId"), "BAS"));
      EXPECT_GE(texte(t.as_object(), "date"), texte(l, "dateEmpoissonnement"));
    }
  }
  EXPECT_GT(enCours, 0);
  EXPECT_GT(transferes, 0);

  std::set<std::pair<std::string_view, std::string_view>> lotEtDate;
  for (const auto& v : jeuS().table("echantillonnages")) {
    const json::object& e = v.get_object();
    // Must stop on a broken link, since at() on the next line would throw.
    ASSERT_TRUE(existe(texte(e, "lotId"), "LOT"));
    const json::object& lot = *parId.at(texte(e, "lotId"));
    EXPECT_GE(texte(e, "date"), texte(lot, "dateEmpoissonnement"));
    // The last possible day is the batch's end, or the reference day while it has no end date.
    EXPECT_LE(texte(e, "date"), texte(lot, "dateFin").empty() ? std::string_view(aujourdhui) : texte(lot, "dateFin"));
    EXPECT_TRUE(lotEtDate.insert({texte(e, "lotId"), texte(e, "date")}).second);
    const double nb = e.at("nbPeses").to_number<double>(), total = e.at("poidsTotal").to_number<double>();
    EXPECT_GE(nb, 1);
    EXPECT_GT(total, 0);
    // Compared exactly, so the generator has to divide and round in the same way, to two decimals:
    // 1250 / 7 is 178.571..., stored as 178.57.
    EXPECT_EQ(e.at("poidsMoyen").to_number<double>(), std::round(total / nb * 100) / 100);
  }
  for (const auto& v : jeuS().table("eau")) {
    const json::object& r = v.get_object();
    EXPECT_TRUE(existe(texte(r, "bassinId"), "BAS"));
    EXPECT_LE(texte(r, "date"), aujourdhui);
    EXPECT_EQ(texte(r, "heure").size(), 5u);
    int mesures = 0;
    // at() throws on a missing key, so the seven keys must be present; a reading not taken holds
    // something other than a number, and one number is enough.
    for (const char* m : {"temperature", "oxygene", "ph", "ammoniac", "nitrites", "transparence", "renouvellement"})
      mesures += r.at(m).is_number();
    EXPECT_GE(mesures, 1);
  }
}

// Harvests take fish from their batch, a total fishing on the batch's last day; a harvest entered
// into stock names its article and movement, each once, with the codes they received.
TEST(Generateur, RecoltesEtEntreesEnStockTiennent) {
  // One index serves five tables, which needs ids that differ between them; a link to an unknown
  // id makes at() throw and fails the test.
  std::unordered_map<std::string_view, const json::object*> parId;
  for (const char* nom : {"fermes", "lots", "production", "stocks", "mouvements"})
    for (const auto& v : jeuS().table(nom)) parId[texte(v.get_object(), "id")] = &v.get_object();
  std::unordered_map<std::string_view, double> sortis;
  int totales = 0;
  for (const auto& v : jeuS().table("production")) {
    const json::object& h = v.get_object();
    const json::object& lot = *parId.at(texte(h, "lotId"));
    EXPECT_EQ(texte(*parId.at(texte(h, "fermeId")), "pisciculteurId"), texte(h, "pisciculteurId"));
    EXPECT_EQ(texte(lot, "fermeId"), texte(h, "fermeId"));
    EXPECT_GE(texte(h, "dateProduction"), texte(lot, "dateEmpoissonnement"));
    EXPECT_LE(texte(h, "dateProduction"), generateur::jourReference);
    EXPECT_GT(h.at("quantite").to_number<double>(), 0);
    // Fish are summed by batch, since several harvests may each be small enough and still exceed
    // together what was stocked.
    sortis[texte(h, "lotId")] += h.at("nombrePoissons").to_number<double>();
    if (texte(h, "typePeche") == "Pêche totale") {
      ++totales;
      EXPECT_EQ(texte(lot, "statut"), "Récolté");
      EXPECT_EQ(texte(h, "dateProduction"), texte(lot, "dateFin"));
    }
  }
  for (const auto& [lotId, n] : sortis) EXPECT_LE(n, parId.at(lotId)->at("nombreInitial").to_number<double>());
  EXPECT_GT(totales, 0);
  std::set<std::string_view> entrees;
  for (const auto& v : jeuS().table("productionEntrees")) {
    const json::object& e = v.get_object();
    EXPECT_FALSE(e.contains("id"));
    // insert reports false on a second entry for the same harvest, so a harvest enters stock once
    // at most.
    EXPECT_TRUE(entrees.insert(texte(e, "productionId")).second);
    const json::object &h = *parId.at(texte(e, "productionId")), &article = *parId.at(texte(e, "stockId")),
                       &mouvement = *parId.at(texte(e, "movementId"));
    EXPECT_EQ(texte(e, "productionCode"), texte(h, "code"));
    EXPECT_EQ(texte(e, "stockCode"), texte(article, "code"));
    EXPECT_EQ(texte(mouvement, "stockCode"), texte(article, "code"));
    // The reason text is the trace back to the harvest, for example "Récolte REC-0003 — entrée
    // initiale".
    EXPECT_EQ(texte(mouvement, "motif"), "Récolte " + std::string(texte(h, "code")) + " — entrée initiale");
    EXPECT_TRUE(texte(article, "observations").starts_with("Issu de la récolte " + std::string(texte(h, "code")) + " (LOT-"));
    // The entry brought the harvest in; sales may have taken part of it out since.
    EXPECT_EQ(mouvement.at("quantite"), h.at("quantite"));
    EXPECT_LE(article.at("quantite").to_number<double>(), h.at("quantite").to_number<double>());
  }
  EXPECT_GT(entrees.size(), 0u);
}

// Every article's quantity is the last movement's balance, each movement follows the one before,
// and every ration points to its "Sortie" of the same quantity.
TEST(Generateur, LeStockSuitSesMouvements) {
  std::unordered_map<std::string_view, const json::object*> articles, mouvements;
  for (const auto& v : jeuS().table("stocks")) articles[texte(v.get_object(), "id")] = &v.get_object();
  std::unordered_map<std::string_view, double> suivant;  // the next (newer) movement's "avant"
  // Movements are listed newest first, so the walk goes back in time. If the newest went from 50
  // to 30, the article must hold 30 and the next one met for it must end at 50.
  for (const auto& v : jeuS().table("mouvements")) {
    const json::object& m = v.get_object();
    mouvements[texte(m, "id")] = &m;
    ASSERT_TRUE(articles.contains(texte(m, "stockId")));
    const double avant = m.at("avant").to_number<double>(), apres = m.at("apres").to_number<double>();
    EXPECT_GE(apres, 0);
    const auto it = suivant.find(texte(m, "stockId"));
    // First movement met for this article, so the latest one: its balance is the article's
    // quantity.
    if (it == suivant.end())
      EXPECT_EQ(apres, articles.at(texte(m, "stockId"))->at("quantite").to_number<double>());
    else
      EXPECT_EQ(apres, it->second);
    suivant[texte(m, "stockId")] = avant;
  }
  for (const auto& [id, avant] : suivant) EXPECT_EQ(avant, 0) << "le premier mouvement part de zéro";
  for (const auto& v : jeuS().table("distributions")) {
    const json::object& d = v.get_object();
    const json::object& m = *mouvements.at(texte(d, "movementId"));
    EXPECT_EQ(texte(m, "type"), "Sortie");
    EXPECT_EQ(m.at("quantite"), d.at("quantite"));
    EXPECT_EQ(texte(m, "stockCode"), texte(d, "stockCode"));
    EXPECT_TRUE(texte(m, "motif").starts_with("Ration LOT-"));
  }
}

// Sales take goods out once (the article's movement, or fish a batch in progress still holds),
// receipts never pass their sale's total, and every receipt and purchase has its protected entry.
TEST(Generateur, VentesEncaissementsEtAchatsTiennent) {
  std::unordered_map<std::string_view, const json::object*> ventes, finances, lots;
  for (const auto& v : jeuS().table("ventes")) ventes[texte(v.get_object(), "id")] = &v.get_object();
  for (const auto& v : jeuS().table("finances")) finances[texte(v.get_object(), "id")] = &v.get_object();
  for (const auto& v : jeuS().table("lots")) lots[texte(v.get_object(), "id")] = &v.get_object();
  // Indexed by reason text, because a sale is matched to its movement through that text and not by
  // an id. The keys are std::string because the lookup builds its text on the spot.
  std::unordered_map<std::string, const json::object*> motifs;
  for (const auto& v : jeuS().table("mouvements")) motifs[std::string(texte(v.get_object(), "motif"))] = &v.get_object();
  std::set<std::string> clients;
  for (const auto& v : jeuS().table("clients")) {
    std::string nom(texte(v.get_object(), "nom"));
    // tolower needs a value in the unsigned char range, and bytes of accented UTF-8 letters may be
    // negative as char. In the default "C" locale those bytes stay unchanged, so case is folded
    // for plain letters.
    for (auto& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(clients.insert(nom).second) << nom;
  }
  int produits = 0, vivants = 0;
  for (const auto& [id, v] : ventes) {
    const double total = v->at("total").to_number<double>();
    // Tax details are optional, but when present their ttc equals the sale's total.
    if (const auto* f = v->if_contains("fiscal")) EXPECT_EQ(f->at("ttc").to_number<double>(), total);
    if (texte(*v, "nature") == "Produit") {
      ++produits;
      const auto m = motifs.find("Vente " + std::string(texte(*v, "code")) + " · " + std::string(texte(*v, "client")));
      // Stops on a sale without its movement, since the iterator is read just below.
      ASSERT_NE(m, motifs.end()) << texte(*v, "code");
      EXPECT_EQ(texte(*m->second, "type"), "Sortie");
      EXPECT_EQ(texte(*m->second, "stockId"), texte(*v, "stockId"));
      EXPECT_EQ(texte(*m->second, "stockCode"), texte(*v, "stockCode"));
      EXPECT_EQ(m->second->at("quantite"), v->at("quantite"));
    } else {
      ++vivants;
      // Fish sold alive come from a batch that is not closed, so its status has to be "En cours".
      const json::object& lot = *lots.at(texte(*v, "lotId"));
      EXPECT_EQ(texte(lot, "statut"), "En cours");
      EXPECT_GE(texte(*v, "date"), texte(lot, "dateEmpoissonnement"));
    }
  }
  EXPECT_GT(produits, 0);
  EXPECT_GT(vivants, 0);
  std::unordered_map<std::string_view, double> recus;
  for (const auto& e : jeuS().table("encaissements")) {
    const json::object& p = e.get_object();
    const json::object& v = *ventes.at(texte(p, "venteId"));
    EXPECT_EQ(texte(p, "venteCode"), texte(v, "code"));
    EXPECT_GE(texte(p, "createdAt"), texte(v, "createdAt"));
    // Receipts are added per sale and compared after the loop: 60 then 40 may settle a total of
    // 100, a further 1 would fail.
    recus[texte(p, "venteId")] += p.at("montant").to_number<double>();
    const json::object& f = *finances.at(texte(p, "financeId"));
    EXPECT_EQ(texte(f, "code"), texte(p, "financeCode"));
    // The finance entry points back by text, for example "Encaissement REC-0002", and carries the
    // same amount.
    EXPECT_EQ(texte(f, "origine"), "Encaissement " + std::string(texte(p, "code")));
    EXPECT_EQ(f.at("montant"), p.at("montant"));
    EXPECT_EQ(texte(f, "type"), "Recette");
  }
  for (const auto& [id, recu] : recus) EXPECT_LE(recu, ventes.at(id)->at("total").to_number<double>());
  for (const auto& e : jeuS().table("achats")) {
    const json::object& achat = e.get_object();
    const json::object& f = *finances.at(texte(achat, "financeId"));
    EXPECT_EQ(texte(f, "origine"), "Achat " + std::string(texte(achat, "code")));
    EXPECT_EQ(f.at("montant"), achat.at("montant"));
    // A purchase need not concern a batch; if it names one, that batch must say it was bought.
    if (!texte(achat, "lotId").empty()) EXPECT_EQ(texte(*lots.at(texte(achat, "lotId")), "origine"), "Achat");
  }
}

class GenerateurEcrit : public AvecMagasin {};

TEST_F(GenerateurEcrit, UneSeuleValidationEcritChaqueTable) {
  ASSERT_TRUE(generateur::ecrire(*store, jeuS()));
  // Text is compared, not values, so member order and number format must survive the writing too.
  for (const auto& t : jeuS().tables) EXPECT_EQ(store->lireTexte(t.cle), texteJson(t.valeur)) << t.cle;
}

TEST_F(GenerateurEcrit, UneEcritureRefuseeNeLaisseRien) {
  // With a write refused, ecrire must report failure and the store must hold no key, so a partial
  // set is not left behind.
  support->refuserEcriture(4);
  EXPECT_FALSE(generateur::ecrire(*store, jeuS()));
  EXPECT_TRUE(store->clesSauvegardees().empty());
}

// Each generated outline is one the map would import for its pond, of about the pond's surface.
TEST(Generateur, LesContoursPassentLesControlesDImport) {
  const json::array& contours = jeuS().table("contoursSig");
  const json::array& bassins = jeuS().table("bassins");
  ASSERT_GT(contours.size(), bassins.size() / 10);
  std::unordered_map<std::string, double> surfaces;
  for (const auto& b : bassins) surfaces[std::string(texte(b.as_object(), "code"))] = b.at("surface").to_number<double>();
  for (const auto& c : contours) {
    // lireContour takes GeoJSON text, so the bare ring is wrapped in a FeatureCollection with one
    // polygon, and the code in its properties ties it to a pond.
    const json::object fichier{
        {"type", "FeatureCollection"},
        {"features", json::array{json::object{{"type", "Feature"},
                                              {"properties", {{"code", c.at("code")}}},
                                              {"geometry", {{"type", "Polygon"}, {"coordinates", json::array{c.at("ring")}}}}}}}};
    const auto r = carte::lireContour(texteJson(fichier), bassins);
    ASSERT_TRUE(r.contour) << r.erreur;
    std::vector<carte::Position> anneau;
    for (const auto& p : c.at("ring").as_array()) anneau.push_back({p.at(0).to_number<double>(), p.at(1).to_number<double>()});
    // The factor 10000 turns hectares into square metres, the unit the pond's surface is compared
    // in.
    const double m2 = carte::superficiePolygone(anneau) * 10000;
    // Small ponds are compared as 50, and the tolerance is a tenth of the measured area: an
    // outline of 200 accepts a surface from 180 to 220.
    EXPECT_NEAR(m2, std::max(50.0, surfaces.at(std::string(c.at("code").as_string()))), m2 * 0.1) << c.at("code");
  }
}

}  // namespace
}  // namespace kemora::test
