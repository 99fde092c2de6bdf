#pragma once
// The shared vocabularies compiled into the application: species (with their strains and
// figures), pond types with their default densities, batch stages, broodstock exit reasons
// and units, each in the order the forms list them.
//   especeConnue("Clarias (silure)") == "Autre"
//   especeParCle(especeConnue(lot.espece))->poidsCible   // per-species figures, never null
//   densiteMaxParType("Cage flottante") == 50
//   tablesDeReference()   // the JSON served to the interface by "references.tables"
#include <boost/json.hpp>

#include <optional>
#include <span>
#include <string_view>

namespace kemora {

struct Espece {
  std::string_view cle;                      // stored value
  std::string_view nom;                      // display name (nomsEspeces)
  std::span<const std::string_view> souches; // suggested strains (souchesParEspece)
  int dureeIncubationJours;                  // laying to hatching
  double poidsCible;                         // target harvest weight, g (poidsCibleParEspece)
  double tMin, tMax;                         // optimal temperature, °C (plagesEauParEspece)
  double o2Min;                              // minimum oxygen, mg/L
};

struct TypeBassin {
  std::string_view type;
  double densiteMax;  // kg of fish per m³ of water (densiteMaxParType)
};

std::span<const Espece> especes();
// The species of a stored key; nullptr when it is not one of the eight keys.
const Espece* especeParCle(std::string_view cle);
// The value itself when it is a species key, else "Autre".
std::string_view especeConnue(std::string_view valeur);
// The figures of a stored species, unknown ones reading as "Autre".
const Espece& figuresEspece(std::string_view valeur);

std::span<const TypeBassin> typesBassin();
std::optional<double> densiteMaxParType(std::string_view type);

std::span<const std::string_view> stades();
std::span<const std::string_view> motifsSortieGeniteur();
// The seven units; the forms offer the subsets below.
std::span<const std::string_view> unites();
std::span<const std::string_view> unitesStocksAchats();  // the first six
std::span<const std::string_view> unitesRecoltes();      // "kg", "tonnes", "unités"
// Niger's eight regions, the choices of the organisation's and the registers' "Région".
std::span<const std::string_view> regionsNiger();
// The "Région" choices of a form: none ("Non renseignée") then the eight regions. A stored text
// that is not one of them is offered as it is by the form.
boost::json::array choixRegions();

// Every table above as one JSON object, so the interface never carries its own copies:
// especes [{cle, nom, souches, dureeIncubationJours, poidsCible, tMin, tMax, o2Min}],
// typesBassin [{type, densiteMax}], stades, motifsSortieGeniteur, unites,
// unitesStocksAchats, unitesRecoltes, regions.
boost::json::object tablesDeReference();

}  // namespace kemora
