#include "core/oversight/rapports/csv.hpp"

#include <cstdint>

namespace kemora {

namespace {

// The code point at i (UTF-8), and its length; a stray byte counts as itself.
char32_t pointDeCode(std::string_view t, std::size_t i, std::size_t& longueur) {
  const auto o = static_cast<unsigned char>(t[i]);
  int suite = o < 0x80 ? 0 : (o >> 5) == 0x6 ? 1 : (o >> 4) == 0xE ? 2 : (o >> 3) == 0x1E ? 3 : -1;
  if (suite < 0 || i + static_cast<std::size_t>(suite) >= t.size()) {
    longueur = 1;
    return o;
  }
  char32_t c = suite == 0 ? o : suite == 1 ? (o & 0x1F) : suite == 2 ? (o & 0x0F) : (o & 0x07);
  for (int k = 1; k <= suite; ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
  longueur = static_cast<std::size_t>(suite) + 1;
  return c;
}

// White space as a spreadsheet's formula reader may skip it: every Unicode white space (next
// line U+0085 and the line and paragraph separators included) and every control, C0 and C1.
bool aSauter(char32_t c) {
  if (c <= 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case 0xA0: case 0x1680: case 0x180E: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

bool commeUneFormule(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t n = 1;
    const char32_t c = pointDeCode(t, i, n);
    if (!aSauter(c)) return c == '=' || c == '+' || c == '-' || c == '@';
    i += n;
  }
  return false;
}

void ecrireLigne(std::string& sortie, const std::vector<Cellule>& cellules) {
  for (std::size_t i = 0; i < cellules.size(); ++i) {
    if (i) sortie += ';';
    ecrireCelluleCsv(sortie, cellules[i]);
  }
}

}  // namespace

void ecrireCelluleCsv(std::string& sortie, const Cellule& cellule) {
  sortie += '"';
  if (cellule.sorte == Cellule::Sorte::Texte && commeUneFormule(cellule.texte)) sortie += '\'';
  for (char c : texteCelluleCsv(cellule)) {
    if (c == '"') sortie += '"';
    sortie += c;
  }
  sortie += '"';
}

std::string exporterCsv(const std::vector<std::string>& colonnes, const std::vector<LigneRapport>& lignes) {
  std::string sortie = "\xEF\xBB\xBF";
  std::vector<Cellule> titres;
  titres.reserve(colonnes.size());
  for (const auto& c : colonnes) titres.push_back(Cellule::de(c));
  ecrireLigne(sortie, titres);
  for (const auto& ligne : lignes) {
    sortie += "\r\n";
    ecrireLigne(sortie, ligne);
  }
  return sortie;
}

}  // namespace kemora
