#include "core/oversight/rapports/csv.hpp"

#include "core/oversight/rapports/texte_pdf.hpp"

namespace kemora {

namespace {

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
    const char32_t c = prochainCaractere(t, i);
    if (!aSauter(c)) return c == '=' || c == '+' || c == '-' || c == '@';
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
