#pragma once
// JSON text both ways: written exactly as a browser's JSON.stringify writes it, so stored texts
// and backup digests stay byte-compatible with files made by other programs of the format; read
// with correctly rounded numbers; an array's elements counted without building it.
#include <boost/json.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kemora {

namespace json = boost::json;

// Compact text: members in insertion order, integers without a point, shortest
// round-trip doubles laid out like Number.prototype.toString, JSON.stringify escaping.
std::string texteJson(const json::value& valeur);
void ecrireTexteJson(std::string& sortie, const json::value& valeur);

// Parses a JSON text with correctly rounded numbers (Boost.JSON 1.81's own parser may be
// one unit off in the last place, which would change stored numbers at the next write).
json::value analyserJson(std::string_view texte, boost::system::error_code& ec, json::storage_ptr memoire = {});

// The same, taking strings whose bytes are not UTF-8 as they are: only to repair texts that an
// older version wrote so (every other reader refuses them).
json::value analyserJsonOctets(std::string_view texte, boost::system::error_code& ec);

// Elements of the text when it is a JSON array; 0 for any other or unreadable text. Checks the
// whole text without building it, so large tables are counted at reading speed.
std::int64_t elementsDuTableau(std::string_view texte);

// elementsDuTableau over a text handed over in consecutive pieces, never assembled.
class CompteurElements {
 public:
  CompteurElements();
  ~CompteurElements();
  CompteurElements(const CompteurElements&) = delete;
  CompteurElements& operator=(const CompteurElements&) = delete;
  void ajouter(std::string_view morceau);
  // The count once the whole text is in; the counter is spent afterwards.
  std::int64_t fin();

 private:
  struct Etat;
  std::unique_ptr<Etat> etat_;
};

// Number as JavaScript prints it (12.5, 0.1, 1e+21, 1.5e-7); NaN and infinities give "null".
std::string texteNombre(double nombre);

// String content escaped as JSON.stringify does, with the surrounding quotes.
void ecrireChaineJson(std::string& sortie, std::string_view texte);
// The same without the quotes: a long text escaped piece by piece gives the same result.
void ecrireContenuChaineJson(std::string& sortie, std::string_view texte);

}  // namespace kemora
