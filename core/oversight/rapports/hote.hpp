#pragma once
// The desktop host's report files, as the core sees them (save_report_csv, save_report_pdf);
// absent in a browser, where the page downloads the file the core hands back.
#include <string>

namespace kemora {

class HoteRapports {
 public:
  virtual ~HoteRapports() = default;
  struct Pdf {
    std::string chemin;
    bool ouvert = false;  // the program that shows it started and ended well
  };
  // Each checks the name and the content as its host command does, writes into Downloads and
  // answers the path; throws Refus with the host's text.
  virtual std::string ecrireRapportCsv(const std::string& nomFichier, const std::string& contenu) = 0;
  virtual Pdf ecrireRapportPdf(const std::string& nomFichier, const std::string& base64) = 0;
};

}  // namespace kemora
