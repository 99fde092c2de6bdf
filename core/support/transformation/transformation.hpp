#pragma once
// Processing batches (smoking, drying, filleting): raw material in, finished product out, with
// the yield of each. New batches go to the head of their table; edited and deleted by id.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::transformation {

inline constexpr std::array<StatutTeinte, 4> statuts{
    {{"Planifiée", "orange"}, {"En cours", "bleu"}, {"Terminée", "vert"}, {"Annulée", "gris"}}};
inline constexpr std::array<std::string_view, 5> unites{"kg", "tonnes", "litres", "unités", "sacs"};

// A quantity as typed: every white space removed, the first comma read as a point; empty reads
// as 0; a stored number as it is; nothing for anything else (or not finite).
std::optional<double> quantiteLue(const json::value* valeur);
// output ÷ input × 100 in French with at most 2 decimals and " %", when input > 0 and
// output ≥ 0; "—" otherwise.
std::string rendement(const json::value* entree, const json::value* sortie);

json::object nouveau(Store& store);
json::object vue(Store& store);
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::transformation
