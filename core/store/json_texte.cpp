/*
 * Turns boost::json values into text and text back into values, and counts the elements of a
 * top-level array without building it. Writing starts at ecrireTexteJson, which recurses through
 * arrays and objects and appends to one string; numbers and strings go through ecrireNombre and
 * ecrireContenuChaineJson. Reading drives Boost's basic_parser with a handler: Constructeur stacks
 * values, while Compteur keeps just a depth and a count. A text is accepted when the parser
 * reports no error and has consumed every byte. CompteurElements keeps its parser alive between
 * calls, so pieces must arrive in order and fin() comes last.
 */
#include "core/store/json_texte.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kemora {

namespace {

// Above 2^53 a browser holds only the nearest double: print what it would print.
constexpr std::int64_t entierExactMax = 9007199254740992LL;

// to_chars finds the shortest digits that read back as the same double; the code below only lays
// them out, from the digit count k and the point position n. For 12.5 the buffer holds 1.25e+01,
// so chiffres is 125, k is 3 and n is 2.
void ecrireNombre(std::string& sortie, double nombre) {
  // JSON has no literal for NaN or an infinity, so null keeps the text readable.
  if (!std::isfinite(nombre)) {
    sortie += "null";
    return;
  }
  // Negative zero also compares equal to 0 and ends here, before a sign can be written.
  if (nombre == 0) {
    sortie += '0';
    return;
  }
  if (nombre < 0) {
    sortie += '-';
    nombre = -nombre;
  }
  char tampon[64];
  // The longest shortest-form double takes 17 digits, a point and a three-digit exponent with its
  // sign, well under 64 characters, so ec can be ignored.
  auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, nombre, std::chars_format::scientific);
  (void)ec;
  // tampon holds d[.ddd]e±XX: collect the significant digits and the exponent.
  std::string chiffres;
  const char* p = tampon;
  for (; p < fin && *p != 'e'; ++p)
    if (*p != '.') chiffres += *p;
  // to_chars writes no terminating zero: the exponent is read within what it wrote, never past.
  int exposant = 0;
  // from_chars accepts a minus but not a plus: without stepping over the '+', nothing would be
  // parsed and the exponent would stay 0.
  std::from_chars(p + 1 + (p + 1 < fin && p[1] == '+'), fin, exposant);
  const int k = static_cast<int>(chiffres.size());
  const int n = exposant + 1;  // value = 0.chiffres × 10^n
  // Whole numbers up to 21 digits: 1e+20 has k = 1 and n = 21, so twenty zeros follow the 1. With
  // 1e+21, n is 22 and the exponent form is used.
  if (k <= n && n <= 21) {
    sortie += chiffres;
    sortie.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // Here n is less than k, so at least one digit is left to follow the point.
    sortie.append(chiffres, 0, static_cast<std::size_t>(n));
    sortie += '.';
    sortie.append(chiffres, static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    // 0.000001 has n = -5, so five zeros come before its digit; 1e-7 has n = -6 and goes to the
    // exponent form.
    sortie += "0.";
    sortie.append(static_cast<std::size_t>(-n), '0');
    sortie += chiffres;
  } else {
    // 1.5e-7 arrives with digits 15 and n = -6: the point goes after the first digit and the
    // exponent written is n - 1 = -7.
    sortie += chiffres[0];
    if (k > 1) {
      sortie += '.';
      sortie.append(chiffres, 1);
    }
    sortie += 'e';
    sortie += (n - 1 >= 0) ? '+' : '-';
    sortie += std::to_string(std::abs(n - 1));
  }
}

// Builds values like Boost's own parser, but reads every double again from its text.
struct Constructeur {
  // basic_parser requires these four limits from its handler and stops with an error when a text
  // exceeds one.
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();

  // Finished values wait here until their container closes; push_array(n) then replaces the last n
  // values with one array, and push_object(n) does the same with n key and value pairs.
  json::value_stack pile;
  std::string nombre;  // the parts of a number split across buffers

  using ec_t = boost::system::error_code;
  using sv = json::string_view;
  bool on_document_begin(ec_t&) { return true; }
  bool on_document_end(ec_t&) { return true; }
  bool on_object_begin(ec_t&) { return true; }
  bool on_object_end(std::size_t n, ec_t&) { pile.push_object(n); return true; }
  bool on_array_begin(ec_t&) { return true; }
  bool on_array_end(std::size_t n, ec_t&) { pile.push_array(n); return true; }
  // Pieces of a key or string gather on the stack, and the closing push_key or push_string joins
  // them to the last piece it receives.
  bool on_key_part(sv s, std::size_t, ec_t&) { pile.push_chars(s); return true; }
  bool on_key(sv s, std::size_t, ec_t&) { pile.push_key(s); return true; }
  bool on_string_part(sv s, std::size_t, ec_t&) { pile.push_chars(s); return true; }
  bool on_string(sv s, std::size_t, ec_t&) { pile.push_string(s); return true; }
  bool on_number_part(sv s, ec_t&) { nombre.append(s.data(), s.size()); return true; }
  // Parts kept by on_number_part are dropped for integers too, or they would stand in front of the
  // next double's text.
  bool on_int64(std::int64_t i, sv, ec_t&) { nombre.clear(); pile.push_int64(i); return true; }
  bool on_uint64(std::uint64_t u, sv, ec_t&) { nombre.clear(); pile.push_uint64(u); return true; }
  // s is only the last part of the number, so it is appended first and the conversion then reads
  // the complete text.
  bool on_double(double d, sv s, ec_t&) {
    nombre.append(s.data(), s.size());
    double exact = d;
    auto r = std::from_chars(nombre.data(), nombre.data() + nombre.size(), exact);
    if (r.ec != std::errc()) exact = d;  // out of range: keep Boost's infinity
    nombre.clear();
    pile.push_double(exact);
    return true;
  }
  bool on_bool(bool b, ec_t&) { pile.push_bool(b); return true; }
  bool on_null(ec_t&) { pile.push_null(); return true; }
  bool on_comment_part(sv, ec_t&) { return true; }
  bool on_comment(sv, ec_t&) { return true; }
};

}  // namespace

namespace {
// On failure the result is a null value, which the valid text null gives as well: callers must
// look at ec to tell them apart.
json::value analyser(std::string_view texte, boost::system::error_code& ec, json::storage_ptr memoire,
                     const json::parse_options& options) {
  json::basic_parser<Constructeur> analyseur(options);
  // The stack needs its memory resource before the first push, since the values are built in it.
  analyseur.handler().pile.reset(std::move(memoire));
  // false says that no data follows: a number touching the end is complete, and a cut text is an
  // error.
  const std::size_t lu = analyseur.write_some(false, texte.data(), texte.size(), ec);
  // The parser stops after one complete value without an error, so in "1 2" the leftover 2 has to
  // be reported here.
  if (!ec && lu < texte.size()) ec = json::error::extra_data;
  if (ec) return nullptr;
  return analyseur.handler().pile.release();
}
}  // namespace

json::value analyserJson(std::string_view texte, boost::system::error_code& ec, json::storage_ptr memoire) {
  return analyser(texte, ec, std::move(memoire), json::parse_options{});
}

// Only the UTF-8 check is lifted; malformed JSON still sets ec.
json::value analyserJsonOctets(std::string_view texte, boost::system::error_code& ec) {
  json::parse_options options;
  options.allow_invalid_utf8 = true;
  return analyser(texte, ec, {}, options);
}

namespace {
// Follows only the depth: the outer array's end gives its number of elements.
struct Compteur {
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();
  using ec_t = boost::system::error_code;
  using sv = json::string_view;
  int profondeur = 0;
  bool racineTableau = false, premier = true;
  std::int64_t elements = 0;
  // Runs whenever a value begins, but only the first call, made for the root, sets racineTableau.
  // Keys do not call it, since an object has already done so.
  void debut(bool tableau) {
    if (premier) racineTableau = tableau;
    premier = false;
  }
  bool on_document_begin(ec_t&) { return true; }
  bool on_document_end(ec_t&) { return true; }
  bool on_object_begin(ec_t&) { debut(false); ++profondeur; return true; }
  bool on_object_end(std::size_t, ec_t&) { --profondeur; return true; }
  bool on_array_begin(ec_t&) { debut(true); ++profondeur; return true; }
  bool on_array_end(std::size_t n, ec_t&) {
    // In [[1,2],3] the inner end leaves the depth at 1 and is ignored; the outer end brings it to
    // 0 with n = 2.
    if (--profondeur == 0) elements = static_cast<std::int64_t>(n);
    return true;
  }
  bool on_key_part(sv, std::size_t, ec_t&) { return true; }
  bool on_key(sv, std::size_t, ec_t&) { return true; }
  bool on_string_part(sv, std::size_t, ec_t&) { debut(false); return true; }
  bool on_string(sv, std::size_t, ec_t&) { debut(false); return true; }
  bool on_number_part(sv, ec_t&) { debut(false); return true; }
  bool on_int64(std::int64_t, sv, ec_t&) { debut(false); return true; }
  bool on_uint64(std::uint64_t, sv, ec_t&) { debut(false); return true; }
  bool on_double(double, sv, ec_t&) { debut(false); return true; }
  bool on_bool(bool, ec_t&) { debut(false); return true; }
  bool on_null(ec_t&) { debut(false); return true; }
  bool on_comment_part(sv, ec_t&) { return true; }
  bool on_comment(sv, ec_t&) { return true; }
};
}  // namespace

std::int64_t elementsDuTableau(std::string_view texte) {
  if (texte.empty()) return 0;
  json::basic_parser<Compteur> analyseur(json::parse_options{});
  boost::system::error_code ec;
  const std::size_t lu = analyseur.write_some(false, texte.data(), texte.size(), ec);
  // The count is used only once the whole text has parsed: a valid array followed by other text
  // gives 0.
  if (ec || lu < texte.size() || !analyseur.handler().racineTableau) return 0;
  return analyseur.handler().elements;
}

// Parser state kept between two calls of ajouter. Defined here, it keeps the handler and the
// parser out of the header.
struct CompteurElements::Etat {
  json::basic_parser<Compteur> analyseur{json::parse_options{}};
  bool vide = true, echec = false;
};

CompteurElements::CompteurElements() : etat_(std::make_unique<Etat>()) {}
// Defaulted here rather than in the header because unique_ptr can only delete Etat where the type
// is complete.
CompteurElements::~CompteurElements() = default;

void CompteurElements::ajouter(std::string_view morceau) {
  // A failure is final: later pieces are ignored and fin() returns 0.
  if (etat_->echec || morceau.empty()) return;
  etat_->vide = false;
  boost::system::error_code ec;
  // true announces more data, so a token cut between pieces stays open: "[1" then "2]" is one
  // element, 12. Bytes left unread mean text after the end of the root value.
  const std::size_t lu = etat_->analyseur.write_some(true, morceau.data(), morceau.size(), ec);
  if (ec || lu < morceau.size()) etat_->echec = true;
}

std::int64_t CompteurElements::fin() {
  if (etat_->echec || etat_->vide) return 0;
  boost::system::error_code ec;
  // Ends the text without adding bytes; an array still open becomes an error here.
  etat_->analyseur.write_some(false, nullptr, 0, ec);
  if (ec || !etat_->analyseur.handler().racineTableau) return 0;
  return etat_->analyseur.handler().elements;
}

std::string texteNombre(double nombre) {
  std::string s;
  ecrireNombre(s, nombre);
  return s;
}

void ecrireContenuChaineJson(std::string& sortie, std::string_view texte) {
  static constexpr char hex[] = "0123456789abcdef";
  // Runs of characters written as themselves are copied whole: backups escape whole tables.
  std::size_t debut = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    // Unsigned, so UTF-8 bytes from 0x80 up compare above 0x20 and are copied; as negative chars
    // they would pass for control characters.
    const auto c = static_cast<unsigned char>(texte[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // debut marks the start of the run not yet copied. In a"b the quote at index 1 copies a,
    // writes its escape and moves debut to 2; the append after the loop adds b.
    sortie.append(texte.data() + debut, i - debut);
    debut = i + 1;
    switch (c) {
      case '"': sortie += "\\\""; break;
      case '\\': sortie += "\\\\"; break;
      case '\b': sortie += "\\b"; break;
      case '\f': sortie += "\\f"; break;
      case '\n': sortie += "\\n"; break;
      case '\r': sortie += "\\r"; break;
      case '\t': sortie += "\\t"; break;
      default:
        sortie += "\\u00";
        sortie += hex[c >> 4];
        sortie += hex[c & 0xF];
    }
  }
  sortie.append(texte.data() + debut, texte.size() - debut);
}

void ecrireChaineJson(std::string& sortie, std::string_view texte) {
  sortie += '"';
  ecrireContenuChaineJson(sortie, texte);
  sortie += '"';
}

void ecrireTexteJson(std::string& sortie, const json::value& valeur) {
  switch (valeur.kind()) {
    case json::kind::null: sortie += "null"; break;
    case json::kind::bool_: sortie += valeur.get_bool() ? "true" : "false"; break;
    case json::kind::int64: {
      const std::int64_t v = valeur.get_int64();
      // The conversion to double rounds as a browser would: 9007199254740993 is written
      // 9007199254740992.
      if (v > entierExactMax || v < -entierExactMax)
        ecrireNombre(sortie, static_cast<double>(v));
      else
        sortie += std::to_string(v);
      break;
    }
    case json::kind::uint64: {
      const std::uint64_t v = valeur.get_uint64();
      if (v > static_cast<std::uint64_t>(entierExactMax))
        ecrireNombre(sortie, static_cast<double>(v));
      else
        sortie += std::to_string(v);
      break;
    }
    case json::kind::double_: ecrireNombre(sortie, valeur.get_double()); break;
    case json::kind::string: ecrireChaineJson(sortie, valeur.get_string()); break;
    case json::kind::array: {
      sortie += '[';
      bool premier = true;
      for (const auto& e : valeur.get_array()) {
        if (!premier) sortie += ',';
        premier = false;
        ecrireTexteJson(sortie, e);
      }
      sortie += ']';
      break;
    }
    case json::kind::object: {
      sortie += '{';
      bool premier = true;
      for (const auto& m : valeur.get_object()) {
        if (!premier) sortie += ',';
        premier = false;
        ecrireChaineJson(sortie, m.key());
        sortie += ':';
        ecrireTexteJson(sortie, m.value());
      }
      sortie += '}';
      break;
    }
  }
}

std::string texteJson(const json::value& valeur) {
  std::string s;
  ecrireTexteJson(s, valeur);
  return s;
}

}  // namespace kemora
