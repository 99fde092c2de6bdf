#pragma once
// Text for the PDF's standard fonts: UTF-8 turned into the fonts' WinAnsi bytes, and lines
// wrapped to a width with the fonts' own metrics.
//   nettoyerTextePdf("Œufs à 1 000 €")  → "\x8C" "ufs \xE0 1 000 \x80" (narrow no-break space → space)
//   couperTexte(t, largeurs, 8, 120)     → the lines, each at most 120 pt wide when a character allows
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kemora {

// Widths of the 256 WinAnsi bytes, in thousandths of the font size.
using LargeursPolice = std::array<double, 256>;

// No-break and narrow no-break spaces become spaces; line breaks (CR LF or LF) stay as LF; every
// character the WinAnsi encoding holds becomes its byte (é, à, œ, €, « », ’, – …); any other is "?".
std::string nettoyerTextePdf(std::string_view utf8);

double largeurTexte(std::string_view winAnsi, const LargeursPolice& largeurs, double taille);

// Words joined while they fit; a word wider than the line is cut between characters; every line
// break starts a new line; at least one line.
std::vector<std::string> couperTexte(std::string_view winAnsi, const LargeursPolice& largeurs, double taille,
                                     double largeurMax);

}  // namespace kemora
