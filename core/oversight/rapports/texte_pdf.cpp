/*
 * Prepares report text for a font in three steps that share one UTF-8 reader: cleaning replaces
 * what the font cannot draw, wrapping cuts the result into lines by measured width, and the
 * WinAnsi conversion gives the bytes for the standard fonts. The font itself is seen only through
 * its two functions, so the same code serves embedded and standard fonts. Cleaning has to come
 * before measuring, since a replacement such as "..." changes the width.
 */
#include "core/oversight/rapports/texte_pdf.hpp"

namespace kemora {

namespace {

// The WinAnsi bytes 0x80–0x9F that are not Latin-1.
char winAnsi(char32_t c) {
  switch (c) {
    case 0x20AC: return '\x80';
    case 0x201A: return '\x82';
    case 0x0192: return '\x83';
    case 0x201E: return '\x84';
    case 0x2026: return '\x85';
    case 0x2020: return '\x86';
    case 0x2021: return '\x87';
    case 0x02C6: return '\x88';
    case 0x2030: return '\x89';
    case 0x0160: return '\x8A';
    case 0x2039: return '\x8B';
    case 0x0152: return '\x8C';
    case 0x017D: return '\x8E';
    case 0x2018: return '\x91';
    case 0x2019: return '\x92';
    case 0x201C: return '\x93';
    case 0x201D: return '\x94';
    case 0x2022: return '\x95';
    case 0x2013: return '\x96';
    case 0x2014: return '\x97';
    case 0x02DC: return '\x98';
    case 0x2122: return '\x99';
    case 0x0161: return '\x9A';
    case 0x203A: return '\x9B';
    case 0x0153: return '\x9C';
    case 0x017E: return '\x9E';
    case 0x0178: return '\x9F';
    // Zero can stand for "none" because no character in the table maps to it.
    default: return '\0';
  }
}

// The WinAnsi byte of a character, or 0 when the encoding has none.
unsigned char octetWinAnsi(char32_t c) {
  // In these two ranges the byte equals the code point: é, U+00E9, is 0xE9. 0x7F and the controls
  // 0x80 to 0x9F fall through to the table, which refuses them.
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  return static_cast<unsigned char>(winAnsi(c));
}

// The plain form of a typographic character, for a font that lacks it.
std::string_view formeSimple(char32_t c) {
  switch (c) {
    case 0x2018: case 0x2019: return "'";
    case 0x201C: case 0x201D: return "\"";
    case 0x2013: case 0x2014: return "-";
    case 0x2026: return "...";
    case 0x20AC: return "EUR";
    case 0x0153: return "oe";
    case 0x0152: return "OE";
    default: return {};
  }
}

void ajouterUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Checks every character of a replacement, so a plain form is used whole or not at all.
bool toutDessine(std::string_view t, const GlyphesPolice& g) {
  for (std::size_t i = 0; i < t.size();)
    if (!g.dessine(prochainCaractere(t, i))) return false;
  return true;
}

}  // namespace

// The caller must ensure i < t.size(). The position moves by at least one on every call, so loops
// over a text end even on broken input.
char32_t prochainCaractere(std::string_view t, std::size_t& i) {
  const auto o = static_cast<unsigned char>(t[i]);
  // The high bits of the first byte tell how many bytes follow: 0xC3 >> 5 is 0x6, so one. A lone
  // continuation byte gives -1.
  const int suite = o < 0x80 ? 0 : (o >> 5) == 0x6 ? 1 : (o >> 4) == 0xE ? 2 : (o >> 3) == 0x1E ? 3 : -1;
  // The last expected byte must lie inside the text, which keeps the loop below from reading past
  // a truncated sequence.
  bool valide = suite >= 0 && i + static_cast<std::size_t>(suite) < t.size();
  char32_t c = suite == 0 ? o : suite == 1 ? (o & 0x1F) : suite == 2 ? (o & 0x0F) : (o & 0x07);
  for (int k = 1; valide && k <= suite; ++k) {
    const auto b = static_cast<unsigned char>(t[i + static_cast<std::size_t>(k)]);
    valide = (b & 0xC0) == 0x80;
    // Each following byte adds six bits: for 0xC3 0xA9, (0x03 << 6) | 0x29 gives 0xE9, é.
    c = (c << 6) | (b & 0x3F);
  }
  if (!valide) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(suite) + 1;
  return c;
}

GlyphesPolice glyphesWinAnsi(const std::array<double, 256>& largeurs) {
  // The widths are captured by copy, so the returned functions stay valid after the caller's array
  // is gone.
  return {[](char32_t c) { return octetWinAnsi(c) != 0; },
          [largeurs](char32_t c) { return largeurs[octetWinAnsi(c)]; }};
}

std::string nettoyerTextePdf(std::string_view t, const GlyphesPolice& g) {
  std::string sortie;
  sortie.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const char32_t c = prochainCaractere(t, i);
    if (c == '\r' && i < t.size() && t[i] == '\n') continue;  // CR LF: the LF makes the break
    // Tests run from the best result to the worst: the character itself if the font draws it, then
    // its plain form, then "?". Control characters never reach the output, so a tab or a CR
    // without LF becomes "?".
    if (c == '\n') sortie += '\n';
    else if (c == 0xA0 || c == 0x202F) sortie += ' ';
    else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && g.dessine(c)) ajouterUtf8(sortie, c);
    else if (const auto simple = formeSimple(c); !simple.empty() && toutDessine(simple, g)) sortie += simple;
    else sortie += '?';
  }
  return sortie;
}

std::string enWinAnsi(std::string_view t) {
  std::string sortie;
  sortie.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const char32_t c = prochainCaractere(t, i);
    const unsigned char o = octetWinAnsi(c);
    // The line break is tested first because it has no WinAnsi byte here and would otherwise turn
    // into "?".
    sortie += c == '\n' ? '\n' : o ? static_cast<char>(o) : '?';
  }
  return sortie;
}

double largeurTexte(std::string_view t, const GlyphesPolice& g, double taille) {
  double somme = 0;
  for (std::size_t i = 0; i < t.size();) somme += g.largeur(prochainCaractere(t, i));
  // Widths are in thousandths of the size: 500 and 250 at size 8 give 750 * 8 / 1000 = 6 points.
  return somme * taille / 1000;
}

// Fills each line greedily, one paragraph at a time. Runs of spaces shrink to one, and those at
// the start or end of a line vanish, because only words are copied and the single space is put
// back between them.
std::vector<std::string> couperTexte(std::string_view t, const GlyphesPolice& g, double taille, double largeurMax) {
  std::vector<std::string> lignes;
  const double echelle = taille / 1000, espace = g.largeur(' ') * echelle;
  std::size_t debut = 0;
  while (true) {
    // find gives npos when no break is left; min turns that into the end of the text, which also
    // ends the outer loop.
    const std::size_t fin = std::min(t.find('\n', debut), t.size());
    const std::string_view paragraphe = t.substr(debut, fin - debut);
    std::string courant;
    double largeurCourant = 0;
    for (std::size_t i = 0; i < paragraphe.size();) {
      if (paragraphe[i] == ' ') {
        ++i;
        continue;
      }
      // The word and its characters' widths.
      std::vector<std::pair<std::string_view, double>> caracteres;
      double largeurMot = 0;
      std::size_t j = i;
      while (j < paragraphe.size() && paragraphe[j] != ' ') {
        const std::size_t avant = j;
        const double l = g.largeur(prochainCaractere(paragraphe, j)) * echelle;
        caracteres.emplace_back(paragraphe.substr(avant, j - avant), l);
        largeurMot += l;
      }
      const std::string_view mot = paragraphe.substr(i, j - i);
      i = j;
      // With a limit of 120, a line of 70, a space of 2 and a word of 50 make 122, so the word
      // starts a new line.
      const double avecMot = courant.empty() ? largeurMot : largeurCourant + espace + largeurMot;
      if (avecMot <= largeurMax) {
        if (!courant.empty()) courant += ' ';
        courant += mot;
        largeurCourant = avecMot;
        continue;
      }
      if (!courant.empty()) lignes.push_back(std::move(courant));
      courant.clear();
      largeurCourant = 0;
      // A word that fits on a line of its own also passes here and is copied whole; only a wider
      // one is cut.
      for (const auto& [c, l] : caracteres) {
        // A character wider than the limit is still placed on an empty line; without the second
        // test an empty line would be added before it.
        if (largeurCourant + l > largeurMax && !courant.empty()) {
          lignes.push_back(std::move(courant));
          courant.clear();
          largeurCourant = 0;
        }
        courant += c;
        largeurCourant += l;
      }
    }
    // Pushed even when empty, so a blank paragraph keeps its line and an empty text gives one:
    // "a\n" gives "a" and "".
    lignes.push_back(std::move(courant));
    if (fin >= t.size()) break;
    debut = fin + 1;
  }
  return lignes;
}

}  // namespace kemora
