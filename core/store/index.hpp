#pragma once
// Joining tables in a view: records by id in one pass, then constant-time look-ups.
#include <boost/json.hpp>

#include <string_view>
#include <unordered_map>

namespace kemora {

using IndexParId = std::unordered_map<std::string_view, const boost::json::object*>;

// The objects of a table that have a text id; the first one wins when an id repeats.
IndexParId indexParId(const boost::json::array& table);
// The object of the table with that text id (the first one), nullptr when none; one look-up
// needs no index.
const boost::json::object* ficheParId(const boost::json::array& table, std::string_view id);
// The record's id, empty when the element is not an object with a text id.
std::string_view idDe(const boost::json::value& element);

}  // namespace kemora
