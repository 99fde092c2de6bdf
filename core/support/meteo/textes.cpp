// Codes, values and risks as the weather page writes them.
#include <cmath>
#include <limits>

#include "core/store/nombres.hpp"
#include "core/support/meteo/meteo.hpp"

namespace kemora::meteo {

namespace {

// Gathers the checks on absent, non-numeric and infinite values, so the callers have a single
// empty case to handle.
std::optional<double> fini(const json::value* v) {
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->to_number<double>();
  return std::isfinite(d) ? std::optional(d) : std::nullopt;
}

// The result points into the given object and is valid only as long as that object is.
const json::array* serie(const json::object& daily, std::string_view nom) {
  const json::value* v = daily.if_contains(nom);
  return v && v->is_array() ? &v->get_array() : nullptr;
}

// The largest (or smallest) finite value of a daily series; nothing when it has none.
std::optional<double> extreme(const json::object& daily, std::string_view nom, bool plusGrand) {
  const json::array* a = serie(daily, nom);
  if (!a) return std::nullopt;
  std::optional<double> r;
  // Entries that are not finite numbers are skipped: a series of 31, null and 41.5 gives 41.5 as
  // largest and 31 as smallest.
  for (const json::value& v : *a)
    if (auto d = fini(&v)) r = !r ? *d : plusGrand ? std::max(*r, *d) : std::min(*r, *d);
  return r;
}

}  // namespace

std::string texteCode(const json::value* v) {
  const auto d = fini(v);
  if (!d) return "Conditions variables";
  // Compared as a decimal, so 3 and 3.0 give the same text. Codes in the gaps between the ranges,
  // such as 4 or 90, reach the last line.
  const double c = *d;
  if (c == 0) return "Ciel dégagé";
  if (c >= 1 && c <= 3) return "Partiellement nuageux";
  if (c == 45 || c == 48) return "Brouillard";
  if (c >= 51 && c <= 67) return "Pluie ou bruine";
  if (c >= 71 && c <= 77) return "Neige";
  if (c >= 80 && c <= 82) return "Averses";
  if (c >= 95) return "Orage";
  return "Conditions variables";
}

std::string valeurAvecUnite(const json::value* v, std::string_view unite) {
  const auto d = fini(v);
  if (!d) return "—";
  // The unit is appended as it is, so the caller includes the space before it.
  return afficherNombre(*d, 1) + std::string(unite);
}

std::vector<std::string> risquesMeteo(const json::object& reponse) {
  std::vector<std::string> risques;
  const json::value* d = reponse.if_contains("daily");
  if (!d || !d->is_object()) return risques;
  const json::object& daily = d->get_object();
  const json::array* temps = serie(daily, "time");
  // Without any day there is no risk to report, even if other series hold values.
  if (!temps || temps->empty()) return risques;
  auto figure = [](double x, std::string_view unite) { return afficherNombre(x, 1) + std::string(unite); };
  // One day is enough, and the threshold itself counts: highs of 38, 40 and 39 give 40 and raise
  // the warning. The value tested is also the one written in the text.
  if (auto h = extreme(daily, "temperature_2m_max", true); h && *h >= 40)
    risques.push_back("Chaleur élevée prévue (jusqu'à " + figure(*h, " °C") +
                      ") : l'eau des bassins peu profonds se réchauffe et perd son oxygène : renouveler l'eau, aérer "
                      "la nuit, réduire l'aliment aux heures chaudes et éviter pêches et transports.");
  // Here the smallest value matters: a low of 2 warns, 2.1 does not.
  if (auto f = extreme(daily, "temperature_2m_min", false); f && *f <= 2)
    risques.push_back("Température basse prévue (jusqu'à " + figure(*f, " °C") +
                      ") : croissance ralentie et risque pour les alevins : réduire la ration, protéger les bassins "
                      "d'écloserie.");
  // This is the wettest single day, not the total of the period: 20, 20 and 5 mm give 20 and no
  // warning, although they add up to 45.
  if (auto p = extreme(daily, "precipitation_sum", true); p && *p >= 30)
    risques.push_back("Fortes précipitations possibles (jusqu'à " + figure(*p, " mm/jour") +
                      ") : surveiller les digues et les trop-pleins, poser des filets anti-fuite, contrôler pH et "
                      "turbidité après la pluie.");
  // Tested independently of the others, so one forecast can bring several risks, listed in the
  // order of these tests.
  if (auto v = extreme(daily, "wind_speed_10m_max", true); v && *v >= 50)
    risques.push_back("Vent fort possible (jusqu'à " + figure(*v, " km/h") +
                      ") : sécuriser cages flottantes, filets et toitures, protéger les stocks d'aliment.");
  return risques;
}

}  // namespace kemora::meteo
