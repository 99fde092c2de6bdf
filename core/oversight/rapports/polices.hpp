#pragma once
// The Unicode font the reports embed (a subset of DejaVu Sans, regular and bold), so names in the
// languages of Niger print as written ("Ɗanjuma", "Maɗaoua") on any computer.
//   EntreePdf e{...}; e.polices = policesRapport();   // empty paths: the standard fonts
#include <filesystem>
#include <string>
#include <vector>

namespace kemora {

struct PolicesPdf {
  std::string normale, grasse;  // TrueType files; both empty: Helvetica in WinAnsi
};

// The first folder holding both files: the Debian package's (fonts-dejavu-core), then the copy
// shipped in "polices" beside the executable. Looked up once.
PolicesPdf policesRapport();
// The same look-up over given folders.
PolicesPdf policesDans(const std::vector<std::filesystem::path>& dossiers);

}  // namespace kemora
