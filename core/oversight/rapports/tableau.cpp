#include "core/oversight/rapports/tableau.hpp"

#include "core/store/json_texte.hpp"

namespace kemora {

Cellule Cellule::lue(const boost::json::value* v) {
  if (!v || v->is_null()) return {};
  if (v->is_string()) return de(std::string(v->get_string()));
  if (v->is_int64()) return de(static_cast<double>(v->get_int64()));
  if (v->is_uint64()) return de(static_cast<double>(v->get_uint64()));
  if (v->is_double()) return de(v->get_double());
  if (v->is_bool()) return de(std::string(v->get_bool() ? "true" : "false"));
  return de(texteJson(*v));
}

std::string texteCellule(const Cellule& c) {
  switch (c.sorte) {
    case Cellule::Sorte::Texte: return c.texte;
    case Cellule::Sorte::Nombre: return texteNombre(c.nombre);
    case Cellule::Sorte::Vide: break;
  }
  return {};
}

}  // namespace kemora
