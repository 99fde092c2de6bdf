#pragma once
// The CSV text of a report, for a French spreadsheet: byte-order mark, the title line, one line
// per row, ";" between cells, CR LF between lines and none after the last, every cell quoted;
// numbers bare with a decimal comma and no grouping, their unit in the column title.
//   std::string texte = exporterCsv(tableau.colonnes, tableau.lignes);
#include <string>
#include <string_view>
#include <vector>

#include "core/oversight/rapports/tableau.hpp"

namespace kemora {

std::string exporterCsv(const std::vector<std::string>& colonnes, const std::vector<LigneRapport>& lignes);

// One quoted cell. A text whose first character after white space and control characters is
// = + - or @ gets an apostrophe in front, so a spreadsheet never runs it as a formula.
void ecrireCelluleCsv(std::string& sortie, const Cellule& cellule);

}  // namespace kemora
