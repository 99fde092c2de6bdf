#pragma once
// The backup document: the whole store in one compact JSON object whose `donnees` member
// carries every stored text as it is, sealed by a SHA-256 digest of that member.
#include <boost/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.hpp"

namespace kemora {

inline constexpr std::string_view formatSauvegarde = "kemora-sauvegarde";
inline constexpr std::string_view produitId = "rorurovudodo";
inline constexpr std::string_view produitNom = "KEMORA Dizururadozu Duz";
inline constexpr std::string_view produitVersion = "1.0.4";
// A sanity bound, shared by the host's write and the restore check: a backup is written and read
// as a stream, so no size the application can write is refused. 2 GB is about 34 times the L set
// (59 MB) and 11 times XL (a large cooperative after ten years); a file beyond it is no backup
// of an organisation this product serves, and is refused before anything is read.
inline constexpr std::uint64_t tailleMaxSauvegarde = 2'000'000'000;
// The size older versions refused to restore: the panel warns above it.
inline constexpr std::uint64_t tailleMaxAncienneVersion = 60'000'000;

// Elements of the text when it reads as a JSON array; 0 for an object or an unreadable text.
std::int64_t enregistrementsDuTexte(std::string_view texte);
// The record count of a `donnees` object (members that are not texts count 0).
std::int64_t enregistrementsDesDonnees(const json::object& donnees);
// The record count of the whole store, over the backed-up keys.
std::int64_t enregistrementsDuStore(Store& store);

// SHA-256, as 64 lower-case hex digits, of `donnees` written compactly in member order;
// every member value must be a text.
std::string empreinteDonnees(const json::object& donnees);

// Where a document goes: its bytes in order, then its beginning written again in place (the
// header, once the digest of what follows is known).
class SortieSauvegarde {
 public:
  virtual ~SortieSauvegarde() = default;
  virtual void ajouter(std::string_view morceau) = 0;
  // Replaces the first `longueur` bytes written by `debut`; throws when it cannot.
  virtual void remplacerDebut(std::string_view debut, std::size_t longueur) = 0;
};

struct ResumeSauvegarde {
  std::string creeLe;
  std::int64_t enregistrements = 0;
  std::uint64_t taille = 0;  // bytes of the document
  // Records whose text had to be repaired to be carried (see ecrireSauvegarde).
  std::vector<std::string> reparations;
};

// The serialised document written straight from the stored texts, piece by piece, counts taken
// from the rows without parsing the tables: memory stays bounded whatever the store's size.
// A stored text that is not well-formed UTF-8 (written by an older faulty version) is carried
// with each ill-formed part replaced by U+FFFD, so that the backup can always be restored; the
// records so repaired are named in `reparations`, the document's last member, only then present.
ResumeSauvegarde ecrireSauvegarde(Store& store, SortieSauvegarde& sortie);

// The same document held in memory (the browser's download, tests).
struct DocumentSauvegarde {
  std::string texte;
  std::string creeLe;
  std::int64_t enregistrements = 0;
  std::vector<std::string> reparations;  // "finances FIN-0003"
};
DocumentSauvegarde documentSauvegarde(Store& store);

// format, versionFormat, produit, creeLe, enregistrements, controle, donnees — in that order
// (then reparations, when a text had to be repaired).
json::object construireSauvegarde(Store& store);

}  // namespace kemora
