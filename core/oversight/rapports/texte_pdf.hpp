#pragma once
// Text for the report's fonts: UTF-8 kept to the characters the font draws, and lines wrapped to
// a width with the font's own metrics. With the embedded Unicode font "Ɗanjuma" stays as
// written; with the standard fonts (no font file found) only WinAnsi characters print.
//   nettoyerTextePdf("Maɗaoua à 1 000 €", glyphes)  → the same text, narrow no-break space → space
//   couperTexte(t, glyphes, 8, 120)                → the lines, each at most 120 pt wide when a character allows
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kemora {

// The character at i (UTF-8) and i moved past it; a byte that starts no valid sequence is read
// as U+FFFD and i moves by one.
char32_t prochainCaractere(std::string_view utf8, std::size_t& i);

// What the layout needs of a font: whether it draws a character, and its width in thousandths
// of the font size.
struct GlyphesPolice {
  std::function<bool(char32_t)> dessine;
  std::function<double(char32_t)> largeur;
};

// The glyphs of the standard fonts: the WinAnsi characters, with these 256 byte widths.
GlyphesPolice glyphesWinAnsi(const std::array<double, 256>& largeurs);

// No-break and narrow no-break spaces become spaces; line breaks (CR LF or LF) stay as LF; a
// character the font does not draw becomes its plain form (’ → ', “ → ", – → -, … → ..., € → EUR,
// œ → oe) when the font draws that, else "?". The result is UTF-8.
std::string nettoyerTextePdf(std::string_view utf8, const GlyphesPolice& glyphes);

// The WinAnsi bytes of a text the standard fonts draw (every character of it is WinAnsi).
std::string enWinAnsi(std::string_view utf8);

double largeurTexte(std::string_view utf8, const GlyphesPolice& glyphes, double taille);

// Words joined while they fit; a word wider than the line is cut between characters; every line
// break starts a new line; at least one line.
std::vector<std::string> couperTexte(std::string_view utf8, const GlyphesPolice& glyphes, double taille,
                                     double largeurMax);

}  // namespace kemora
