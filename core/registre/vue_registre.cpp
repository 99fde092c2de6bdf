/*
 * Builds the short texts and JSON fragments that a register's page is assembled from. Record
 * fields are read through texteLu, so texts, numbers and missing values reach the search text, the
 * blank test and the dash fallback in the same form. No state is kept between calls.
 */
#include "core/registre/vue_registre.hpp"

#include "core/registre/formulaire.hpp"
#include "core/store/champs.hpp"
#include "core/store/nombres.hpp"

namespace kemora {

json::object carteStat(std::string_view libelle, std::string valeur, std::string_view legende) {
  return json::object{{"libelle", libelle}, {"valeur", std::move(valeur)}, {"legende", legende}};
}

std::string joindreNonVides(std::initializer_list<std::string_view> textes, std::string_view separateur) {
  std::string r;
  for (auto t : textes) {
    if (t.empty()) continue;
    // The separator is added only between kept texts, so "A", "", "B" gives "A, B" with the
    // default one.
    if (!r.empty()) r += separateur;
    r += t;
  }
  return r.empty() ? "—" : r;
}

std::string texteRecherche(const json::object& fiche, std::initializer_list<std::string_view> champs,
                           std::initializer_list<std::string_view> autres) {
  std::string r;
  auto ajouter = [&r](std::string_view t) {
    if (t.empty()) return;
    if (!r.empty()) r += ' ';
    r += t;
  };
  for (auto c : champs) ajouter(texteLu(fiche, c));
  for (auto t : autres) ajouter(t);
  return r;
}

json::array choix(std::span<const std::string_view> valeurs) {
  json::array liste;
  for (auto v : valeurs) liste.emplace_back(v);
  return liste;
}

std::string afficherCompte(std::size_t n) { return afficherNombre(static_cast<double>(n), 0); }

// Returns a view into the argument, which must outlive it.
std::string_view sansEspaces(std::string_view t) {
  auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!t.empty() && blanc(t.front())) t.remove_prefix(1);
  while (!t.empty() && blanc(t.back())) t.remove_suffix(1);
  return t;
}

std::string texteLu(const json::object& fiche, std::string_view champ) { return texteDuChamp(fiche, champ); }

// The text texteLu returns lives until the end of this expression, long enough for the trimmed
// view.
bool champVide(const json::object& fiche, std::string_view champ) { return sansEspaces(texteLu(fiche, champ)).empty(); }

std::string texteOuTiret(const json::object& fiche, std::string_view champ) {
  std::string t = texteLu(fiche, champ);
  // Spaces alone are returned as stored, although champVide counts them as blank.
  return t.empty() ? "—" : t;
}

}  // namespace kemora
