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
    default: return '?';
  }
}

}  // namespace

std::string nettoyerTextePdf(std::string_view t) {
  std::string sortie;
  sortie.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const auto o = static_cast<unsigned char>(t[i]);
    const int suite = o < 0x80 ? 0 : (o >> 5) == 0x6 ? 1 : (o >> 4) == 0xE ? 2 : (o >> 3) == 0x1E ? 3 : -1;
    bool valide = suite >= 0 && i + static_cast<std::size_t>(suite) < t.size();
    char32_t c = suite == 0 ? o : suite == 1 ? (o & 0x1F) : suite == 2 ? (o & 0x0F) : (o & 0x07);
    for (int k = 1; valide && k <= suite; ++k) {
      const auto b = static_cast<unsigned char>(t[i + k]);
      valide = (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    if (!valide) {  // a stray byte: one unknown character
      sortie += '?';
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(suite) + 1;
    if (c == '\r' && i < t.size() && t[i] == '\n') continue;  // CR LF: the LF makes the break
    if (c == '\n') sortie += '\n';
    else if (c == 0xA0 || c == 0x202F) sortie += ' ';
    else if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF)) sortie += static_cast<char>(c);
    else sortie += winAnsi(c);
  }
  return sortie;
}

double largeurTexte(std::string_view t, const LargeursPolice& l, double taille) {
  double somme = 0;
  for (char c : t) somme += l[static_cast<unsigned char>(c)];
  return somme * taille / 1000;
}

std::vector<std::string> couperTexte(std::string_view t, const LargeursPolice& l, double taille, double largeurMax) {
  std::vector<std::string> lignes;
  const double echelle = taille / 1000, espace = l[' '] * echelle;
  auto largeur = [&](char c) { return l[static_cast<unsigned char>(c)] * echelle; };
  std::size_t debut = 0;
  while (true) {
    const std::size_t fin = std::min(t.find('\n', debut), t.size());
    const std::string_view paragraphe = t.substr(debut, fin - debut);
    std::string courant;
    double largeurCourant = 0;
    for (std::size_t i = 0; i < paragraphe.size();) {
      if (paragraphe[i] == ' ') {
        ++i;
        continue;
      }
      std::size_t j = i;
      double largeurMot = 0;
      while (j < paragraphe.size() && paragraphe[j] != ' ') largeurMot += largeur(paragraphe[j++]);
      const std::string_view mot = paragraphe.substr(i, j - i);
      i = j;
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
      for (char c : mot) {
        if (largeurCourant + largeur(c) > largeurMax && !courant.empty()) {
          lignes.push_back(std::move(courant));
          courant.clear();
          largeurCourant = 0;
        }
        courant += c;
        largeurCourant += largeur(c);
      }
    }
    lignes.push_back(std::move(courant));
    if (fin >= t.size()) break;
    debut = fin + 1;
  }
  return lignes;
}

}  // namespace kemora
