#pragma once
// Exact decimal numbers for money: the digits a user typed, never a binary fraction, so that
// 0,47 kg at 2 150 FCFA is exactly 1 010,5 FCFA and rounds to 1 011.
//   const Decimal ht = produit(*decimalDeTexte("0,47"), *decimalDeTexte("2 150"));   // 1010.5
//   entierDemiHaut(ht) == 1011;  entierDemiHaut(centieme(produit(ht1011, taux19))) == 192
//   decimalDeNombre(0.35) reads the shortest text of the number, "0.35"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemora {

// chiffres × 10^exposant, with its sign; chiffres has no leading zero ("0" for zero).
struct Decimal {
  std::string chiffres = "0";
  int exposant = 0;
  bool negatif = false;
};

// A number as a French user types it: optional sign (- or U+2212), digits that may be grouped
// by three with any white space (1 250, 1 250 with U+00A0, U+202F, U+2009…), one comma or point,
// white space around. Nothing for an empty text, an exponent, hexadecimal or anything else.
std::optional<Decimal> decimalDeTexte(std::string_view texte);
// The shortest decimal text of a finite number (0.35 → 0.35, 1e21 → 1e21); nothing otherwise.
std::optional<Decimal> decimalDeNombre(double valeur);
Decimal produit(const Decimal& a, const Decimal& b);
// The value divided by 100 (a rate in %).
Decimal centieme(Decimal d);
// Nearest whole number, halves towards +infinity (1010.5 → 1011, -2.5 → -2); nothing when the
// result is beyond the largest whole number a JavaScript number holds exactly (2^53 − 1).
std::optional<std::int64_t> entierDemiHaut(const Decimal& d);
// The nearest double (correctly rounded).
double enDouble(const Decimal& d);

// Byte length of the Unicode white space that begins the text (ASCII blanks, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF, as JavaScript's \s); 0 if none.
std::size_t longueurEspace(std::string_view texte);

}  // namespace kemora
