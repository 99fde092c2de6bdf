/*
 * Computes the next readable code of a table and draws random identifiers. The three code
 * functions differ only in how they extract digits from an existing code; a shared routine finds
 * the highest number, adds one and pads it. Nothing is reserved: the same table gives the same
 * code until the new record is added to it.
 */
#include "core/store/codes.hpp"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace kemora {

namespace {

// Codes are compared as decimal texts so that no length of number overflows.
std::string sansZerosDeTete(std::string_view chiffres) {
  // Comparing by length needs this: "0012" becomes "12", and "0000" becomes empty, which ranks
  // below any other number.
  std::size_t i = 0;
  while (i < chiffres.size() && chiffres[i] == '0') ++i;
  return std::string(chiffres.substr(i));
}

// Without leading zeros the longer number is the greater; at equal length, text order is numeric
// order.
bool plusGrand(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() > b.size() : a > b;
}

// Adds one with carry from the right: "199" becomes "200", and "999" runs out of digits and
// becomes "1000".
std::string suivant(std::string n) {
  int i = static_cast<int>(n.size()) - 1;
  while (i >= 0 && n[static_cast<std::size_t>(i)] == '9') n[static_cast<std::size_t>(i--)] = '0';
  if (i < 0)
    n.insert(n.begin(), '1');
  else
    ++n[static_cast<std::size_t>(i)];
  return n;
}

std::string_view codeDe(const boost::json::value& v) {
  if (!v.is_object()) return {};
  const auto* c = v.get_object().if_contains("code");
  return c && c->is_string() ? std::string_view(c->get_string()) : std::string_view();
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

// With LOT-0009 and LOT-0012, the maximum is "12", its successor "13", and the result LOT-0013. An
// empty table gives 0001; past 9999 the code simply grows longer.
template <class Lecture>
std::string prochain(const boost::json::array& table, std::string_view prefixe, Lecture lecture) {
  std::string maximum;
  for (const auto& r : table) {
    std::string n = sansZerosDeTete(lecture(codeDe(r)));
    if (plusGrand(n, maximum)) maximum = std::move(n);
  }
  std::string n = suivant(maximum.empty() ? "0" : maximum);
  if (n.size() < 4) n.insert(0, 4 - n.size(), '0');
  return std::string(prefixe) + "-" + n;
}

}  // namespace

std::string prochainCode(const boost::json::array& table, std::string_view prefixe) {
  return prochain(table, prefixe, [](std::string_view code) {
    std::size_t debut = code.size();
    while (debut > 0 && chiffre(code[debut - 1])) --debut;
    return std::string(code.substr(debut));
  });
}

std::string prochainCodeChiffres(const boost::json::array& table, std::string_view prefixe) {
  return prochain(table, prefixe, [](std::string_view code) {
    std::string chiffres;
    for (char c : code)
      if (chiffre(c)) chiffres += c;
    return chiffres;
  });
}

std::string prochainCodeApresPrefixe(const boost::json::array& table, std::string_view prefixe) {
  const std::string debut = std::string(prefixe) + "-";
  return prochain(table, prefixe, [&debut](std::string_view code) {
    if (!code.starts_with(debut)) return std::string();
    code.remove_prefix(debut.size());
    // An empty rest needs its own test, since all_of is true on an empty range.
    if (code.empty() || !std::all_of(code.begin(), code.end(), chiffre)) return std::string();
    return std::string(code);
  });
}

std::string nouvelIdentifiant() {
  // Initialised once, on first use; sodium_init answers 1 when the library was already set up,
  // hence the test for non-negative.
  static const bool pret = sodium_init() >= 0;
  if (!pret) throw std::runtime_error("générateur aléatoire indisponible");
  unsigned char o[16];
  randombytes_buf(o, sizeof o);
  // The high half of byte 6 is the version: 0xAB becomes 0x4B.
  o[6] = static_cast<unsigned char>((o[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 are the variant, forced to 10: 0xFF becomes 0xBF.
  o[8] = static_cast<unsigned char>((o[8] & 0x3F) | 0x80);
  static constexpr char hex[] = "0123456789abcdef";
  std::string s;
  s.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[o[i] >> 4];
    s += hex[o[i] & 0xF];
  }
  return s;
}

}  // namespace kemora
