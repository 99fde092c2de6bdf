#pragma once
// The one reader of a command's text arguments: a text as it is, anything else
// (absent, a number, null) reads as empty and fails the check that follows.
#include <boost/json.hpp>

#include <string_view>

namespace kemora {

inline std::string_view texteArgument(const boost::json::object &args,
                                      std::string_view nom) {
  const boost::json::value *v = args.if_contains(nom);
  return v && v->is_string() ? std::string_view(v->get_string())
                             : std::string_view();
}

} // namespace kemora
