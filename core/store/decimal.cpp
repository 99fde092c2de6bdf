/*
 * Does exact arithmetic on numbers held as decimal digits and a power of ten, so no binary
 * fraction enters a product or a rounding. Values come in from typed text or from a double, pass
 * through normalise, which gives equal values one single form, and leave as a rounded whole number
 * or as the nearest double. centieme and entierDemiHaut rely on that form, so a Decimal filled by
 * hand must keep to it.
 */
#include "core/store/decimal.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace kemora {

namespace {
bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// Leading zeros dropped, trailing zeros moved into the exponent; zero has no sign.
Decimal normalise(Decimal d) {
  const auto premier = d.chiffres.find_first_not_of('0');
  if (premier == std::string::npos) return Decimal{};
  d.chiffres.erase(0, premier);
  const auto dernier = d.chiffres.find_last_not_of('0');
  // 1200 with exponent -2 becomes 12 with exponent 0.
  d.exposant += static_cast<int>(d.chiffres.size() - 1 - dernier);
  d.chiffres.resize(dernier + 1);
  return d;
}

// Adds one to a text of digits.
void plusUn(std::string& chiffres) {
  int i = static_cast<int>(chiffres.size()) - 1;
  // Trailing nines become zeros and carry to the left: 199 gives 200. When every digit was a nine,
  // a 1 goes in front: 999 gives 1000.
  for (; i >= 0 && chiffres[static_cast<std::size_t>(i)] == '9'; --i) chiffres[static_cast<std::size_t>(i)] = '0';
  if (i >= 0)
    ++chiffres[static_cast<std::size_t>(i)];
  else
    chiffres.insert(chiffres.begin(), '1');
}
}  // namespace

std::size_t longueurEspace(std::string_view t) {
  if (t.empty()) return 0;
  // Bytes past the end read as 0, so a multi-byte space cut short matches nothing.
  const auto o = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0u; };
  const unsigned a = o(0), b = o(1), c = o(2);
  if (a == 0x20 || (a >= 0x09 && a <= 0x0D)) return 1;
  if (a == 0xC2 && b == 0xA0) return 2;
  if (a == 0xE1 && b == 0x9A && c == 0x80) return 3;                                           // U+1680
  if (a == 0xE2 && b == 0x80 && ((c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF)) return 3;
  if (a == 0xE2 && b == 0x81 && c == 0x9F) return 3;                                           // U+205F
  if (a == 0xE3 && b == 0x80 && c == 0x80) return 3;                                           // U+3000
  if (a == 0xEF && b == 0xBB && c == 0xBF) return 3;                                           // U+FEFF
  return 0;
}

std::optional<Decimal> decimalDeTexte(std::string_view texte) {
  // Every white space as one ' ', the minus sign U+2212 as '-': the rule then reads plain ASCII.
  std::string s;
  for (std::size_t i = 0; i < texte.size();) {
    if (const std::size_t n = longueurEspace(texte.substr(i))) {
      s += ' ';
      i += n;
    } else if (texte.substr(i, 3) == "\xE2\x88\x92") {
      s += '-';
      i += 3;
    } else {
      s += texte[i++];
    }
  }
  const auto debut = s.find_first_not_of(' ');
  if (debut == std::string::npos) return std::nullopt;
  std::string_view t = std::string_view(s).substr(debut, s.find_last_not_of(' ') + 1 - debut);

  Decimal d;
  if (t.front() == '-' || t.front() == '+') {
    d.negatif = t.front() == '-';
    t.remove_prefix(1);
  }
  // Only the first separator splits the number. A second one lands in the fraction and is refused
  // there, so "1.250,5" is no number, while "1,250" is 1.25.
  const std::size_t separateur = t.find_first_of(".,");
  const std::string_view entiers = t.substr(0, separateur);
  const std::string_view fraction = separateur == std::string_view::npos ? std::string_view() : t.substr(separateur + 1);
  if (!std::all_of(fraction.begin(), fraction.end(), estChiffre)) return std::nullopt;
  // Spaces only between groups of three, after a first group of one to three digits.
  std::string chiffres;
  std::size_t groupe = 0, groupes = 0;
  for (std::size_t i = 0; i < entiers.size(); ++i) {
    if (estChiffre(entiers[i])) {
      chiffres += entiers[i];
      ++groupe;
    } else if (entiers[i] == ' ' && groupe > 0) {
      // A space closes a group: "1 250" passes with a first group of 1, "1250 000" fails with one
      // of 4. A space right after the sign has no digit before it and is refused below.
      if ((groupes == 0 ? groupe > 3 : groupe != 3)) return std::nullopt;
      while (i + 1 < entiers.size() && entiers[i + 1] == ' ') ++i;
      groupe = 0;
      ++groupes;
    } else {
      return std::nullopt;
    }
  }
  // No space closes the last group, so it is checked here: "12 50" fails. Without any space the
  // length is free, as in "1250".
  if (groupes > 0 && groupe != 3) return std::nullopt;
  // One side may be empty (",5" and "5,"), but not both.
  if (chiffres.empty() && fraction.empty()) return std::nullopt;
  // "1 250,50" gives 125050 with exponent -2, which normalise turns into 12505 with exponent -1.
  d.chiffres = chiffres + std::string(fraction);
  d.exposant = -static_cast<int>(fraction.size());
  return normalise(std::move(d));
}

std::optional<Decimal> decimalDeNombre(double valeur) {
  if (!std::isfinite(valeur)) return std::nullopt;
  if (valeur == 0) return Decimal{};
  char tampon[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double: 0.35
  // gives 3.5e-01, so digits 35, power -1 and exponent -2.
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur), std::chars_format::scientific);
  const std::string_view sci(tampon, static_cast<std::size_t>(r.ptr - tampon));
  const std::size_t e = sci.find('e');
  Decimal d;
  d.negatif = valeur < 0;
  d.chiffres.clear();
  for (char c : sci.substr(0, e))
    if (c != '.') d.chiffres += c;
  int puissance = 0;
  // from_chars refuses a leading plus sign, so the one in "1e+21" is skipped.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), puissance);
  d.exposant = puissance - static_cast<int>(d.chiffres.size() - 1);
  return normalise(std::move(d));
}

Decimal produit(const Decimal& a, const Decimal& b) {
  // Long multiplication: digit i times digit j goes to column i + j + 1, and column 0 is left for
  // the last carry. For 0,47 × 2 150, 47 × 215 = 10105 with exponent -2 + 1 = -1, which is 1010.5.
  std::vector<int> somme(a.chiffres.size() + b.chiffres.size(), 0);
  for (std::size_t i = a.chiffres.size(); i-- > 0;)
    for (std::size_t j = b.chiffres.size(); j-- > 0;) somme[i + j + 1] += (a.chiffres[i] - '0') * (b.chiffres[j] - '0');
  for (std::size_t k = somme.size(); k-- > 1;) {
    somme[k - 1] += somme[k] / 10;
    somme[k] %= 10;
  }
  Decimal p;
  p.chiffres.clear();
  for (int c : somme) p.chiffres += static_cast<char>('0' + c);
  p.exposant = a.exposant + b.exposant;
  p.negatif = a.negatif != b.negatif;
  return normalise(std::move(p));
}

Decimal centieme(Decimal d) {
  // Zero keeps exponent 0, its single form.
  if (d.chiffres != "0") d.exposant -= 2;
  return d;
}

std::optional<std::int64_t> entierDemiHaut(const Decimal& d) {
  constexpr std::int64_t maximum = 9007199254740991;  // 2^53 − 1
  std::string entiers;
  bool monter = false;
  if (d.exposant >= 0) {
    // The maximum has 16 digits, so a longer number is refused before its zeros are written out.
    if (d.chiffres.size() + static_cast<std::size_t>(d.exposant) > 16) return std::nullopt;
    entiers = d.chiffres + std::string(static_cast<std::size_t>(d.exposant), '0');
  } else {
    const auto decimales = static_cast<std::size_t>(-static_cast<long>(d.exposant));
    // Zeros in front leave at least one whole digit: 5 with exponent -2 becomes 005, split into 0
    // and 05.
    const std::string complet =
        decimales >= d.chiffres.size() ? std::string(decimales - d.chiffres.size() + 1, '0') + d.chiffres : d.chiffres;
    entiers = complet.substr(0, complet.size() - decimales);
    const std::string_view fraction = std::string_view(complet).substr(complet.size() - decimales);
    // Halves go towards +infinity: up in size for a positive value, down in size for a negative one.
    const bool plusQueMoitie = fraction[0] > '5' || (fraction[0] == '5' && fraction.find_first_not_of('0', 1) != std::string_view::npos);
    monter = d.negatif ? plusQueMoitie : fraction[0] >= '5';
  }
  if (monter) plusUn(entiers);
  // The length is tested again because the branch with decimals has no limit of its own and
  // rounding can add a digit. It must come before from_chars, which leaves n at 0 when the number
  // does not fit.
  if (entiers.size() > 16) return std::nullopt;
  std::int64_t n = 0;
  std::from_chars(entiers.data(), entiers.data() + entiers.size(), n);
  if (n > maximum) return std::nullopt;
  return d.negatif ? -n : n;
}

double enDouble(const Decimal& d) {
  // The number goes through text, such as 12505e-1, so that it is rounded once, by the parser, and
  // not again by a multiplication by a power of ten.
  const std::string texte = d.chiffres + "e" + std::to_string(d.exposant);
  double v = 0;
  if (std::from_chars(texte.data(), texte.data() + texte.size(), v).ec == std::errc::result_out_of_range)
    v = d.exposant > 0 ? HUGE_VAL : 0;
  return d.negatif ? -v : v;
}

}  // namespace kemora
