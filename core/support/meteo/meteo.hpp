#pragma once
// The weather page: the chosen town, the last forecast kept for offline use, the town search and
// the risks a forecast brings to ponds. Requests run off the core (deferred commands); only the
// answer to the latest request of each kind is used.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registre/registre.hpp"
#include "core/store/reseau.hpp"
#include "core/store/store.hpp"

namespace kemora::meteo {

namespace json = boost::json;

// Niamey: the town used until another is chosen, or when the stored one cannot be read.
json::object villeParDefaut();
// A town as stored or as a search returned it: a non-blank text name and finite degrees in range.
bool villeValide(const json::value& ville);
// The chosen town, checked as it is read.
json::object villeChoisie(Store& store);
// "name · admin1, country".
std::string nomVille(const json::object& ville);

// The forecast query of a town; nothing when its coordinates are not finite degrees.
std::optional<std::string> adressePrevisions(const ReglagesReseau& reglages, const json::object& ville);
// The geocoding query of a trimmed name (every value percent-encoded).
std::string adresseRecherche(const ReglagesReseau& reglages, std::string_view nom);

// The text of a weather code (WMO interpretation codes); a missing or unknown code gives
// "Conditions variables".
std::string texteCode(const json::value* code);
// "12,5 °C", or "—" when the value is not a finite number.
std::string valeurAvecUnite(const json::value* valeur, std::string_view unite);
// The indicative risks of a forecast's daily block, heat, cold, rain, then wind.
std::vector<std::string> risquesMeteo(const json::object& reponse);

// What a forecast answer gives: the answer to keep, or the failure's text.
struct ResultatPrevisions {
  std::optional<json::object> reponse;
  std::string erreur;
};
ResultatPrevisions lirePrevisions(const ReponseHttp& http);
// The usable towns of a search answer; nothing when the search failed.
std::optional<json::array> lireRecherche(const ReponseHttp& http);

// Everything the page shows, from the store's two keys; a forecast that came but could not be
// kept is shown from memory instead.
json::object vue(Store& store, const json::object* cacheNonEnregistre = nullptr);

void enregistrerCommandes(Registre& registre);

}  // namespace kemora::meteo
