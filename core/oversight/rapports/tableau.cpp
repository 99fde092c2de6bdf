/*
 * Turns stored JSON values into typed cells, and cells into text for the PDF or the CSV. Both
 * outputs share one path for texts and empty cells; they part only on numbers, where the CSV
 * removes the grouping.
 */
#include "core/oversight/rapports/tableau.hpp"

#include "core/store/json_texte.hpp"
#include "core/store/nombres.hpp"

namespace kemora {

Cellule Cellule::lue(const boost::json::value* v) {
  if (!v || v->is_null()) return {};
  if (v->is_string()) return de(std::string(v->get_string()));
  // A double holds integers exactly up to 2^53; a larger one may be rounded here.
  if (v->is_int64()) return de(static_cast<double>(v->get_int64()));
  if (v->is_uint64()) return de(static_cast<double>(v->get_uint64()));
  if (v->is_double()) return de(v->get_double());
  if (v->is_bool()) return de(std::string(v->get_bool() ? "true" : "false"));
  // What remains is an array or an object, kept as its JSON text.
  return de(texteJson(*v));
}

std::string texteCellule(const Cellule& c) {
  switch (c.sorte) {
    case Cellule::Sorte::Texte: return c.texte;
    case Cellule::Sorte::Nombre: return afficherNombre(c.nombre, c.decimales);
    case Cellule::Sorte::Vide: break;
  }
  return {};
}

std::string texteCelluleCsv(const Cellule& c) {
  if (c.sorte != Cellule::Sorte::Nombre) return texteCellule(c);
  // U+202F takes three bytes in UTF-8, hence the erase of 3.
  std::string t = afficherNombre(c.nombre, c.decimales);
  // The groups' narrow no-break spaces out: a spreadsheet would read the number as text.
  for (std::size_t i; (i = t.find("\u202F")) != std::string::npos;) t.erase(i, 3);
  return t;
}

}  // namespace kemora
