/*
 * Parses version texts strictly and orders them. The parser cuts the text from its end, build
 * metadata first, then the pre-release, then the three numbers, and one malformed piece rejects
 * the whole. The comparison relies on that strictness, so it expects versions that came from the
 * parser.
 */
#include "host/mise_a_jour/version.hpp"

#include <algorithm>
#include <charconv>

namespace kemora::maj {

namespace {

bool chiffres(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number without leading zero ("0" itself excepted).
std::optional<unsigned long long> nombre(std::string_view t) {
  if (!chiffres(t) || (t.size() > 1 && t[0] == '0')) return std::nullopt;
  unsigned long long n = 0;
  // A number too large for unsigned long long gives an error code here, so it is refused and not
  // wrapped.
  auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc() || fin != t.data() + t.size()) return std::nullopt;
  return n;
}

std::vector<std::string_view> couper(std::string_view t, char c) {
  std::vector<std::string_view> parts;
  std::size_t debut = 0;
  for (;;) {
    // Empty pieces are kept: "1..2" gives "1", "" and "2", which lets the callers reject doubled
    // or trailing dots. The views point into `t`.
    const std::size_t p = t.find(c, debut);
    parts.push_back(t.substr(debut, p == std::string_view::npos ? std::string_view::npos : p - debut));
    if (p == std::string_view::npos) return parts;
    debut = p + 1;
  }
}

bool identifiantValide(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

}  // namespace

std::optional<Version> lireVersion(std::string_view texte) {
  if (!texte.empty() && (texte[0] == 'v' || texte[0] == 'V')) texte.remove_prefix(1);
  // The "+" is looked for before the "-" because build metadata may hold hyphens. "v1.1.0-rc.1+7"
  // loses its "v", then "7" once checked, then yields {"rc", "1"} and leaves "1.1.0".
  if (const auto plus = texte.find('+'); plus != std::string_view::npos) {
    for (auto id : couper(texte.substr(plus + 1), '.'))
      if (!identifiantValide(id)) return std::nullopt;
    texte = texte.substr(0, plus);
  }
  Version v;
  if (const auto tiret = texte.find('-'); tiret != std::string_view::npos) {
    for (auto id : couper(texte.substr(tiret + 1), '.')) {
      if (!identifiantValide(id) || (chiffres(id) && !nombre(id))) return std::nullopt;
      v.preversion.emplace_back(id);
    }
    texte = texte.substr(0, tiret);
  }
  const auto parts = couper(texte, '.');
  if (parts.size() != 3) return std::nullopt;
  const auto a = nombre(parts[0]), b = nombre(parts[1]), c = nombre(parts[2]);
  if (!a || !b || !c) return std::nullopt;
  v.majeur = *a;
  v.mineur = *b;
  v.correctif = *c;
  return v;
}

int comparer(const Version& a, const Version& b) {
  if (a.majeur != b.majeur) return a.majeur < b.majeur ? -1 : 1;
  if (a.mineur != b.mineur) return a.mineur < b.mineur ? -1 : 1;
  if (a.correctif != b.correctif) return a.correctif < b.correctif ? -1 : 1;
  // A pre-release comes before its release.
  if (a.preversion.empty() != b.preversion.empty()) return a.preversion.empty() ? 1 : -1;
  for (std::size_t i = 0; i < std::min(a.preversion.size(), b.preversion.size()); ++i) {
    const std::string& x = a.preversion[i];
    const std::string& y = b.preversion[i];
    const bool nx = chiffres(x), ny = chiffres(y);
    if (nx && ny) {
      // Without leading zeros the longer number is the larger, so "2" comes before "10" with no
      // conversion. At equal length, text order is numeric order.
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (x != y) return x < y ? -1 : 1;
    } else if (nx != ny) {
      return nx ? -1 : 1;  // numeric identifiers come first
    } else if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  // All shared identifiers are equal here, so the shorter list comes first: "rc" before "rc.1".
  if (a.preversion.size() != b.preversion.size()) return a.preversion.size() < b.preversion.size() ? -1 : 1;
  return 0;
}

bool plusRecente(std::string_view offerte, std::string_view courante) {
  const auto a = lireVersion(offerte);
  const auto b = lireVersion(courante);
  return a && b && comparer(*a, *b) > 0;
}

}  // namespace kemora::maj
