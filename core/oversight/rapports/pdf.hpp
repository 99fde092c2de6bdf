#pragma once
// The A4 landscape PDF of a report: header on every page, summary boxes, the table with its
// header band repeated on each page, zebra rows, footer "{page} / {total}"; a subset of the
// Unicode font embedded (or Helvetica and Helvetica-Bold in WinAnsi when no font file is found),
// content streams compressed with Flate.
//   std::string octets = genererRapportPdf({.titre = "Rapport des lots de poissons", .sousTitre = "Coopérative",
//                                           .colonnes = t.colonnes, .lignes = &t.lignes, .resume = {"Total : 3"},
//                                           .moment = "14/06/2025 10:30:00", .polices = policesRapport()});
#include <string>
#include <vector>

#include "core/oversight/rapports/polices.hpp"
#include "core/oversight/rapports/tableau.hpp"

namespace kemora {

struct EntreePdf {
  std::string titre;       // also the document's title
  std::string sousTitre;   // the organisation's name
  std::vector<std::string> colonnes;
  const std::vector<LigneRapport>* lignes = nullptr;
  std::vector<std::string> resume;
  std::string moment;      // the export's local date and time, "dd/mm/yyyy hh:mm:ss"
  PolicesPdf polices;      // the font files to embed; empty: the standard fonts
};

// The document's bytes; throws Refus when the PDF library fails or a font file cannot be read.
std::string genererRapportPdf(const EntreePdf& entree);

}  // namespace kemora
