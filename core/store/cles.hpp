#pragma once
// The store's keys: one per table, fixed names, plus the backup bookkeeping keys.
#include <span>
#include <string>
#include <string_view>

namespace kemora {

enum class Forme { Liste, Objet };

struct CleTable {
  std::string_view nom;      // short name used in code: "lots"
  std::string_view cle;      // storage key: "kemora-pisci-lots-v1"
  Forme forme;               // a list of records or one settings object
  std::string_view registre; // what a user calls it, for notices: "lots de poissons"
};

std::span<const CleTable> clesTables();
// The entry of a short name or of a storage key; nullptr when unknown.
const CleTable* tableParNom(std::string_view nom);
const CleTable* tableParCle(std::string_view cle);
// Storage key of a short name; throws std::out_of_range for a name not in the list.
std::string_view cle(std::string_view nom);
// What a user calls the table of a storage key (the key itself when unknown).
std::string_view nomRegistre(std::string_view cle);
// The refusal of any change of a table whose stored text cannot be read.
std::string noticeRegistreIllisible(std::string_view cle);
// The warning line of a page that reads such a table.
std::string avertissementRegistreIllisible(std::string_view cle);

inline constexpr std::string_view cleSauvegardeDerniere = "kemora-pisci-sauvegarde-derniere";
inline constexpr std::string_view cleSauvegardeDerniereAuto = "kemora-pisci-sauvegarde-derniere-auto";
inline constexpr std::string_view cleSauvegardeAutoActive = "kemora-pisci-sauvegarde-auto-active";
// The size in bytes of the last backup written, shown by the backup panel.
inline constexpr std::string_view cleSauvegardeDerniereTaille = "kemora-pisci-sauvegarde-derniere-taille";
bool estCleDeSuivi(std::string_view cle);

}  // namespace kemora
