#pragma once
// A report as a table: column titles and rows of cells. A cell keeps what it holds — nothing, a
// text or a number — because the CSV guards texts only and writes numbers in their plain form.
//   Tableau t{{"Code", "Nom"}, {}};
//   t.lignes.push_back({Cellule::lue(fiche.if_contains("code")), Cellule::de("Awa Issa")});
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

  static Cellule de(std::string texte) { return {Sorte::Texte, 0, std::move(texte)}; }
  static Cellule de(double nombre) { return {Sorte::Nombre, nombre, {}}; }
  // A stored field as it is: a number stays a number, absent or null is empty.
  static Cellule lue(const boost::json::value* valeur);
};

using LigneRapport = std::vector<Cellule>;

struct Tableau {
  std::vector<std::string> colonnes;
  std::vector<LigneRapport> lignes;
};

// The cell's plain text: a number as JavaScript writes it (2.5, -5, 1e+21), empty for nothing.
std::string texteCellule(const Cellule& cellule);

}  // namespace kemora
