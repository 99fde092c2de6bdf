#pragma once
// The fourteen report files: one stem each, the same for the CSV export and the PDF report.
// The host accepts no other name, so the report builders must take their names from here.
#include <array>
#include <optional>
#include <string_view>

namespace kemora {

inline constexpr std::array<std::string_view, 14> nomsRapports{
    "rapport-general-pisciculture", "pisciculteurs-pisciculture", "fermes-pisciculture",
    "bassins-pisciculture",         "lots-pisciculture",          "sante-pisciculture",
    "ecloserie-pisciculture",       "eau-pisciculture",           "recoltes-pisciculture",
    "stocks-pisciculture",          "finances-pisciculture",      "ventes-pisciculture",
    "achats-pisciculture",          "echantillonnages-pisciculture",
};

// The stem when the file name is exactly "{stem}{extension}" (extension ".csv" or ".pdf").
std::optional<std::string_view> stemDuRapport(std::string_view nomFichier, std::string_view extension);

}  // namespace kemora
