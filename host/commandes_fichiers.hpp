#pragma once
// The host's six file commands: each checks everything it receives in a fixed order, builds
// its own file name, writes into a fixed folder and answers the path or one French text.
#include <boost/json.hpp>

#include <string>

#include "core/oversight/rapports/hote.hpp"
#include "core/registre/registre.hpp"
#include "core/sauvegarde/enregistrement.hpp"
#include "host/plateforme.hpp"

namespace kemora {

namespace json = boost::json;

class CommandesFichiers final : public HoteSauvegardes, public HoteRapports {
 public:
  explicit CommandesFichiers(Plateforme& plateforme) : plateforme_(plateforme) {}

  // Each throws Refus with the command's error text.
  json::object sauvegarder(const json::object& args);               // save_backup → {path, dossier}
  std::string ouvrirDossier();                                       // open_backup_folder
  std::string enregistrerCsv(const json::object& args);              // save_report_csv → path
  json::object enregistrerPdf(const json::object& args);             // save_report_pdf → {path, opened}
  void ouvrirRapport(const json::object& args);                      // open_report_document
  void ouvrirDocumentCommercial(const json::object& args);           // open_commercial_document

  // The six commands under their snake_case names.
  void enregistrer(Registre& registre);

  Fichier ecrireSauvegarde(const std::function<void(SortieSauvegarde&)>& contenu, const std::string& horodatage,
                           const std::string& motif) override;
  std::string ouvrirDossierSauvegardes() override { return ouvrirDossier(); }
  // The report exports of the core go through the same checks as the two host commands.
  std::string ecrireRapportCsv(const std::string& nomFichier, const std::string& contenu) override;
  Pdf ecrireRapportPdf(const std::string& nomFichier, const std::string& base64) override;

  fs::path dossierSauvegardes();

 private:
  Fichier ecrire(const std::function<void(SortieSauvegarde&)>& contenu, std::string_view horodatage,
                 std::string_view motif);

  Plateforme& plateforme_;
};

// "code de sortie {n}", {n} in hexadecimal with 0x when its highest bit is set (Windows faults).
std::string texteStatut(std::uint32_t statut);

}  // namespace kemora
