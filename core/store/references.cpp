/*
 * Holds the fixed tables of species, pond types and word lists, and gives them out as views, by
 * lookup or as one JSON object. Lookups scan a table and compare bytes exactly, so case and
 * accents count. The spans, pointers and string views returned point into static storage, so
 * callers free nothing. The JSON builders copy the texts instead, and each call makes a new
 * result.
 */
#include "core/store/references.hpp"

#include <array>

namespace kemora {

namespace {
using namespace std::string_view_literals;

// The strain lists are separate static arrays because an Espece holds only a span over its own: a
// temporary list would leave that span dangling.
constexpr std::array souchesTilapia{"Oreochromis niloticus"sv, "Souche Akosombo"sv, "Souche GIFT"sv,
                                    "Tilapia rouge"sv,         "Mâles monosexes"sv, "Souche locale"sv};
constexpr std::array souchesClarias{"Clarias gariepinus"sv, "Souche hollandaise"sv, "Souche locale"sv};
constexpr std::array souchesHeterotis{"Heterotis niloticus"sv};
constexpr std::array souchesCarpe{"Cyprinus carpio"sv, "Carpe miroir"sv};
constexpr std::array souchesCapitaine{"Lates niloticus"sv};
constexpr std::array souchesHeterobranchus{"Heterobranchus longifilis"sv, "Heterobranchus bidorsalis"sv,
                                           "Hybride Clarias × Heterobranchus"sv};
constexpr std::array souchesGymnarchus{"Gymnarchus niloticus"sv};

// The figures follow the field order of Espece: the first row reads 4 days, 350 g, 25 to 32 °C and
// 3 mg/L. "Autre" must stay last, since the fallbacks take back(). The size must match the rows:
// if it were larger, empty rows would fill the end and become the fallback.
const std::array<Espece, 8> tableEspeces{{
    {"Tilapia", "Tilapia du Nil", souchesTilapia, 4, 350, 25, 32, 3},
    {"Clarias", "Clarias (silure africain)", souchesClarias, 1, 800, 24, 30, 2},
    {"Hétérotis", "Hétérotis (cameroun)", souchesHeterotis, 3, 1500, 25, 32, 2},
    {"Carpe", "Carpe commune", souchesCarpe, 3, 800, 20, 28, 4},
    {"Capitaine", "Capitaine (perche du Nil)", souchesCapitaine, 2, 1500, 24, 30, 4},
    {"Heterobranchus", "Heterobranchus", souchesHeterobranchus, 1, 1000, 24, 30, 2},
    {"Gymnarchus", "Gymnarchus (poisson-cheval)", souchesGymnarchus, 5, 2000, 25, 30, 2},
    {"Autre", "Autre espèce", {}, 3, 500, 24, 30, 3},
}};

// The text of a row is also its lookup key, so changing a spelling makes values stored under the
// old one unknown.
constexpr std::array<TypeBassin, 6> tableTypesBassin{{
    {"Étang en terre", 2},
    {"Bac en béton", 30},
    {"Bac hors-sol", 30},
    {"Cage flottante", 50},
    {"Enclos", 5},
    {"Bassin d'écloserie", 10},
}};

constexpr std::array tableStades{"Alevinage"sv, "Pré-grossissement"sv, "Grossissement"sv, "Géniteurs"sv};
constexpr std::array tableMotifs{"Réformé"sv, "Mort"sv, "Vendu"sv, "Perdu"sv};
// The order matters beyond display: unitesStocksAchats takes the first six, so a unit inserted
// before "poissons" would push another one out of that subset.
constexpr std::array tableUnites{"kg"sv, "tonnes"sv, "litres"sv, "sacs"sv, "unités"sv, "doses"sv, "poissons"sv};
constexpr std::array tableUnitesRecoltes{"kg"sv, "tonnes"sv, "unités"sv};
constexpr std::array tableRegions{"Agadez"sv, "Diffa"sv, "Dosso"sv, "Maradi"sv, "Niamey"sv, "Tahoua"sv, "Tillabéri"sv, "Zinder"sv};

boost::json::array liste(std::span<const std::string_view> textes) {
  boost::json::array a;
  for (auto t : textes) a.emplace_back(t);
  return a;
}
}  // namespace

std::span<const Espece> especes() { return tableEspeces; }

// A null result is the only sign of an unknown key; especeConnue and figuresEspece both build
// their fallback on it.
const Espece* especeParCle(std::string_view cle) {
  for (const auto& e : tableEspeces)
    if (e.cle == cle) return &e;
  return nullptr;
}

std::string_view especeConnue(std::string_view valeur) {
  const Espece* e = especeParCle(valeur);
  // Returns the table's own text, not the argument, so the result outlives the caller's string.
  // "clarias" in lower case gives "Autre".
  return e ? e->cle : tableEspeces.back().cle;
}

const Espece& figuresEspece(std::string_view valeur) {
  const Espece* e = especeParCle(valeur);
  // Both branches refer to a table row, so the reference stays valid after the call.
  return e ? *e : tableEspeces.back();
}

std::span<const TypeBassin> typesBassin() { return tableTypesBassin; }

std::optional<double> densiteMaxParType(std::string_view type) {
  for (const auto& t : tableTypesBassin)
    if (t.type == type) return t.densiteMax;
  // No value, rather than 0, lets the caller tell an unknown type from a density.
  return std::nullopt;
}

std::span<const std::string_view> stades() { return tableStades; }
std::span<const std::string_view> motifsSortieGeniteur() { return tableMotifs; }
std::span<const std::string_view> unites() { return tableUnites; }
// A view over the start of tableUnites, not a copy; first(6) requires that table to keep at least
// six entries.
std::span<const std::string_view> unitesStocksAchats() { return std::span(tableUnites).first(6); }
std::span<const std::string_view> unitesRecoltes() { return tableUnitesRecoltes; }
std::span<const std::string_view> regionsNiger() { return tableRegions; }

boost::json::array choixRegions() {
  // The entries are of two kinds: this first one is an object with a value and a label, and the
  // eight regions after it are plain strings, which makes nine.
  boost::json::array choix{boost::json::object{{"valeur", ""}, {"libelle", "Non renseignée"}}};
  for (auto r : tableRegions) choix.emplace_back(r);
  return choix;
}

boost::json::object tablesDeReference() {
  boost::json::array lesEspeces;
  for (const auto& e : tableEspeces)
    lesEspeces.push_back(boost::json::object{{"cle", e.cle},
                                             {"nom", e.nom},
                                             {"souches", liste(e.souches)},
                                             {"dureeIncubationJours", e.dureeIncubationJours},
                                             {"poidsCible", e.poidsCible},
                                             {"tMin", e.tMin},
                                             {"tMax", e.tMax},
                                             {"o2Min", e.o2Min}});
  boost::json::array lesTypes;
  for (const auto& t : tableTypesBassin) lesTypes.push_back(boost::json::object{{"type", t.type}, {"densiteMax", t.densiteMax}});
  // Boost.JSON's initializer lists hold references to their arguments, so std::move really hands
  // these arrays over instead of copying them.
  return boost::json::object{
      {"especes", std::move(lesEspeces)},
      {"typesBassin", std::move(lesTypes)},
      {"stades", liste(tableStades)},
      {"motifsSortieGeniteur", liste(tableMotifs)},
      {"unites", liste(tableUnites)},
      {"unitesStocksAchats", liste(unitesStocksAchats())},
      {"unitesRecoltes", liste(tableUnitesRecoltes)},
      {"regions", liste(tableRegions)},
  };
}

}  // namespace kemora
