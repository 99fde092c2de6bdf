#pragma once
// Checks a file chosen for a restore, in a fixed order, refusing with the text of the first
// failed check: size, JSON, format, product, texts only, integrity digest.
#include <boost/json.hpp>

#include <cstdint>
#include <string_view>

namespace kemora {

namespace json = boost::json;

struct SauvegardeVerifiee {
  json::object sauvegarde;       // the parsed document, members in file order
  std::size_t tables = 0;        // members of `donnees`
  std::int64_t enregistrements = 0;
};

// Throws Refus with the text of the failed check.
SauvegardeVerifiee verifierSauvegarde(std::string_view contenu);

}  // namespace kemora
