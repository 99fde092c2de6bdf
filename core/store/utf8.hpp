#pragma once
// Well-formed UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF): what the store
// writes, what a backup carries, what every reader parses.
//   utf8Valide("Santé") == true;  utf8Valide("kg\xb2") == false
//   remplacerFautesUtf8("kg\xb2") == "kg\uFFFD"
#include <boost/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace kemora {

// Position of the first byte that starts no well-formed sequence; texte.size() when there is none.
std::size_t fauteUtf8(std::string_view texte);
inline bool utf8Valide(std::string_view texte) { return fauteUtf8(texte) == texte.size(); }

// Each maximal ill-formed part replaced by U+FFFD, as a browser decodes it; the rest kept.
std::string remplacerFautesUtf8(std::string_view texte);

// Every text and member name of the value that is not well formed gets remplacerFautesUtf8;
// answers whether one did.
bool remplacerFautesUtf8(boost::json::value& valeur);

}  // namespace kemora
