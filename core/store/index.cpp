/*
 * Finds table records by id; the results point into the table, which must outlive them unchanged.
 */
#include "core/store/index.hpp"

#include "core/store/champs.hpp"

namespace kemora {

IndexParId indexParId(const boost::json::array& table) {
  IndexParId index;
  index.reserve(table.size());
  // emplace keeps the entry already there, so the first record with an id wins.
  for (const auto& e : table)
    if (std::string_view id = idDe(e); !id.empty()) index.emplace(id, &e.get_object());
  return index;
}

std::string_view idDe(const boost::json::value& element) {
  return element.is_object() ? texteChamp(element.get_object(), "id") : std::string_view();
}

const boost::json::object* ficheParId(const boost::json::array& table, std::string_view id) {
  // An element without an id reads as empty and would otherwise match an empty search.
  if (id.empty()) return nullptr;
  for (const auto& v : table)
    if (idDe(v) == id) return &v.get_object();
  return nullptr;
}

}  // namespace kemora
