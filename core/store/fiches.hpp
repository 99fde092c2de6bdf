#pragma once
// A table text in the application's own form — a compact JSON array of objects exactly as
// texteJson writes it — cut into its record texts, so the file can keep one row per record.
#include <boost/json.hpp>

#include <cstdint>
#include <functional>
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

// decouperEnFiches over a text handed over in consecutive pieces: each record is handed over as
// soon as it is complete, so a table of any size is cut holding one record at a time.
class DecoupeurFiches {
 public:
  using Lecteur = std::function<void(std::string_view texte, const std::optional<std::string>& id)>;
  explicit DecoupeurFiches(Lecteur lecteur) : lecteur_(std::move(lecteur)) {}
  // False once the text is known not to be in the application's form; nothing more is handed.
  bool ajouter(std::string_view morceau);
  // True when the whole text was in the application's form.
  bool fin();

 private:
  enum class Etat { Debut, Ouvert, Fiche, ApresFiche, ApresVirgule, Ferme, Hors };
  bool ficheFinie();
  Lecteur lecteur_;
  Etat etat_ = Etat::Debut;
  std::string fiche_;
  int profondeur_ = 0;
  bool chaine_ = false, echappe_ = false;
};

// The text id of a record, when it has one.
std::optional<std::string> idDeFiche(const json::value& fiche);

// Two values that write the same text (same kinds, same members in the same order).
bool memeTexte(const json::value& a, const json::value& b);

// Gap between the positions of neighbouring records: room for records put in between.
inline constexpr std::int64_t ecartPositions = std::int64_t{1} << 20;

}  // namespace kemora
