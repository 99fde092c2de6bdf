#include "core/registre/formulaire.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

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
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  if (t.empty()) return 0.0;
  // Digits, one point, an exponent: what a number input produces; no comma, no hex, no "Infinity".
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  const std::string copie(t);
  char* fin = nullptr;
  const double d = std::strtod(copie.c_str(), &fin);
  if (fin != copie.c_str() + copie.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<double> decimalSaisi(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  std::string texte(t);
  if (auto virgule = texte.find(','); virgule != std::string::npos) texte[virgule] = '.';
  std::size_t i = (!texte.empty() && (texte[0] == '-' || texte[0] == '+')) ? 1 : 0;
  std::size_t chiffres = 0, points = 0;
  for (std::size_t j = i; j < texte.size(); ++j) {
    if (std::isdigit(static_cast<unsigned char>(texte[j])))
      ++chiffres;
    else if (texte[j] == '.' && ++points == 1)
      continue;
    else
      return std::nullopt;
  }
  if (chiffres == 0) return std::nullopt;
  // from_chars: correctly rounded and blind to the process locale (a French locale reads "1.5" as 1).
  double d = 0;
  const char* debut = texte.data() + (texte[0] == '+' ? 1 : 0);
  const auto [fin, erreur] = std::from_chars(debut, texte.data() + texte.size(), d);
  if (erreur != std::errc() || fin != texte.data() + texte.size()) return std::nullopt;
  return std::isfinite(d) ? std::optional(d) : std::nullopt;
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
  if (formulaire.contains(nom)) return json::value(texteDuChamp(formulaire, nom));
  if (const json::value* v = modele.if_contains(nom)) return *v;
  return json::value(json::string());
}

}  // namespace kemora
