/*
 * Lowers, folds and orders UTF-8 text at two levels of cost. Plain ASCII and the accented capitals
 * of French are handled byte by byte; the rest goes through ICU, by way of UTF-16 for lowering and
 * folding. The ICU objects are created at first use, shared by the whole process, and throw if ICU
 * cannot supply them.
 */
#include "core/store/textes.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cctype>
#include <memory>
#include <stdexcept>

namespace kemora {

std::string minusculesFr(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    // Zero at the end of the text, so a lead byte cut off from its second byte matches no pair
    // below and is kept as it is.
    const auto suivant = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
    if (c >= 'A' && c <= 'Z') {
      r += static_cast<char>(c + 32);
    } else if (c == 0xC3 && suivant >= 0x80 && suivant <= 0x9E && suivant != 0x97) {
      // Capital and small letter lie 0x20 apart in the second byte: É is C3 89, and 89 + 20 gives
      // A9, so é is C3 A9. 0x97 is ×, which has no small form.
      r += static_cast<char>(0xC3);
      r += static_cast<char>(suivant + 0x20);
      ++i;
    } else if (c == 0xC5 && suivant == 0x92) {  // Œ
      r += "\xC5\x93";
      ++i;
    } else if (c == 0xC5 && suivant == 0xB8) {  // Ÿ
      // The small ÿ lies in another block, so the lead byte changes too.
      r += "\xC3\xBF";
      ++i;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

// Accents count: "etang" is not found in "Étang".
bool contientFr(std::string_view texte, std::string_view requete) {
  if (requete.empty()) return true;
  return minusculesFr(texte).find(minusculesFr(requete)) != std::string::npos;
}


namespace {

icu::UnicodeString enUnicode(std::string_view t) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(t.data(), static_cast<int32_t>(t.size())));
}

std::string enUtf8(const icu::UnicodeString& u) {
  std::string r;
  u.toUTF8String(r);
  return r;
}

const icu::Normalizer2& decomposition() {
  // Initialised once even with several threads; if the lambda throws, the next call tries again.
  // ICU owns this instance, so it is never deleted.
  static const icu::Normalizer2* nfd = [] {
    UErrorCode e = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(e);
    if (U_FAILURE(e) || !n) throw std::runtime_error("ICU : décomposition canonique indisponible");
    return n;
  }();
  return *nfd;
}

const icu::Collator& collateurFr() {
  static const std::unique_ptr<icu::Collator> c = [] {
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> col(icu::Collator::createInstance(icu::Locale::getFrench(), e));
    if (U_FAILURE(e) || !col) throw std::runtime_error("ICU : ordre alphabétique français indisponible");
    return col;
  }();
  return *c;
}

bool ascii(std::string_view t) {
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string minusculesUnicode(std::string_view t) {
  // Most names are plain ASCII: lowered without the round trip through UTF-16.
  if (ascii(t)) return minusculesFr(t);
  icu::UnicodeString u = enUnicode(t);
  u.toLower(icu::Locale::getFrench());
  return enUtf8(u);
}

// The ASCII branch and the ICU branch must give the same key, since memeLieu may compare one with
// the other: "kollo" takes the first, " Kolló " the second, where ó splits into o and a mark that
// is dropped. Change both together.
std::string replierLieu(std::string_view t) {
  if (ascii(t)) {
    std::string r;
    r.reserve(t.size());
    bool blanc = false;
    for (char c : t) {
      if (c == '\'' || std::isspace(static_cast<unsigned char>(c))) {
        blanc = true;
        continue;
      }
      if (blanc && !r.empty()) r += ' ';
      blanc = false;
      r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return r;
  }
  UErrorCode e = U_ZERO_ERROR;
  const icu::UnicodeString d = decomposition().normalize(enUnicode(t), e);
  if (U_FAILURE(e)) return minusculesFr(t);
  icu::UnicodeString r;
  bool blanc = false;
  for (int32_t i = 0; i < d.length();) {
    const UChar32 c = d.char32At(i);
    // A character outside the basic plane takes two UTF-16 units.
    i += U16_LENGTH(c);
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    if (c == U'\u2019' || c == U'\'' || u_isUWhiteSpace(c)) {
      blanc = true;
      continue;
    }
    // One space between words, none at either end: the text comes out trimmed and collapsed.
    if (blanc && !r.isEmpty()) r.append(UChar(' '));
    blanc = false;
    r.append(c);
  }
  r.foldCase(U_FOLD_CASE_DEFAULT);
  return enUtf8(r);
}

bool memeLieu(std::string_view a, std::string_view b) { return replierLieu(a) == replierLieu(b); }

int comparerFr(std::string_view a, std::string_view b) {
  UErrorCode e = U_ZERO_ERROR;
  const UCollationResult r =
      collateurFr().compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), e);
  // Byte order then stands in, so a sort still gets an answer.
  if (U_FAILURE(e)) return a.compare(b);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}  // namespace kemora
