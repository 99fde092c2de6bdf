// The business-intelligence page: counts over the eighteen sources, statuses matched as on every
// page, harvest kilograms, the mean processing yield and the sources that cannot be read.
#include <gtest/gtest.h>

#include "core/oversight/decision/decision.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// The helpers go through the decision.page command, so the tests check the formatted texts of the
// page and not raw numbers.
class Decision : public AvecCommandes {
 protected:
  json::object page() { return appeler("decision.page").as_object(); }
  // Reads a text field only: as_string throws on a number, so bar widths, which are numbers, are
  // read directly in the tests.
  static std::string valeur(const json::object& v, std::string_view membre, std::size_t i, std::string_view champ) {
    return std::string(v.at(membre).as_array().at(i).at(champ).as_string());
  }
  // Assigns the fields one by one, so a key given twice keeps its last value.
  static json::object fiche(std::initializer_list<std::pair<std::string_view, json::value>> champs) {
    json::object o;
    for (const auto& [k, v] : champs) o[k] = v;
    return o;
  }
};

TEST_F(Decision, MagasinVide) {
  const json::object v = page();
  EXPECT_EQ(valeur(v, "cartes", 0, "valeur"), "0");
  EXPECT_EQ(valeur(v, "cartes", 1, "valeur"), "0 / 18");
  for (const auto& s : v.at("sources").as_array()) EXPECT_EQ(s.at("etat").as_string(), "Aucune donnée");
  // With no rows the longest bar is 0, so the scale has nothing to divide by; the widths must come
  // out as 0 and not as an invalid number.
  for (const auto& b : v.at("barres").at("Toutes").as_array()) EXPECT_EQ(b.at("largeur").to_number<double>(), 0);
  EXPECT_EQ(v.at("barres").at("Toutes").as_array().size(), 18u);
  // A mean over no line is shown as a dash, which keeps it apart from a real yield of 0 %.
  EXPECT_EQ(v.at("rendement").at("valeur").as_string(), "—");
  EXPECT_TRUE(v.at("avertissement").is_null());
}

TEST_F(Decision, CartesIndicateursEtRendement) {
  stocker("lots", json::array{fiche({{"id", "l1"}, {"statut", "En cours "}}), fiche({{"id", "l2"}, {"statut", "en cours"}}),
                              fiche({{"id", "l3"}, {"statut", "Terminé"}})});
  // Harvest is summed in kilograms: "2" tonnes make 2000, plus 350, for 2350. Sacks have no weight
  // to convert and "n/a" is no number, so both lines add nothing to the total while still counting
  // as rows.
  stocker("production", json::array{fiche({{"id", "r1"}, {"quantite", "2"}, {"unite", "tonnes"}}),
                                    fiche({{"id", "r2"}, {"quantite", 350}, {"unite", "kg"}}),
                                    fiche({{"id", "r3"}, {"quantite", "12"}, {"unite", "sacs"}}),
                                    fiche({{"id", "r4"}, {"quantite", "n/a"}, {"unite", "kg"}})});
  stocker("logistique", json::array{fiche({{"statut", " livrée"}}), fiche({{"statut", "Planifiée"}}),
                                    fiche({{"statut", "EN COURS"}}), fiche({{"statut", "Annulée"}})});
  // The third line has a blank output. Read as 0 it would bring the mean down from 37,5 % to 25 %.
  stocker("transformation", json::array{fiche({{"quantiteEntree", "100"}, {"quantiteSortie", "35"}, {"unite", "kg"}, {"statut", "Terminée"}}),
                                        fiche({{"quantiteEntree", "50"}, {"quantiteSortie", "20"}, {"unite", "kg"}, {"statut", "En cours"}}),
                                        fiche({{"quantiteEntree", "80"}, {"quantiteSortie", ""}, {"unite", "kg"}, {"statut", "En cours "}})});
  // The total of deaths here ignores the status: 12 on a planned record and 3 on a realised one
  // make 15, and "x" adds nothing. The advisor's survival item, by contrast, takes realised
  // records only.
  stocker("sante", json::array{fiche({{"statut", "Planifié"}, {"nbMorts", "12"}}), fiche({{"statut", "Réalisé"}, {"nbMorts", 3}}),
                               fiche({{"statut", "planifié "}, {"nbMorts", "x"}})});
  stocker("reproduction", json::array{fiche({{"issue", "En attente"}}), fiche({{"issue", "Réussie"}})});
  stocker("qualite", json::array{fiche({{"resultat", "NON CONFORME"}}), fiche({{"resultat", "à vérifier"}}),
                                 fiche({{"resultat", "Conforme"}}), "pas un objet"});

  const json::object v = page();
  // 3 + 4 + 4 + 3 + 3 + 2 + 3 objects (the text element of the quality table is no line).
  EXPECT_EQ(valeur(v, "cartes", 0, "valeur"), "22");
  EXPECT_EQ(valeur(v, "cartes", 1, "valeur"), "7 / 18");
  EXPECT_EQ(valeur(v, "cartes", 2, "valeur"), "2");
  EXPECT_EQ(valeur(v, "cartes", 2, "note"), "1 lot(s) clôturé(s) · 2\u202F350 kg récoltés");
  EXPECT_EQ(valeur(v, "cartes", 3, "valeur"), "1");
  EXPECT_EQ(valeur(v, "cartes", 3, "note"), "4 livraison(s) au total");
  EXPECT_EQ(valeur(v, "cartes", 4, "valeur"), "1");
  EXPECT_EQ(valeur(v, "cartes", 4, "note"), "3 opération(s) au total");

  // Listed in page order. The advisor's tests read positions 4, 5 and 7 of this same list, so
  // moving an indicator affects them too.
  const std::pair<const char*, const char*> indicateurs[] = {
      {"Interventions sanitaires planifiées", "2"}, {"Pontes en incubation", "1"}, {"Poissons morts enregistrés", "15"},
      {"Livraisons planifiées", "1"},              {"Livraisons en cours", "1"},  {"Transformations en cours", "2"},
      {"Contrôles non conformes", "1"},            {"Contrôles à vérifier", "1"}};
  // A different number of indicators stops the test here, before the loop reads past the end.
  ASSERT_EQ(v.at("indicateurs").as_array().size(), std::size(indicateurs));
  for (std::size_t i = 0; i < std::size(indicateurs); ++i) {
    EXPECT_EQ(valeur(v, "indicateurs", i, "libelle"), indicateurs[i].first);
    EXPECT_EQ(valeur(v, "indicateurs", i, "valeur"), indicateurs[i].second) << indicateurs[i].first;
  }
  // 35 % and 40 %; the blank output is no 0 %.
  EXPECT_EQ(v.at("rendement").at("valeur").as_string(), "37,5 %");
  EXPECT_TRUE(v.at("rendement").at("note").as_string().starts_with("2 opération(s) avec quantités"));
}

// Widths are relative to the longest bar of the selected domain, not to the whole page: equipment
// with 4 rows is 100 within Organisation, but only 4 ÷ 8 = 50 among all sources, where the batches
// lead with 8.
TEST_F(Decision, BarresDuDomaineALEchelleDeLaPlusLongue) {
  stocker("equipements", json::array{fiche({{"code", "E1"}}), fiche({{"code", "E2"}}), fiche({{"code", "E3"}}), fiche({{"code", "E4"}})});
  stocker("personnel", json::array{fiche({{"matricule", "M1"}})});
  // Parentheses pick the constructor that makes 8 copies of the row; braces would build an array
  // of two elements, the number and the object.
  stocker("lots", json::array(8, fiche({{"statut", "En cours"}})));
  const json::object v = page();
  const json::array& org = v.at("barres").at("Organisation").as_array();
  ASSERT_EQ(org.size(), 3u);
  const std::tuple<const char*, const char*, double> attendu[] = {
      {"Équipements", "4", 100}, {"Ressources humaines", "1", 25}, {"Formations", "0", 0}};
  for (std::size_t i = 0; i < org.size(); ++i) {
    EXPECT_EQ(org[i].at("titre").as_string(), std::get<0>(attendu[i]));
    EXPECT_EQ(org[i].at("lignes").as_string(), std::get<1>(attendu[i]));
    EXPECT_DOUBLE_EQ(org[i].at("largeur").to_number<double>(), std::get<2>(attendu[i]));
  }
  // With every source the batches hold the longest bar.
  EXPECT_DOUBLE_EQ(v.at("barres").at("Toutes").as_array().at(3).at("largeur").to_number<double>(), 100);
  EXPECT_DOUBLE_EQ(v.at("barres").at("Toutes").as_array().at(12).at("largeur").to_number<double>(), 50);
}

TEST_F(Decision, SourcesIllisiblesNommeesEtComptéesVides) {
  // A readable non-conforming row is stored first and then overwritten, so the 0 expected below
  // also shows that nothing from the earlier content is still counted.
  stocker("qualite", json::array{fiche({{"resultat", "Non conforme"}})});
  ASSERT_TRUE(store->ecrireTextes({{std::string(cle("qualite")), "[{\"resultat\": illisible"},
                                   {std::string(cle("transformation")), "{\"pas\":\"une liste\"}"}}));
  const json::object v = page();
  EXPECT_EQ(v.at("avertissement").as_string(),
            "Attention : Qualité, Transformation — format de stockage non reconnu. Ces sources sont exclues des calculs.");
  // Positions 15 and 17 are the two damaged sources. 16, between them, is merely empty and must
  // keep its ordinary state.
  EXPECT_EQ(valeur(v, "sources", 15, "etat"), "Format à vérifier");
  EXPECT_EQ(valeur(v, "sources", 17, "etat"), "Format à vérifier");
  EXPECT_EQ(valeur(v, "sources", 16, "etat"), "Aucune donnée");
  EXPECT_EQ(valeur(v, "indicateurs", 6, "valeur"), "0");
  EXPECT_EQ(valeur(v, "cartes", 0, "valeur"), "0");
}

// The kept page follows a write of any one of its tables.
TEST_F(Decision, PageGardeeSuitChacuneDeSesSources) {
  // Fills the kept page before the first write, so that each later call has an old result that
  // could wrongly be served again.
  ASSERT_EQ(valeur(page(), "cartes", 0, "valeur"), "0");
  std::size_t n = 0;
  // Loops over the page's own source list, so a source added there is tested without a change
  // here. Each write adds one row, and a table missing from the page's dependencies would leave
  // the total at its former value.
  for (const auto& s : decision::sourcesDecisionnelles) {
    // The same record goes into each table, so it carries id, code and matricule together. On
    // failure the message gives the source's title.
    ASSERT_TRUE(store->validerEcritures({Ecriture::ajouter(std::string(cle(s.table)), fiche({{"id", "x"}, {"code", "X"}, {"matricule", "X"}}))}).ok);
    EXPECT_EQ(valeur(page(), "cartes", 0, "valeur"), std::to_string(++n)) << s.titre;
  }
}

}  // namespace
}  // namespace kemora::test
