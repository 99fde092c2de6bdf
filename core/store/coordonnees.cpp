/*
 * Parses decimal degrees strictly and checks a latitude and longitude pair against their ranges.
 */
#include "core/store/coordonnees.hpp"

#include <charconv>

namespace kemora {

// The shape is scanned first because from_chars alone would also take "1e3" or "inf". "-4.25"
// passes; "5.", ".5", "+5" and "4 " do not.
std::optional<double> degresDecimaux(std::string_view t) {
  // Optional minus sign, digits, optionally a point followed by digits.
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  const std::size_t debutEntier = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == debutEntier) return std::nullopt;
  if (i < t.size() && t[i] == '.') {
    const std::size_t debutDecimales = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == debutDecimales) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  double d = 0;
  auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (ec != std::errc() || fin != t.data() + t.size()) return std::nullopt;
  return d;
}

// Both texts empty means no position and is accepted; one alone is refused, as an empty text does
// not parse. The bounds themselves are valid.
bool coordonneesValides(std::string_view latitude, std::string_view longitude) {
  if (latitude.empty() && longitude.empty()) return true;
  const auto lat = degresDecimaux(latitude), lon = degresDecimaux(longitude);
  return lat && lon && *lat >= -90 && *lat <= 90 && *lon >= -180 && *lon <= 180;
}

}  // namespace kemora
