/*
 * Reads numbers leniently from text or JSON values, and formats them as French text. Text is
 * trimmed, tried as a prefixed integer, then checked by litteralDecimal before from_chars converts
 * it; what cannot be used becomes 0. afficherNombre rounds on decimal digits held in strings, not
 * on the double. The overloads taking a JSON pointer pass through nombreSouple first, so a null
 * pointer counts as 0.
 */
#include "core/store/nombres.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kemora {

namespace {
bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// JavaScript's white space around a numeric text: ASCII spaces, no-break and narrow no-break spaces, BOM.
std::string_view sansEspaces(std::string_view t) {
  static constexpr std::string_view espaces[] = {" ", "\t", "\n", "\v", "\f", "\r", "\xC2\xA0", "\xE2\x80\xAF", "\xEF\xBB\xBF"};
  // Repeats until a pass removes nothing, because kinds of space can alternate: in a tab followed
  // by a space, the space is reached only on the second pass.
  for (bool change = true; change;) {
    change = false;
    for (auto e : espaces) {
      if (t.starts_with(e)) t.remove_prefix(e.size()), change = true;
      if (t.ends_with(e)) t.remove_suffix(e.size()), change = true;
    }
  }
  return t;
}

// 0x1A, 0o17, 0b101 (no sign allowed, as in JavaScript).
bool entierPrefixe(std::string_view t, double& n) {
  // A prefix needs at least one digit after it, so 0x alone is refused.
  if (t.size() < 3 || t[0] != '0') return false;
  int base = 0;
  switch (t[1]) {
    case 'x': case 'X': base = 16; break;
    case 'o': case 'O': base = 8; break;
    case 'b': case 'B': base = 2; break;
    default: return false;
  }
  n = 0;
  for (char c : t.substr(2)) {
    // 99 is above every base, so a foreign character fails the same test as a digit too large,
    // like the 2 in 0b102.
    int v = estChiffre(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
    if (v >= base) return false;
    // Accumulates in a double: 0x1A gives 1, then 1 × 16 + 10 = 26. A very long text loses
    // precision or reaches infinity, which the caller turns into 0, instead of overflowing an
    // integer.
    n = n * base + v;
  }
  return true;
}

// [+-] digits [. digits] [e [+-] digits], or [+-] . digits [...]: a decimal literal.
bool litteralDecimal(std::string_view t) {
  // Checks the shape of the whole text, because from_chars would accept the 12 of "12abc" as well
  // as "inf" and "nan".
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t avant = 0, apres = 0;
  while (i < t.size() && estChiffre(t[i])) ++i, ++avant;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && estChiffre(t[i])) ++i, ++apres;
  }
  // One side of the point may be empty, not both: "12." and ".5" pass, "." does not.
  if (avant + apres == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exposant = 0;
    while (i < t.size() && estChiffre(t[i])) ++i, ++exposant;
    if (exposant == 0) return false;
  }
  return i == t.size();
}

void grouper(std::string& sortie, std::string_view entiers) {
  for (std::size_t i = 0; i < entiers.size(); ++i) {
    // A separator goes where the digits left are a multiple of three: in 1234, before the 2, with
    // three left.
    if (i > 0 && (entiers.size() - i) % 3 == 0) sortie += "\u202F";
    sortie += entiers[i];
  }
}
}  // namespace

double nombreSouple(std::string_view texte) {
  const std::string_view t = sansEspaces(texte);
  if (t.empty()) return 0;
  double n = 0;
  if (entierPrefixe(t, n)) return std::isfinite(n) ? n : 0;
  if (!litteralDecimal(t)) return 0;
  std::string_view corps = t;
  bool negatif = false;
  if (corps.front() == '+' || corps.front() == '-') {
    negatif = corps.front() == '-';
    // from_chars refuses a leading plus, so the sign is removed here and applied to the result.
    corps.remove_prefix(1);
  }
  const auto r = std::from_chars(corps.data(), corps.data() + corps.size(), n);
  // Values outside the range of a double, such as 1e400, also give 0.
  if (r.ec != std::errc() || !std::isfinite(n)) return 0;
  return negatif ? -n : n;
}

double nombreSouple(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::double_: return std::isfinite(v.get_double()) ? v.get_double() : 0;
    case boost::json::kind::int64: return static_cast<double>(v.get_int64());
    case boost::json::kind::uint64: return static_cast<double>(v.get_uint64());
    case boost::json::kind::string: return nombreSouple(std::string_view(v.get_string()));
    case boost::json::kind::bool_: return v.get_bool() ? 1 : 0;
    default: return 0;
  }
}

double nombreSouple(const boost::json::value* v) { return v ? nombreSouple(*v) : 0; }

std::string afficherNombre(double valeur, int decimales) {
  if (!std::isfinite(valeur) || valeur == 0) return "0";
  // The bound keeps the later casts to size_t from turning a negative count into a huge one.
  decimales = std::clamp(decimales, 0, 20);
  // Shortest round-trip digits: the decimal value the user typed, not the binary one.
  char tampon[64];
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur), std::chars_format::scientific);
  const std::string_view sci(tampon, static_cast<std::size_t>(r.ptr - tampon));
  const std::size_t posE = sci.find('e');
  std::string chiffres;
  for (char c : sci.substr(0, posE))
    if (c != '.') chiffres += c;
  int exposant = 0;
  std::from_chars(sci.data() + posE + 1 + (sci[posE + 1] == '+'), sci.data() + sci.size(), exposant);

  std::string entiers, fraction;
  const int avant = exposant + 1;  // digits before the decimal point
  if (avant > 0) {
    const auto n = static_cast<std::size_t>(avant);
    entiers = chiffres.substr(0, std::min(n, chiffres.size()));
    // 1000 arrives as the digit 1 with avant = 4, so three zeros are restored.
    if (entiers.size() < n) entiers.append(n - entiers.size(), '0');
    if (chiffres.size() > n) fraction = chiffres.substr(n);
  } else {
    entiers = "0";
    // 0.05 has exponent -2, so avant is -1 and one zero goes before the 5.
    fraction = std::string(static_cast<std::size_t>(-avant), '0') + chiffres;
  }

  if (fraction.size() > static_cast<std::size_t>(decimales)) {
    // The first dropped digit alone decides. 1.005 at two decimals has the fraction 005: the 5
    // goes, and 00 becomes 01.
    const bool monter = fraction[static_cast<std::size_t>(decimales)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimales));
    if (monter) {
      int i = static_cast<int>(fraction.size()) - 1;
      // The carry runs left through the nines. 9.99 at one decimal keeps 9, which becomes 0, then
      // the integer part turns from 9 to 0 and gains a leading 1: the result is 10.
      for (; i >= 0 && fraction[static_cast<std::size_t>(i)] == '9'; --i) fraction[static_cast<std::size_t>(i)] = '0';
      if (i >= 0) {
        ++fraction[static_cast<std::size_t>(i)];
      } else {
        int k = static_cast<int>(entiers.size()) - 1;
        for (; k >= 0 && entiers[static_cast<std::size_t>(k)] == '9'; --k) entiers[static_cast<std::size_t>(k)] = '0';
        if (k >= 0)
          ++entiers[static_cast<std::size_t>(k)];
        else
          entiers.insert(entiers.begin(), '1');
      }
    }
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  std::string sortie;
  // A value that rounds to zero shows as 0, without a sign.
  if (valeur < 0 && !(entiers == "0" && fraction.empty())) sortie += '-';
  grouper(sortie, entiers);
  if (!fraction.empty()) sortie.append(",").append(fraction);
  return sortie;
}

std::string afficherNombre(const boost::json::value* valeur, int decimales) {
  return afficherNombre(nombreSouple(valeur), decimales);
}

double arrondiDemiHaut(double x) {
  const double f = std::floor(x);
  // -2.5 has floor -3 and a difference of 0.5, giving -2. Comparing the difference avoids floor(x
  // + 0.5), where the addition can round a value just below 0.5 up to 1.
  return x - f >= 0.5 ? f + 1 : f;
}

double quantiteEnKg(double quantite, std::string_view unite) {
  if (!std::isfinite(quantite)) return 0;
  if (unite == "kg") return quantite;
  if (unite == "tonnes") return quantite * 1000;
  return 0;
}

double quantiteEnKg(const boost::json::value* quantite, std::string_view unite) {
  return quantiteEnKg(nombreSouple(quantite), unite);
}

}  // namespace kemora
