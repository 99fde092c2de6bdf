/*
 * Matches the statuses stored in records against a register's list, tolerating differences of
 * case, accents and outer spaces. Both sides are folded by repli and compared by memeStatut, which
 * the lookup, the row builder and the counter share, so they agree on what counts as the same
 * status. The stored record is only read.
 */
#include "core/registre/statuts.hpp"

#include "core/registre/formulaire.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/textes.hpp"

namespace kemora {

json::array choixStatuts(std::span<const StatutTeinte> liste) {
  json::array a;
  for (const auto& s : liste) a.emplace_back(s.statut);
  return a;
}

namespace {
// Trimmed, French lower case, the accents of the Latin letters dropped: "À vérifier" and
// " a VERIFIER" fold to the same text.
std::string repli(std::string_view t) {
  const std::string m = minusculesFr(sansEspaces(t));
  // Indexed by the second UTF-8 byte minus A0: "é" is C3 A9, index 9, so "e". A "-" marks a
  // character without a single base letter; it fails the a to z test below and its bytes are
  // copied unchanged.
  static constexpr std::string_view bases = "aaaaaa-ceeeeiiii-nooooo-ouuuuy-y";  // U+00E0 … U+00FF
  std::string r;
  r.reserve(m.size());
  for (std::size_t i = 0; i < m.size(); ++i) {
    const auto c = static_cast<unsigned char>(m[i]);
    const auto suivant = i + 1 < m.size() ? static_cast<unsigned char>(m[i + 1]) : 0u;
    const char base = c == 0xC3 && suivant >= 0xA0 ? bases[suivant - 0xA0] : '\0';
    if (base >= 'a' && base <= 'z') {
      r += base;
      // Skips the second byte of the pair just replaced.
      ++i;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}
}  // namespace

bool memeStatut(std::string_view stocke, std::string_view attendu) {
  // Most stored statuses are written as the list has them: no folding needed.
  if (stocke == attendu) return true;
  return repli(stocke) == repli(attendu);
}

// Answers the list's spelling, not the record's; the first match wins. An absent, non-text or
// unknown status gives nothing.
std::optional<std::string_view> statutDeLaListe(const json::object& fiche, std::string_view champ,
                                                std::span<const StatutTeinte> liste) {
  const json::value* v = fiche.if_contains(champ);
  if (!v || !v->is_string()) return std::nullopt;
  for (const auto& s : liste)
    if (memeStatut(v->get_string(), s.statut)) return s.statut;
  return std::nullopt;
}

void ajouterStatut(json::object& ligne, const json::object& fiche, std::string_view champ,
                   std::span<const StatutTeinte> liste) {
  const json::value* v = fiche.if_contains(champ);
  if (v && v->is_string())
    for (const auto& s : liste)
      if (memeStatut(v->get_string(), s.statut)) {
        ligne["statut"] = s.statut;
        ligne["teinte"] = s.teinte;
        return;
      }
  // A status outside the list stays visible as the record has it, with a neutral tint.
  ligne["statut"] = texteDuChamp(fiche, champ);
  ligne["teinte"] = "neutre";
}

std::size_t compterStatut(const json::array& table, std::string_view champ, std::string_view statut) {
  std::size_t n = 0;
  for (const auto& v : table)
    if (const json::object* o = v.if_object(); o && memeStatut(texteChamp(*o, champ), statut)) ++n;
  return n;
}

}  // namespace kemora
