#pragma once
// Searching texts the French way: lower case that knows the accented capitals.
//   minusculesFr("ÉTANG Œuf") == "étang œuf"
//   contientFr("LOT-0001 Tilapia Étang nord", "étang") == true
// Place names matched loosely and French alphabetical order, from ICU:
//   memeLieu(" Kolló ", "kollo") == true;  memeLieu("N’Guigmi", "n guigmi") == true
//   std::sort(noms.begin(), noms.end(), avantFr);   // "Dosso" < "Éloge" < "Zinder"
#include <string>
#include <string_view>

namespace kemora {

// ASCII and the Latin-1 capitals (À to Þ, except ×), Œ and Ÿ in lower case; other bytes kept.
std::string minusculesFr(std::string_view texte);
// The lower-cased query is found in the lower-cased text (an empty query matches).
bool contientFr(std::string_view texte, std::string_view requete);

// Lower case of every script under French rules: the key of texts grouped by name.
std::string minusculesUnicode(std::string_view texte);
// A place or species name reduced to what two spellings of it share: trimmed, accents removed
// (canonical decomposition, combining marks dropped), ’ and ' read as spaces, runs of white
// space as one space, case folded.
std::string replierLieu(std::string_view texte);
bool memeLieu(std::string_view a, std::string_view b);
// French alphabetical order (one collator for the whole process): < 0, 0 or > 0.
int comparerFr(std::string_view a, std::string_view b);
inline bool avantFr(std::string_view a, std::string_view b) { return comparerFr(a, b) < 0; }

}  // namespace kemora
