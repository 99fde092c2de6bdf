#pragma once
// A table text in the application's own form — a compact JSON array of objects exactly as
// texteJson writes it — cut into its record texts, so the file can keep one row per record.
#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kemora {

namespace json = boost::json;

struct FicheTexte {
  std::string_view texte;         // inside the cut text
  std::optional<std::string> id;  // the record's text id, when it has one
};

// The records of a text in the application's form, in order; nothing for any other text
// (not an array, an element that is not an object, spaces, other number or escape forms).
std::optional<std::vector<FicheTexte>> decouperEnFiches(std::string_view texte);

// The text id of a record, when it has one.
std::optional<std::string> idDeFiche(const json::value& fiche);

// Two values that write the same text (same kinds, same members in the same order).
bool memeTexte(const json::value& a, const json::value& b);

// Gap between the positions of neighbouring records: room for records put in between.
inline constexpr std::int64_t ecartPositions = std::int64_t{1} << 20;

}  // namespace kemora
