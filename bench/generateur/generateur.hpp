#pragma once
// A large cooperative's records, generated from a seed: the same seed and size always give
// the same texts. Tables are built in memory with the registers' rules (codes in creation
// order, ids, dates after stocking…) and committed in one transaction, since going through
// each register's command per record would rewrite a whole table per record.
//   Jeu jeu = generer(Taille::M, 7);
//   ecrire(store, jeu);                 // one validerEcritures, every table or none
#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.hpp"

namespace kemora::generateur {

namespace json = boost::json;

// XL: three times L, a large cooperative after about ten years.
enum class Taille { S, M, L, XL };
std::optional<Taille> tailleDepuisTexte(std::string_view texte);
std::string_view texteTaille(Taille taille);

// The day the organisation is seen from: every date is on or before it. Benchmarks and tests
// run their clock at this instant so the data keep their meaning (batches in progress, ponds
// drying) whatever the machine's date.
inline constexpr std::int64_t instantReference = 1749895200000LL;  // 2025-06-14T10:00:00.000Z
inline constexpr int decalageReference = 60;                        // Niger, UTC+1
inline constexpr std::string_view jourReference = "2025-06-14";

// How much text a size aims at. L is bounded by the backup file, not by the stored text: a
// backup writes each table as a JSON string, so every quotation mark gains a backslash.
struct Cible {
  std::size_t octetsStockes;     // sum of the stored texts
  std::size_t octetsSauvegarde;  // the backup document
};
Cible cible(Taille taille);

struct Table {
  std::string cle;  // storage key
  json::value valeur;
};

struct Jeu {
  std::vector<Table> tables;  // the structure object first, then the registers in the order built
  std::size_t octetsStockes = 0;     // sum of texteJson sizes
  std::size_t octetsSauvegarde = 0;  // a backup document of these tables, within a few hundred bytes
  const json::array& table(std::string_view nom) const;  // short name: "lots"; throws when absent
};

Jeu generer(Taille taille, std::uint64_t graine = 1);

// Every table in one transaction; false when the store refused (nothing written then).
bool ecrire(Store& store, const Jeu& jeu);

}  // namespace kemora::generateur
