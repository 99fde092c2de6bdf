#pragma once
// A report as a table: column titles and rows of cells. A cell keeps what it holds — nothing, a
// text or a number — because the CSV guards texts only and writes numbers as a spreadsheet adds
// them up, while the PDF writes them the French way.
//   Tableau t{{"Code", "Nom", "Surface (m²)"}, {}};
//   t.lignes.push_back({Cellule::lue(fiche.if_contains("code")), Cellule::de("Awa Issa"), Cellule::de(1234.5, 1)});
#include <boost/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace kemora {

struct Cellule {
  enum class Sorte : unsigned char { Vide, Texte, Nombre };
  Sorte sorte = Sorte::Vide;
  double nombre = 0;
  std::string texte;
  int decimales = 20;  // a number's fraction digits at most (halves away from zero)

  static Cellule de(std::string texte) { return {Sorte::Texte, 0, std::move(texte)}; }
  static Cellule de(double nombre, int decimales = 20) { return {Sorte::Nombre, nombre, {}, decimales}; }
  // A stored field as it is: a number stays a number, absent or null is empty.
  static Cellule lue(const boost::json::value* valeur);
};

using LigneRapport = std::vector<Cellule>;

struct Tableau {
  std::vector<std::string> colonnes;
  std::vector<LigneRapport> lignes;
};

// The cell's text in a PDF: a number the French way (1 234,5 with U+202F), empty for nothing.
std::string texteCellule(const Cellule& cellule);
// The cell's text in a CSV: a number bare, decimal comma, no grouping (1234,5; -5), so a French
// spreadsheet reads it as a number; a text as it is.
std::string texteCelluleCsv(const Cellule& cellule);

}  // namespace kemora
