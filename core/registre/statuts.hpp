#pragma once
// Statuses as every page and figure matches them: trimmed, French lower case, so a stored
// " conforme" counts as "Conforme". A status matching none of a register's values is shown as
// stored with a neutral badge, and kept: no reading ever drops a record for its status.
//   memeStatut(" en COURS ", "En cours") == true
//   ajouterStatut(ligne, fiche, "statut", teintesFormations);  // ligne.statut, ligne.teinte
#include <boost/json.hpp>

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace kemora {

namespace json = boost::json;

// One value of a register's status list and the colour of its badge ("vert", "bleu",
// "rouge", "gris", "orange"); an unknown status gets "neutre".
struct StatutTeinte {
  std::string_view statut, teinte;
};

// The values alone, for a form's choice.
template <std::size_t N>
constexpr std::array<std::string_view, N> valeursStatut(const std::array<StatutTeinte, N>& liste) {
  std::array<std::string_view, N> v{};
  for (std::size_t i = 0; i < N; ++i) v[i] = liste[i].statut;
  return v;
}
// The values as a select's choices.
json::array choixStatuts(std::span<const StatutTeinte> liste);

bool memeStatut(std::string_view stocke, std::string_view attendu);
// The list's value the stored field matches, or nothing (absent, not a text, unknown).
std::optional<std::string_view> statutDeLaListe(const json::object& fiche, std::string_view champ,
                                                std::span<const StatutTeinte> liste);
// The row's "statut" (the list's value, else the stored text as it reads) and "teinte".
void ajouterStatut(json::object& ligne, const json::object& fiche, std::string_view champ,
                   std::span<const StatutTeinte> liste);
// Records whose field matches the status.
std::size_t compterStatut(const json::array& table, std::string_view champ, std::string_view statut);

}  // namespace kemora
