#pragma once
// A backup document read as a stream: its small members kept, each table of `donnees` handed
// over in pieces as it is decoded, hashed and counted on the way, so a file of any size is read
// holding a piece at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kemora {

// Where the document's bytes come from.
class SourceSauvegarde {
 public:
  virtual ~SourceSauvegarde() = default;
  virtual std::uint64_t taille() const = 0;
  // Up to n bytes into tampon; 0 at the end. Throws Refus when the medium fails.
  virtual std::size_t lire(char* tampon, std::size_t n) = 0;
};
std::unique_ptr<SourceSauvegarde> sourceTexte(std::shared_ptr<const std::string> texte);
// Throws Refus when the file cannot be opened.
std::unique_ptr<SourceSauvegarde> sourceFichier(const std::filesystem::path& chemin);

// Receives each member of `donnees`: its key, then its text in pieces (texts only).
class LecteurTables {
 public:
  virtual ~LecteurTables() = default;
  virtual void debut(const std::string& cle) = 0;
  virtual void morceau(std::string_view texte) = 0;
  virtual void fin() = 0;
  // Asked between pieces of the file: false stops the reading (a refused write).
  virtual bool continuer() { return true; }
};

// What one reading found; the checks are decided on it afterwards, in their order.
struct LectureSauvegarde {
  bool lisible = false;  // the whole file is one JSON text
  bool objet = false;
  std::optional<std::string> format;
  bool donneesObjet = false;
  std::optional<std::string> produitId, produitNom, produitVersion;
  std::optional<std::string> creeLe, controle;
  bool textesSeulement = true;  // every member of `donnees` is a text
  std::size_t tables = 0;
  std::int64_t enregistrements = 0;
  std::string empreinte;  // the digest of `donnees` by the backup's rule
};

LectureSauvegarde lireSauvegarde(SourceSauvegarde& source, LecteurTables* tables = nullptr);

}  // namespace kemora
