#pragma once
// Numbers read tolerantly from records and shown the French way.
//   nombreSouple(obj.if_contains("quantite"))   // 12, "12" → 12; "", "abc", absent → 0
//   afficherNombre(1234.567, 1) == "1 234,6"   // U+202F between groups, comma, ≤ 1 decimal
//   quantiteEnKg(2, "tonnes") == 2000;  quantiteEnKg(5, "sacs") == 0
#include <boost/json.hpp>

#include <string>
#include <string_view>

namespace kemora {

// The value if it is a finite number; a numeric text as JavaScript's Number() reads it
// ("  12.5 ", "1e3", "0x1A"; empty → 0); true/false as 1/0; anything else gives 0.
double nombreSouple(const boost::json::value* valeur);
double nombreSouple(const boost::json::value& valeur);
double nombreSouple(std::string_view texte);

// fr-FR text with at most `decimales` fraction digits and none required: groups of three
// separated by U+202F (also 1 000), comma, halves away from zero on the shortest decimal
// text of the value (0.125 → "0,13", 1.005 → "1,01"), trailing zeros dropped. Not finite → "0".
std::string afficherNombre(double valeur, int decimales = 2);
// Same for a record field: absent, null, empty or not numeric gives "0".
std::string afficherNombre(const boost::json::value* valeur, int decimales = 2);

// Nearest whole number with halves towards +infinity, as Math.round does: figures that
// "round half up" (growth rates, conversion index) use it.
double arrondiDemiHaut(double x);

// Kilograms of a quantity: as it is for "kg", × 1000 for "tonnes", 0 for any other unit.
double quantiteEnKg(double quantite, std::string_view unite);
double quantiteEnKg(const boost::json::value* quantite, std::string_view unite);

}  // namespace kemora
