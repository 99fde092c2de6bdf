#include "core/store/textes.hpp"

namespace kemora {

std::string minusculesFr(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    const auto suivant = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
    if (c >= 'A' && c <= 'Z') {
      r += static_cast<char>(c + 32);
    } else if (c == 0xC3 && suivant >= 0x80 && suivant <= 0x9E && suivant != 0x97) {
      r += static_cast<char>(0xC3);
      r += static_cast<char>(suivant + 0x20);
      ++i;
    } else if (c == 0xC5 && suivant == 0x92) {  // Œ
      r += "\xC5\x93";
      ++i;
    } else if (c == 0xC5 && suivant == 0xB8) {  // Ÿ
      r += "\xC3\xBF";
      ++i;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

bool contientFr(std::string_view texte, std::string_view requete) {
  if (requete.empty()) return true;
  return minusculesFr(texte).find(minusculesFr(requete)) != std::string::npos;
}

}  // namespace kemora
