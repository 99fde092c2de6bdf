/*
 * Turns the loosely typed values of a form into texts and finite numbers. A value that cannot be
 * read gives an empty text or nothing rather than an exception, and the caller decides whether to
 * refuse it. nombreDuChamp tries decimalSaisi first and falls back to exponent notation, while
 * decimalDuChamp stops at the plain decimal.
 */
#include "core/registre/formulaire.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/store/decimal.hpp"
#include "core/store/json_texte.hpp"

namespace kemora {

std::string texteDuChamp(const json::object& formulaire, std::string_view nom) {
  const json::value* v = formulaire.if_contains(nom);
  if (!v) return {};
  if (v->is_string()) return std::string(v->get_string());
  if (v->is_number()) return texteNombre(v->to_number<double>());
  return {};
}

std::optional<double> nombreDuChamp(const json::object& formulaire, std::string_view nom) {
  const json::value* v = formulaire.if_contains(nom);
  if (!v) return std::nullopt;
  if (v->is_number()) {
    const double d = v->to_number<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
  }
  if (!v->is_string()) return std::nullopt;
  std::string_view t = v->get_string();
  while (const std::size_t n = longueurEspace(t)) t.remove_prefix(n);
  // Blank text counts as 0, but an absent field or a null gives nothing, so the two stay distinct.
  if (t.empty()) return 0.0;
  // A number as the user wrote it ("1 250,5", any white space between groups), else as a number input writes it.
  if (const std::optional<double> d = decimalSaisi(t)) return d;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  // Digits, one point, an exponent: what a number input produces; no comma, no hex, no "Infinity".
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  // strtod needs a terminated text, which a view does not promise. Comparing fin with the end
  // refuses a partial read: "1-2" stops after the 1. "1e3" gives 1000, and "1e999" overflows to
  // infinity and is refused.
  const std::string copie(t);
  char* fin = nullptr;
  const double d = std::strtod(copie.c_str(), &fin);
  if (fin != copie.c_str() + copie.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<double> decimalSaisi(std::string_view t) {
  const std::optional<Decimal> d = decimalDeTexte(t);
  if (!d) return std::nullopt;
  const double v = enDouble(*d);
  return std::isfinite(v) ? std::optional(v) : std::nullopt;
}

std::optional<double> decimalDuChamp(const json::object& formulaire, std::string_view nom) {
  const json::value* v = formulaire.if_contains(nom);
  if (!v) return std::nullopt;
  if (v->is_number()) {
    const double d = v->to_number<double>();
    return std::isfinite(d) ? std::optional(d) : std::nullopt;
  }
  return v->is_string() ? decimalSaisi(v->get_string()) : std::nullopt;
}

json::value valeurOuModele(const json::object& formulaire, const json::object& modele, std::string_view nom) {
  // A field sent as null or a boolean still counts as given: it yields an empty text, not the
  // model's value.
  if (formulaire.contains(nom)) return json::value(texteDuChamp(formulaire, nom));
  if (const json::value* v = modele.if_contains(nom)) return *v;
  return json::value(json::string());
}

}  // namespace kemora
