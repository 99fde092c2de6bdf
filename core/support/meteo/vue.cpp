// What the weather page shows: the chosen town, and the kept forecast with its cards, days and risks.
#include <cstdio>

#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/horloge.hpp"
#include "core/support/meteo/meteo.hpp"

namespace kemora::meteo {

namespace {

// An absent member and one that is not a string both give an empty text, so callers need no type
// check of their own but cannot tell the two apart.
std::string texte(const json::object& o, std::string_view nom) {
  const json::value* v = o.if_contains(nom);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// White space alone counts as empty, which keeps nomVille from adding a separator in front of a
// blank part.
bool nonVide(const std::string& t) { return t.find_first_not_of(" \t\r\n") != std::string::npos; }

// One decimal, the French way: 13.5116 → "13,5".
std::string uneDecimale(const json::value* v) {
  // A missing or non-numeric value is printed as 0.0. The buffer size is passed on, so an extreme
  // number would be cut short rather than written past the end.
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.1f", v && v->is_number() ? v->to_number<double>() : 0.0);
  std::string t = tampon;
  // The comma is put in by hand, so the result is the same whether the C locale prints a point or
  // already prints a comma.
  for (char& c : t)
    if (c == '.') c = ',';
  // A small negative such as -0.04 rounds to "-0.0"; the sign would be meaningless on the page, so
  // it is dropped.
  return t == "-0,0" ? "0,0" : t;
}

// A kept forecast that can be shown: its town, the answer and the moment it came.
bool cacheValide(const json::value& v) {
  // vueCache reads the three members with at() and takes their types for granted, so a stored
  // forecast has to pass here before it is handed over.
  if (!v.is_object()) return false;
  const json::object& c = v.get_object();
  const json::value* ville = c.if_contains("ville");
  const json::value* meteo = c.if_contains("meteo");
  const json::value* date = c.if_contains("date");
  // Each pointer is tested before it is followed, so the order of the terms matters. The date must
  // also parse, because vueCache dereferences the result of the same parse.
  return ville && villeValide(*ville) && meteo && meteo->is_object() && date && date->is_string() &&
         lireInstantIso(date->get_string());
}

// dd/mm/yyyy hh:mm:ss in local time.
std::string dateHeureLocale(std::int64_t ms, const Horloge& horloge) {
  // The offset is added to the instant itself, so the text made from it reads as local time. An
  // offset of 60 minutes adds 3,600,000 ms, and 09:30 becomes 10:30.
  const std::string iso = texteIso(ms + std::int64_t(horloge.decalageMinutes(ms)) * 60000);
  // The parts are cut at fixed positions: year at 0, month at 5, day at 8, then eight characters
  // of time from 11. Whatever follows the seconds is left out.
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + " " + iso.substr(11, 8);
}

// A missing block, a block that is not an object and a missing member all give null. The pointer
// looks into the forecast, so it lasts no longer than the forecast does.
const json::value* membre(const json::object& o, std::string_view bloc, std::string_view nom) {
  const json::value* b = o.if_contains(bloc);
  return b && b->is_object() ? b->get_object().if_contains(nom) : nullptr;
}

// The daily series are parallel arrays joined by index. One that is shorter than "time" gives null
// for the days it lacks: with 7 days and 5 values, indexes 5 and 6 have none.
const json::value* aIndice(const json::object& daily, std::string_view nom, std::size_t i) {
  const json::value* s = daily.if_contains(nom);
  if (!s || !s->is_array() || i >= s->get_array().size()) return nullptr;
  return &s->get_array()[i];
}

// The cache must hold a town with numeric coordinates, a forecast object and a readable date; the
// chosen town needs numeric coordinates too. Inside the forecast nothing is required: missing
// blocks and values are handled one by one.
json::object vueCache(const json::object& cache, const json::object& choisie, const Horloge& horloge) {
  const json::object& ville = cache.at("ville").get_object();
  const json::object& m = cache.at("meteo").get_object();
  json::object v;
  v["miseAJour"] = "Dernière mise à jour : " + dateHeureLocale(*lireInstantIso(cache.at("date").get_string()), horloge);
  // Towns are told apart by coordinates, not by name, so two places sharing a name still raise the
  // warning. The comparison is exact, and converting to double lets a whole number match its
  // decimal form.
  const bool autre = ville.at("latitude").to_number<double>() != choisie.at("latitude").to_number<double>() ||
                     ville.at("longitude").to_number<double>() != choisie.at("longitude").to_number<double>();
  v["avertissementVille"] = autre ? " · Attention : données conservées pour " + texte(ville, "name") + ", et non " +
                                        texte(choisie, "name")
                                  : std::string();
  json::array cartes;
  auto carte = [&](std::string_view libelle, std::string_view nom, std::string_view unite) {
    cartes.push_back(json::object{{"libelle", libelle}, {"valeur", valeurAvecUnite(membre(m, "current", nom), unite)}});
  };
  carte("Température", "temperature_2m", " °C");
  carte("Humidité", "relative_humidity_2m", " %");
  carte("Précipitations", "precipitation", " mm");
  carte("Vent", "wind_speed_10m", " km/h");
  v["cartes"] = std::move(cartes);
  std::string conditions = texteCode(membre(m, "current", "weather_code"));
  // The observation time is optional: without it the conditions stay as the weather text alone.
  if (const json::value* t = membre(m, "current", "time"); t && t->is_string() && !t->get_string().empty()) {
    std::string heure(t->get_string());
    // Only the first T is replaced, so a time ending in "T14:15" ends in " à 14:15"; a text
    // without a T is shown as it came.
    if (auto p = heure.find('T'); p != std::string::npos) heure.replace(p, 1, " à ");
    conditions += " · Observation : " + heure;
  }
  v["conditions"] = conditions;
  json::array jours;
  const json::value* d = m.if_contains("daily");
  if (d && d->is_object()) {
    const json::object& daily = d->get_object();
    const json::value* temps = daily.if_contains("time");
    // The "time" series alone decides how many days are listed. When it is missing or not an
    // array, the count is 0 and the list stays empty.
    const std::size_t n = temps && temps->is_array() ? temps->get_array().size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
      const json::value* date = aIndice(daily, "time", i);
      // A day whose date is not text is still listed, with a dash, so the other values keep their
      // place.
      jours.push_back(json::object{
          {"date", date && date->is_string() ? afficherDate(std::string_view(date->get_string())) : "—"},
          {"conditions", texteCode(aIndice(daily, "weather_code", i))},
          {"min", valeurAvecUnite(aIndice(daily, "temperature_2m_min", i), " °C")},
          {"max", valeurAvecUnite(aIndice(daily, "temperature_2m_max", i), " °C")},
          {"pluie", valeurAvecUnite(aIndice(daily, "precipitation_sum", i), " mm")},
          {"probabilite", valeurAvecUnite(aIndice(daily, "precipitation_probability_max", i), " %")},
          {"vent", valeurAvecUnite(aIndice(daily, "wind_speed_10m_max", i), " km/h")}});
    }
  }
  v["jours"] = std::move(jours);
  json::array risques;
  for (auto& r : risquesMeteo(m)) risques.push_back(json::string(r));
  v["risques"] = std::move(risques);
  return v;
}

}  // namespace

json::object villeParDefaut() {
  return {{"name", "Niamey"}, {"country", "Niger"}, {"latitude", 13.5116}, {"longitude", 2.1254},
          {"timezone", "Africa/Niamey"}};
}

json::object villeChoisie(Store& store) {
  // A stored town that fails villeValide is replaced by the default one on reading; nothing is
  // written back.
  json::object v = store.lireObjet(cle("meteoVille"));
  return villeValide(v) ? v : villeParDefaut();
}

std::string nomVille(const json::object& ville) {
  std::string t = texte(ville, "name");
  // The region and the country each bring their own separator, only when not blank. The default
  // town has no region and reads "Niamey, Niger".
  if (const std::string a = texte(ville, "admin1"); nonVide(a)) t += " · " + a;
  if (const std::string c = texte(ville, "country"); nonVide(c)) t += ", " + c;
  return t;
}

json::object vue(Store& store, const json::object* cacheNonEnregistre) {
  // The town is read once, so the title, the coordinates and the comparison with the forecast's
  // town all speak of the same place.
  const json::object ville = villeChoisie(store);
  json::object v;
  v["ville"] = ville;
  v["nomVille"] = nomVille(ville);
  v["coordonnees"] = "Coordonnées : " + uneDecimale(ville.if_contains("latitude")) + "°, " +
                     uneDecimale(ville.if_contains("longitude")) + "°";
  // A forecast passed by the caller takes precedence over the stored one and skips cacheValide, so
  // the caller must supply the members vueCache needs.
  if (cacheNonEnregistre) {
    v["cache"] = vueCache(*cacheNonEnregistre, ville, store.horloge());
  } else {
    const json::object cache = store.lireObjet(cle("meteoCache"));
    // Without a usable stored forecast the member is still present, as null. Both branches are
    // wrapped in json::value because the conditional needs one common type.
    v["cache"] = cacheValide(cache) ? json::value(vueCache(cache, ville, store.horloge())) : json::value(nullptr);
  }
  return v;
}

}  // namespace kemora::meteo
