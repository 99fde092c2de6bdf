#pragma once
// Judging water readings against the limits of the species reared in the pond; shared with
// the alert engine.
//   auto constats = controlerEau(releve, especeDominante(ctx, bassinId));
//   EtatEau e = etatEauDuBassin(relevesDuBassin);   // latest reading + freshest value of each measure
//   niveauEau(controlerEau(e.mesures, espece), e.dernier != nullptr)   // "Urgent", …, "Aucun relevé"
#include <boost/json.hpp>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/production/figures/contexte.hpp"

namespace kemora {

struct MesureEau {
  std::string_view cle;      // stored field
  std::string_view libelle;  // form label
  double pas;                // input step
  int decimales;             // shown with at most that many decimals
  std::string_view unite;    // " °C", " mg/L", "" …
};
// The seven measures in form and storage order.
const std::array<MesureEau, 7>& mesuresEau();

struct Constat {
  std::string parametre;  // "Température", "Oxygène", "pH", "Ammoniac", "Nitrites", "Transparence"
  std::string niveau;     // "Urgent" or "Attention"
  std::string message;
};

// At most one finding per measure, in rule order; a measure that is not a finite number is skipped.
std::vector<Constat> controlerEau(const boost::json::object& releve, std::string_view espece = "Autre");
// "Urgent" (an urgent finding), "Attention" (a finding), "Bon" (a reading without finding),
// "Aucun relevé" (no reading).
std::string_view niveauEau(const std::vector<Constat>& constats, bool aUnReleve);
// "{parametre} : {message}" joined with " · ".
std::string texteConstats(const std::vector<Constat>& constats);

// The species of the pond's largest batch in progress (first on a tie), as a known key;
// "Autre" without one.
std::string especeDominante(std::string_view bassinId, const Fiches& lots);
std::string especeDominante(const ContexteProduction& ctx, std::string_view bassinId);

// A reading with its place in the table (newest first), to order readings of equal time.
struct ReleveRange {
  const boost::json::object* releve;
  std::size_t rang;
};
// a was taken after b: later "{date} {heure}"; at the same moment the newer record.
bool plusRecent(const ReleveRange& a, const ReleveRange& b);

struct EtatEau {
  const boost::json::object* dernier = nullptr;  // the latest reading, nullptr without any
  // Each measure from the most recent reading that has it (null when none has it), so a
  // reading of a single measure never hides an older danger on another.
  boost::json::object mesures;
  // The reading each measure was taken from, when older than the latest one.
  std::map<std::string_view, const boost::json::object*> sourcesAnterieures;
};
EtatEau etatEauDuBassin(const std::vector<ReleveRange>& relevesDuBassin);

}  // namespace kemora
