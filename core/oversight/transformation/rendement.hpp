#pragma once
// The processing yield as every analysis page reads it: a line enters the figures only when its
// input and output both read as quantities (a blank output is no output yet, never 0 %), with
// input > 0, output ≥ 0 and a unit. The processing page keeps its own per-line display.
//   quantiteLue(" 120,5 ") == 120.5;  quantiteLue("") == nullopt
//   auto q = quantitesUtilisables(ligne);  // {entree, sortie, unite} or nothing
//   RendementMoyen r = rendementMoyen(*store.lireTableControlee(cle("transformation")).lignes);
#include <boost/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace kemora {

// A finite stored number as it is; a text with every white space removed and its first comma
// read as a point, when that is a decimal number; nothing otherwise (blank included).
std::optional<double> quantiteLue(const boost::json::value* valeur);

struct QuantitesTransformation {
  double entree = 0, sortie = 0;
  std::string_view unite;  // trimmed, never empty
};

// The quantities of a processing line that the figures may use, or nothing.
std::optional<QuantitesTransformation> quantitesUtilisables(const boost::json::object& ligne);

struct RendementMoyen {
  std::optional<double> moyenne;  // % : plain mean of the line yields; none without a usable line
  std::size_t lignes = 0;         // usable lines
  std::size_t sortieSuperieure = 0;  // usable lines whose output exceeds their input
};

// Over every object of a processing table (other elements are skipped).
RendementMoyen rendementMoyen(const boost::json::array& transformations);

}  // namespace kemora
