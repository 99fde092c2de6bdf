#pragma once
// Searching texts the French way: lower case that knows the accented capitals.
//   minusculesFr("ÉTANG Œuf") == "étang œuf"
//   contientFr("LOT-0001 Tilapia Étang nord", "étang") == true
#include <string>
#include <string_view>

namespace kemora {

// ASCII and the Latin-1 capitals (À to Þ, except ×), Œ and Ÿ in lower case; other bytes kept.
std::string minusculesFr(std::string_view texte);
// The lower-cased query is found in the lower-cased text (an empty query matches).
bool contientFr(std::string_view texte, std::string_view requete);

}  // namespace kemora
