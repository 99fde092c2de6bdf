#pragma once
// The fourteen reports in page order: card, icon, PDF title, file stem, card description,
// summary lines and table.
//   const auto& r = catalogueRapports()[4];                     // "Lots de poissons", stem "lots-pisciculture"
//   Tableau t = tableauRapport(4, sources, chiffres, FormatRapport::Pdf, jour);
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/oversight/rapports/chiffres.hpp"
#include "core/oversight/rapports/tableau.hpp"

namespace kemora {

struct DefinitionRapport {
  std::string_view nom;    // the file stem, one of nomsRapports
  std::string_view carte;  // card title
  std::string_view icone;
  std::string_view titre;  // PDF title and metadata
};

inline constexpr std::size_t nombreRapports = 14;
const std::array<DefinitionRapport, nombreRapports>& catalogueRapports();
// The rank of a report by its stem; nombreRapports when unknown.
std::size_t rangDuRapport(std::string_view nom);

enum class FormatRapport { Csv, Pdf };

// The card's sentence: "{n} fiche(s) enregistrée(s)." and the like.
std::string descriptionRapport(std::size_t rang, const SourcesRapports& s, const ChiffresRapports& c);
// The report's columns and one row per record (report 1: its fixed rows for the format).
// `jour`: today's local date, for the ponds' status.
Tableau tableauRapport(std::size_t rang, const SourcesRapports& s, const ChiffresRapports& c, FormatRapport format,
                       std::string_view jour);
// Short names of the tables the report's rows and summary lines read (the PDF also the
// organisation's): an export is refused while one of them cannot be read.
std::vector<std::string_view> tablesDuRapport(std::size_t rang, FormatRapport format);
// The lines above the PDF table; `lignes` is the number of rows of the report.
std::vector<std::string> resumeRapport(std::size_t rang, std::size_t lignes, const SourcesRapports& s,
                                       const ChiffresRapports& c);

}  // namespace kemora
