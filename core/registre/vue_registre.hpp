#pragma once
// Pieces every register's page view is made of: stat cards, joined location texts, the text a
// row is searched in, the choices of a select, counts, fields read as the page shows them
// (texteLu, texteOuTiret) and the walk over every record of a checked table (pourChaqueFiche).
#include <boost/json.hpp>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kemora {

namespace json = boost::json;

// A stat card: small label, large figure, caption.
json::object carteStat(std::string_view libelle, std::string valeur, std::string_view legende);
// The non-empty texts joined by the separator; "—" when all are empty.
std::string joindreNonVides(std::initializer_list<std::string_view> textes, std::string_view separateur = ", ");
// The text a row is searched in: the non-empty fields joined by single spaces. The page
// lower-cases it and the query the French way and looks for the query inside.
std::string texteRecherche(const json::object& fiche, std::initializer_list<std::string_view> champs,
                           std::initializer_list<std::string_view> autres = {});
// Choices of a select whose stored value is also the label shown.
json::array choix(std::span<const std::string_view> valeurs);
// Count shown the French way ("1 234").
std::string afficherCompte(std::size_t n);
// Trimmed of spaces at both ends, as a form trims a typed text.
std::string_view sansEspaces(std::string_view texte);
// A field as a page shows it, whatever a restored table holds: a text as it is, a number as
// the interface prints it, anything else (null, absent, object) empty.
std::string texteLu(const json::object& fiche, std::string_view champ);
// The same, "—" when empty.
std::string texteOuTiret(const json::object& fiche, std::string_view champ);
// The field reads blank (spaces only, empty, or not a text nor a number).
bool champVide(const json::object& fiche, std::string_view champ);
// The objects of a table, in order, leaving aside what a restored table may hold besides.
template <class F>
void pourChaqueFiche(const json::array& table, F&& f) {
  for (const auto& v : table)
    if (const json::object* o = v.if_object()) f(*o);
}

}  // namespace kemora
