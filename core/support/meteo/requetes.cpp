// The two queries of the weather service and the reading of their answers.
#include <cmath>

#include "core/store/json_texte.hpp"
#include "core/support/meteo/meteo.hpp"

namespace kemora::meteo {

namespace {

std::optional<double> degres(const json::object& ville, std::string_view nom, double borne) {
  const json::value* v = ville.if_contains(nom);
  // Integers and decimals both pass, but a number written as text does not.
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->to_number<double>();
  // The bound itself is allowed, so a latitude of exactly 90 or -90 is valid.
  if (!std::isfinite(d) || std::fabs(d) > borne) return std::nullopt;
  return d;
}

// Only the value is encoded, so the name must already be fit for an address. The first parameter
// must be flagged to open the query with "?"; "count" with "8" then adds "&count=8".
void parametre(std::string& adresse, std::string_view nom, std::string_view valeur, bool premier = false) {
  adresse += premier ? '?' : '&';
  adresse += nom;
  adresse += '=';
  adresse += encoderComposant(valeur);
}

}  // namespace

bool villeValide(const json::value& v) {
  if (!v.is_object()) return false;
  const json::object& ville = v.get_object();
  const json::value* nom = ville.if_contains("name");
  if (!nom || !nom->is_string() || nom->get_string().find_first_not_of(" \t\r\n") == json::string::npos) return false;
  // Tests that both coordinates were obtained, not their values, so a town at latitude 0 is valid.
  return degres(ville, "latitude", 90) && degres(ville, "longitude", 180);
}

std::optional<std::string> adressePrevisions(const ReglagesReseau& reglages, const json::object& ville) {
  const auto lat = degres(ville, "latitude", 90);
  const auto lon = degres(ville, "longitude", 180);
  if (!lat || !lon) return std::nullopt;
  std::string a = reglages.adresseMeteo + "/v1/forecast";
  parametre(a, "latitude", texteNombre(*lat), true);
  parametre(a, "longitude", texteNombre(*lon));
  parametre(a, "current", "temperature_2m,relative_humidity_2m,precipitation,wind_speed_10m,weather_code");
  // The risk texts look up four of these series by the same names; a series removed here silences
  // its risk without an error.
  parametre(a, "daily",
            "temperature_2m_max,temperature_2m_min,precipitation_sum,precipitation_probability_max,wind_speed_10m_max,"
            "weather_code");
  parametre(a, "timezone", "auto");
  parametre(a, "forecast_days", "7");
  return a;
}

std::string adresseRecherche(const ReglagesReseau& reglages, std::string_view nom) {
  std::string a = reglages.adresseGeocodage + "/v1/search";
  parametre(a, "name", nom, true);
  parametre(a, "count", "8");
  parametre(a, "language", "fr");
  parametre(a, "format", "json");
  return a;
}

// The checks go from the transport to the content, and each failure has its own text: no answer,
// bad HTTP status, unreadable JSON, then missing days.
ResultatPrevisions lirePrevisions(const ReponseHttp& http) {
  if (!http.repondu) return {std::nullopt, http.erreur.empty() ? "Connexion météo impossible." : http.erreur};
  if (http.statut < 200 || http.statut > 299)
    return {std::nullopt, "Service météo indisponible (HTTP " + std::to_string(http.statut) + ")."};
  boost::system::error_code ec;
  json::value v = analyserJson(http.corps, ec);
  if (ec) return {std::nullopt, "Réponse météo illisible."};
  // Only the array "time" inside "daily" is required. Other series may be missing, since the
  // functions that write the values and risks accept absent ones.
  const json::value* daily = v.is_object() ? v.get_object().if_contains("daily") : nullptr;
  const json::value* temps = daily && daily->is_object() ? daily->get_object().if_contains("time") : nullptr;
  if (!temps || !temps->is_array()) return {std::nullopt, "Réponse météo incomplète."};
  // The object is moved out last, because the pointers above look into it.
  return {std::move(v.get_object()), {}};
}

std::optional<json::array> lireRecherche(const ReponseHttp& http) {
  if (!http.repondu || http.statut < 200 || http.statut > 299) return std::nullopt;
  boost::system::error_code ec;
  json::value v = analyserJson(http.corps, ec);
  if (ec) return std::nullopt;
  json::array villes;
  const json::value* resultats = v.is_object() ? v.get_object().if_contains("results") : nullptr;
  // A readable answer without results is a successful search that found no town, not a failure.
  if (!resultats || !resultats->is_array()) return villes;
  // Towns without a usable name or coordinates are skipped, so whatever is offered can be chosen
  // afterwards.
  for (const json::value& r : resultats->get_array())
    if (villeValide(r)) villes.push_back(r);
  return villes;
}

}  // namespace kemora::meteo
