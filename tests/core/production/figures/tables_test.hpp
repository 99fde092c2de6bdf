#pragma once
// Production tables written as JSON texts in the tests, parsed once into a context.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/production/figures/contexte.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::test {

inline Lignes table(std::string_view texte) {
  boost::system::error_code ec;
  boost::json::value v = analyserJson(texte.empty() ? "[]" : texte, ec);
  EXPECT_FALSE(ec) << texte;
  if (ec || !v.is_array()) return std::make_shared<const boost::json::array>();
  return std::make_shared<const boost::json::array>(std::move(v.get_array()));
}

inline boost::json::object objet(std::string_view texte) {
  boost::system::error_code ec;
  boost::json::value v = analyserJson(texte, ec);
  EXPECT_FALSE(ec) << texte;
  return v.is_object() ? v.get_object() : boost::json::object{};
}

}  // namespace kemora::test
