#include "core/store/utf8.hpp"

namespace kemora {

namespace {
// Length of the well-formed sequence at i, or the length of its maximal ill-formed part
// (at least 1) with *bonne false.
std::size_t sequence(std::string_view t, std::size_t i, bool* bonne) {
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char c = octet(i);
  *bonne = true;
  if (c < 0x80) return 1;
  std::size_t n = 0;
  unsigned char bas = 0x80, haut = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) bas = 0xA0;  // overlong
    if (c == 0xED) haut = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) bas = 0x90;  // overlong
    if (c == 0xF4) haut = 0x8F;  // above U+10FFFF
  }
  *bonne = false;
  if (n == 0) return 1;
  std::size_t k = 1;
  for (; k < n && i + k < t.size(); ++k) {
    const unsigned char s = octet(i + k);
    if (k == 1 ? (s < bas || s > haut) : (s < 0x80 || s > 0xBF)) return k;
  }
  *bonne = k == n;
  return k;
}
}  // namespace

std::size_t fauteUtf8(std::string_view texte) {
  std::size_t i = 0;
  while (i < texte.size()) {
    // Runs of ASCII, the bulk of every table, a byte at a time without branching on forms.
    if (static_cast<unsigned char>(texte[i]) < 0x80) {
      ++i;
      continue;
    }
    bool bonne = false;
    const std::size_t n = sequence(texte, i, &bonne);
    if (!bonne) return i;
    i += n;
  }
  return texte.size();
}

std::string remplacerFautesUtf8(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  std::size_t i = 0;
  while (i < texte.size()) {
    bool bonne = false;
    const std::size_t n = sequence(texte, i, &bonne);
    if (bonne)
      r.append(texte.data() + i, n);
    else
      r += "\xEF\xBF\xBD";
    i += n;
  }
  return r;
}

bool remplacerFautesUtf8(boost::json::value& valeur) {
  namespace json = boost::json;
  bool change = false;
  if (json::string* t = valeur.if_string()) {
    if (!utf8Valide(*t)) {
      *t = remplacerFautesUtf8(std::string_view(*t));
      change = true;
    }
  } else if (json::array* a = valeur.if_array()) {
    for (json::value& e : *a) change = remplacerFautesUtf8(e) || change;
  } else if (json::object* o = valeur.if_object()) {
    // A member name cannot be changed in place: the object is rebuilt, in order, when one is wrong.
    bool nomFautif = false;
    for (auto& m : *o) {
      change = remplacerFautesUtf8(m.value()) || change;
      nomFautif = nomFautif || !utf8Valide(m.key());
    }
    if (nomFautif) {
      json::object neuf(o->storage());
      for (auto& m : *o) neuf[remplacerFautesUtf8(m.key())] = std::move(m.value());
      *o = std::move(neuf);
      change = true;
    }
  }
  return change;
}

}  // namespace kemora
