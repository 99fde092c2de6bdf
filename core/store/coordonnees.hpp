#pragma once
// GPS coordinates as the pond register and the map read them: plain decimal degrees with a
// point ("13.5", "-2.08"), no comma, no exponent; latitude −90..90, longitude −180..180.
#include <optional>
#include <string_view>

namespace kemora {

// The degrees of a trimmed text in plain decimal notation; nothing for anything else.
std::optional<double> degresDecimaux(std::string_view texte);
// Both empty, or both plain decimals within range.
bool coordonneesValides(std::string_view latitude, std::string_view longitude);

}  // namespace kemora
