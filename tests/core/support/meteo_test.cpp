// The weather page against a local double of the service: every kind of answer, the queries as
// the double received them, the latest-request rule, the town and cache kept in the store.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include "core/support/meteo/meteo.hpp"
#include "tests/support/double_meteo.hpp"
#include "tests/support/registres_test.hpp"

namespace kemora::test {
namespace {

// Runs the weather commands against an HTTP double on this machine and checks the answers, the
// queries sent and what is stored. A test sets the answer for the forecast, the search or one
// latitude; a command then queries the double, and the result is read from its answer, from the
// page or from the store. The answers are shared with the double's handler, so verrou guards them.
// enFond runs commands off the calling thread, for the tests where two overlap. The last tests
// need no service and call the text, risk and address functions directly.
constexpr const char* previsionsNormales = R"({
  "current": {"time": "2026-12-15T14:00", "temperature_2m": 36.4, "relative_humidity_2m": null,
              "precipitation": 0, "wind_speed_10m": 12.35, "weather_code": 2},
  "daily": {"time": ["2026-12-15", "2026-12-16", "2026-12-17", "2026-12-18"],
            "weather_code": [2, 61, 96, 30],
            "temperature_2m_min": [22.1, null, 20, 21],
            "temperature_2m_max": [39, 41.2, 38, null],
            "precipitation_sum": [0, 12, null, 3],
            "precipitation_probability_max": [10, 80, null, 5],
            "wind_speed_10m_max": [20, 52, null, 31]}})";

// Two of the four towns are usable. The second has its latitude as text and the third a null
// longitude; the last has no admin1, which changes its label.
constexpr const char* rechercheNormale = R"({"results": [
  {"name": "Zinder", "admin1": "Zinder", "country": "Niger", "latitude": 13.80716, "longitude": 8.9881},
  {"name": "Zinder sans position", "country": "Niger", "latitude": "13,8", "longitude": 8.9},
  {"name": "Zindi", "latitude": 12.5, "longitude": null},
  {"name": "Zinderou", "country": "Niger", "latitude": 14.1, "longitude": 9.2}]})";

class Meteo : public AvecCommandes {
 protected:
  // Both services point at the same double, which tells them apart by path. The delay sits between
  // the slow answers that must still arrive (700 and 800 ms) and the one that must time out (2500
  // ms).
  Meteo() {
    noyau.reseau.adresseMeteo = noyau.reseau.adresseGeocodage = service.adresse();
    noyau.reseau.delai = std::chrono::milliseconds(1500);
  }
  // Answers what the test sets for each path; the forecast by default is the normal one.
  ReponseMeteo repondre(const httplib::Request& req) {
    // A test may be replacing an answer meanwhile. The answer is returned by value, so the caller
    // holds its own copy once the lock is released.
    std::lock_guard v(verrou);
    if (req.path == "/v1/search") return recherche;
    // The key is the latitude exactly as written in the query, so "13.5116" matches Niamey only if
    // the command sends every digit.
    if (auto it = parLatitude.find(req.get_param_value("latitude")); it != parLatitude.end()) return it->second;
    return previsions;
  }
  json::object actualiser() { return appeler("meteo.actualiser").as_object(); }
  json::object page() { return appeler("meteo.page").as_object(); }
  // The command run as the window runs it: its wait off the calling thread.
  std::future<Reponse> enFond(std::string_view nom, const json::object& args = {}) {
    // The callback shares ownership, so the promise outlives this function and is still there when
    // the answer comes.
    auto promesse = std::make_shared<std::promise<Reponse>>();
    registre.executerEnFond(noyau, nom, texteJson(args), [promesse](Reponse r) { promesse->set_value(std::move(r)); });
    return promesse->get_future();
  }
  // Text that is not an object gives an empty one, and the at() that follows in the test then
  // throws.
  static json::object lu(const Reponse& r) {
    boost::system::error_code ec;
    json::value v = analyserJson(r.texte, ec);
    return v.is_object() ? v.get_object() : json::object{};
  }

  // Held by repondre while it reads the answers and by the tests that change them between
  // requests.
  std::mutex verrou;
  ReponseMeteo previsions{200, previsionsNormales};
  ReponseMeteo recherche{200, rechercheNormale};
  // Answers for chosen latitudes, taken before the default forecast. Tests fill it before sending
  // their first request.
  std::map<std::string, ReponseMeteo> parLatitude;
  // Declared last because its handler uses the members above: they are built before it and
  // destroyed after it.
  DoubleMeteo service{[this](const httplib::Request& req) { return repondre(req); }};
};

// Without a member name the elements must be strings; with one, they are objects and that member
// is collected from each.
std::vector<std::string> textes(const json::value& v, std::string_view membre = {}) {
  std::vector<std::string> t;
  for (const auto& e : v.as_array())
    t.emplace_back(membre.empty() ? e.as_string() : e.at(membre).as_string());
  return t;
}

TEST_F(Meteo, UnePrevisionNormaleDonneLesCartesLesJoursEtLesRisques) {
  const json::object r = actualiser();
  ASSERT_TRUE(r.at("ok").as_bool()) << texteJson(r);
  const json::object& cache = r.at("vue").at("cache").as_object();
  // A null measure becomes a dash while a real zero stays "0 mm". Figures take a decimal comma and
  // at most one decimal, so 12.35 gives 12,4.
  EXPECT_EQ(textes(cache.at("cartes"), "valeur"), (std::vector<std::string>{"36,4 °C", "—", "0 mm", "12,4 km/h"}));
  EXPECT_EQ(textes(cache.at("cartes"), "libelle"),
            (std::vector<std::string>{"Température", "Humidité", "Précipitations", "Vent"}));
  EXPECT_EQ(cache.at("conditions").as_string(), "Partiellement nuageux · Observation : 2026-12-15 à 14:00");
  // The codes are 2, 61, 96 and 30; the last belongs to no known group and gets the general text.
  EXPECT_EQ(textes(cache.at("jours"), "conditions"),
            (std::vector<std::string>{"Partiellement nuageux", "Pluie ou bruine", "Orage", "Conditions variables"}));
  const json::object& jour2 = cache.at("jours").as_array()[1].as_object();
  EXPECT_EQ(jour2.at("date").as_string(), "16/12/2026");
  EXPECT_EQ(jour2.at("min").as_string(), "—");
  EXPECT_EQ(jour2.at("max").as_string(), "41,2 °C");
  EXPECT_EQ(jour2.at("pluie").as_string(), "12 mm");
  EXPECT_EQ(jour2.at("probabilite").as_string(), "80 %");
  EXPECT_EQ(jour2.at("vent").as_string(), "52 km/h");
  // 41,2 °C and 52 km/h: the heat message first, then the wind one.
  const auto risques = textes(cache.at("risques"));
  // Exactly two: the highest rainfall, 12 mm, and the lowest temperature, 20 °C, must raise no
  // message.
  ASSERT_EQ(risques.size(), 2u);
  EXPECT_TRUE(risques[0].starts_with("Chaleur élevée prévue (jusqu'à 41,2 °C) : ")) << risques[0];
  EXPECT_TRUE(risques[1].starts_with("Vent fort possible (jusqu'à 52 km/h) : ")) << risques[1];
  EXPECT_EQ(cache.at("miseAJour").as_string(), "Dernière mise à jour : 14/06/2025 11:00:00");
  EXPECT_EQ(cache.at("avertissementVille").as_string(), "");
  // Kept for offline use, with the town it is for.
  boost::system::error_code ec;
  const json::value stocke = analyserJson(texteStocke("meteoCache"), ec);
  EXPECT_EQ(stocke.at("ville").at("name").as_string(), "Niamey");
  // The same instant as the update time above: stored in UTC, shown one hour ahead in local time.
  EXPECT_EQ(stocke.at("date").as_string(), "2025-06-14T10:00:00.000Z");
  EXPECT_EQ(page().at("cache").at("jours").as_array().size(), 4u);
}

TEST_F(Meteo, ChaqueEchecDonneSonMessageEtGardeLeCache) {
  // A first success fills the cache, without which the loop could not show that failures leave it
  // alone.
  ASSERT_TRUE(actualiser().at("ok").as_bool());
  const std::string avant = texteStocke("meteoCache");
  struct Cas {
    ReponseMeteo reponse;
    std::string message;
  };
  // The two incomplete answers are valid JSON: one has no list of days, the other gives a text
  // where the list should be. The last case is a good forecast that arrives after 2500 ms, beyond
  // the 1500 ms allowed.
  const std::vector<Cas> cas = {
      {{503, R"({"error": true})"}, "Service météo indisponible (HTTP 503)."},
      {{404, "introuvable"}, "Service météo indisponible (HTTP 404)."},
      {{200, R"({"current": {}, "daily": {"weather_code": [1]}})"}, "Réponse météo incomplète."},
      {{200, R"({"daily": {"time": "2026-12-15"}})"}, "Réponse météo incomplète."},
      {{200, "<html>panne</html>"}, "Réponse météo illisible."},
      {{200, previsionsNormales, std::chrono::milliseconds(2500)}, "Le service n’a pas répondu à temps."},
  };
  for (const auto& c : cas) {
    {
      // The inner block releases the lock before the command runs. Held any longer, it would block
      // the handler while this thread waits for its answer.
      std::lock_guard v(verrou);
      previsions = c.reponse;
    }
    const json::object r = actualiser();
    EXPECT_FALSE(r.at("ok").as_bool()) << c.message;
    EXPECT_EQ(r.at("message").as_string(), c.message);
    EXPECT_FALSE(r.at("vue").at("cache").is_null()) << "le cache précédent reste affiché";
    EXPECT_EQ(texteStocke("meteoCache"), avant);
  }
}

TEST_F(Meteo, UnServiceInjoignableDonneConnexionImpossibleSansCache) {
  // A port that was just free and where nothing listens: the connection is refused.
  const int prise = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system pick a free one, which getsockname then
  // reads back.
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  ASSERT_EQ(::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ::getsockname(prise, reinterpret_cast<sockaddr*>(&adresse), &longueur);
  ::close(prise);
  const int port = ntohs(adresse.sin_port);
  noyau.reseau.adresseMeteo = "http://127.0.0.1:" + std::to_string(port);
  const json::object r = actualiser();
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("message").as_string(), "Connexion météo impossible.");
  // Nothing was received before, so there is no earlier cache to show, unlike in the test of
  // failures above.
  EXPECT_TRUE(r.at("vue").at("cache").is_null());
  EXPECT_EQ(texteStocke("meteoCache"), "");
}

TEST_F(Meteo, LesRequetesSontEncodeesEtNeViennentQueDeCoordonneesFinies) {
  // The name and the extra member hold an ampersand; neither may reach the forecast query, which
  // takes only the two coordinates.
  const json::object ville{{"name", "Saint-Louis & Co"}, {"latitude", 13.5}, {"longitude", -2.125}, {"x", "a&b"}};
  appeler("meteo.choisirVille", {{"ville", ville}});
  actualiser();
  appeler("meteo.rechercher", {{"nom", "  Tillabéri & Co=1?  "}});
  const auto cibles = service.cibles();
  // Choosing a town sends no request of its own: only the forecast and the search are counted.
  ASSERT_EQ(cibles.size(), 2u);
  EXPECT_EQ(cibles[0],
            "/v1/forecast?latitude=13.5&longitude=-2.125"
            "&current=temperature_2m%2Crelative_humidity_2m%2Cprecipitation%2Cwind_speed_10m%2Cweather_code"
            "&daily=temperature_2m_max%2Ctemperature_2m_min%2Cprecipitation_sum%2Cprecipitation_probability_max"
            "%2Cwind_speed_10m_max%2Cweather_code&timezone=auto&forecast_days=7");
  // The outer spaces are trimmed before encoding; the accent is sent as its two UTF-8 bytes, and
  // the signs that would split the query are escaped.
  EXPECT_EQ(cibles[1], "/v1/search?name=Tillab%C3%A9ri%20%26%20Co%3D1%3F&count=8&language=fr&format=json");
}

TEST_F(Meteo, UneVilleStockeeIllisibleDonneNiamey) {
  // Each stored value fails on one point: a latitude as text, no longitude, a blank name, a
  // latitude above 90, and an array in place of an object.
  for (const json::value& stockee :
       {json::value(json::object{{"name", "Zinder"}, {"latitude", "13,5116"}, {"longitude", 8.98}}),
        json::value(json::object{{"name", "Zinder"}, {"latitude", 13.8}}),
        json::value(json::object{{"name", "  "}, {"latitude", 13.8}, {"longitude", 8.98}}),
        json::value(json::object{{"name", "Loin"}, {"latitude", 91}, {"longitude", 8.98}}),
        json::value(json::array{1, 2})}) {
    stocker("meteoVille", stockee);
    const json::object p = page();
    EXPECT_EQ(p.at("nomVille").as_string(), "Niamey, Niger") << texteJson(stockee);
    // The page rounds to one decimal, while the query below carries 13.5116 and 2.1254 in full.
    EXPECT_EQ(p.at("coordonnees").as_string(), "Coordonnées : 13,5°, 2,1°");
  }
  actualiser();
  // One request in all, so the five page calls in the loop sent none.
  ASSERT_EQ(service.cibles().size(), 1u);
  EXPECT_TRUE(service.cibles()[0].starts_with("/v1/forecast?latitude=13.5116&longitude=2.1254&")) << service.cibles()[0];
  // The same checks refuse a town that a page would choose.
  EXPECT_EQ(refus("meteo.choisirVille", {{"ville", {{"name", "Zinder"}, {"latitude", "13.8"}, {"longitude", 8.9}}}}),
            "Ville invalide : nom ou coordonnées manquants.");
}

TEST_F(Meteo, LaRechercheGardeLesVillesUtilisablesEtDitPourquoiSinon) {
  const json::object r = appeler("meteo.rechercher", {{"nom", "Zin"}}).as_object();
  // The region appears between the name and the country only when the service gives one.
  EXPECT_EQ(textes(r.at("resultats"), "libelle"), (std::vector<std::string>{"Zinder · Zinder (Niger)", "Zinderou (Niger)"}));
  EXPECT_EQ(r.at("message").as_string(), "");
  struct Cas {
    ReponseMeteo reponse;
    std::string message;
  };
  // No results member, an empty list and a list with no usable town all mean that none was found.
  // An HTTP error or an unreadable body gives the offline message instead, and the list is empty
  // in every case.
  for (const auto& c : std::vector<Cas>{
           {{200, R"({"results": []})"}, "Aucune ville trouvée."},
           {{200, R"({"generationtime_ms": 0.4})"}, "Aucune ville trouvée."},
           {{200, R"({"results": [{"name": "X", "latitude": "a", "longitude": 1}]})"}, "Aucune ville trouvée."},
           {{500, "{}"}, "Recherche impossible hors connexion. Réessayez lorsque le réseau est disponible."},
           {{200, "pas du json"}, "Recherche impossible hors connexion. Réessayez lorsque le réseau est disponible."},
       }) {
    {
      std::lock_guard v(verrou);
      recherche = c.reponse;
    }
    const json::object s = appeler("meteo.rechercher", {{"nom", "Zin"}}).as_object();
    EXPECT_TRUE(s.at("resultats").as_array().empty());
    EXPECT_EQ(s.at("message").as_string(), c.message);
  }
}

TEST_F(Meteo, UneLettreEstRefuseeSansRequeteDeuxSontEnvoyees) {
  EXPECT_EQ(refus("meteo.rechercher", {{"nom", " N "}}), "Saisissez au moins deux caractères.");
  // "É" takes two bytes in UTF-8 but is one character, so the limit must count characters and not
  // bytes.
  EXPECT_EQ(refus("meteo.rechercher", {{"nom", "É"}}), "Saisissez au moins deux caractères.");
  // Checked before the valid search, to show that the refused ones never reached the service.
  EXPECT_TRUE(service.cibles().empty());
  appeler("meteo.rechercher", {{"nom", "Ni"}});
  ASSERT_EQ(service.cibles().size(), 1u);
  EXPECT_TRUE(service.cibles()[0].starts_with("/v1/search?name=Ni&"));
}

TEST_F(Meteo, ChoisirUneVilleLaGardeEtLAncienCacheAvertit) {
  ASSERT_TRUE(actualiser().at("ok").as_bool());
  // The town is sent back just as the search gave it, and the stored value is compared with this
  // same object at the end.
  const json::object zinder = appeler("meteo.rechercher", {{"nom", "Zinder"}}).at("resultats").as_array()[0].at("ville").as_object();
  // Offline now: the old cache stays, for another town than the chosen one.
  {
    std::lock_guard v(verrou);
    previsions = {503, "{}"};
  }
  const json::object choisie = appeler("meteo.choisirVille", {{"ville", zinder}}).as_object();
  EXPECT_EQ(choisie.at("nomVille").as_string(), "Zinder · Zinder, Niger");
  const json::object r = actualiser();
  EXPECT_FALSE(r.at("ok").as_bool());
  // The failed update leaves Niamey's forecast on show, so the warning names both towns.
  EXPECT_EQ(r.at("vue").at("cache").at("avertissementVille").as_string(),
            " · Attention : données conservées pour Niamey, et non Zinder");
  // Stored whole, so the page reopens on Zinder.
  boost::system::error_code ec;
  EXPECT_EQ(analyserJson(texteStocke("meteoVille"), ec), json::value(zinder));
  EXPECT_EQ(page().at("ville").at("name").as_string(), "Zinder");
}

TEST_F(Meteo, SeuleLaReponseALaDerniereDemandeEstUtilisee) {
  // Niamey's answer is slow and arrives after Zinder's.
  parLatitude["13.5116"] = {200, previsionsNormales, std::chrono::milliseconds(700)};
  // Started before the town changes, so it asks for Niamey, the default town.
  auto niamey = enFond("meteo.actualiser");
  appeler("meteo.choisirVille", {{"ville", {{"name", "Zinder"}, {"latitude", 13.8}, {"longitude", 8.98}}}});
  auto zinder = enFond("meteo.actualiser");
  const Reponse rz = zinder.get();
  const Reponse rn = niamey.get();
  // An outdated answer is not an error: both commands succeed, and the perime member tells the
  // page to ignore the result.
  ASSERT_TRUE(rz.ok && rn.ok) << rz.texte << rn.texte;
  EXPECT_TRUE(lu(rz).at("ok").as_bool());
  EXPECT_TRUE(lu(rn).at("perime").as_bool()) << rn.texte;
  boost::system::error_code ec;
  // Read after both futures are done, so Niamey's late answer has had its chance to overwrite the
  // cache.
  EXPECT_EQ(analyserJson(texteStocke("meteoCache"), ec).at("ville").at("name").as_string(), "Zinder");
  EXPECT_EQ(page().at("cache").at("avertissementVille").as_string(), "");
}

TEST_F(Meteo, LeCoeurRepondAuxAutresCommandesPendantUneRequete) {
  parLatitude["13.5116"] = {200, previsionsNormales, std::chrono::milliseconds(800)};
  auto enCours = enFond("meteo.actualiser");
  // The page and any other command answer while the forecast is awaited.
  EXPECT_EQ(enCours.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  EXPECT_TRUE(page().at("cache").is_null());
  EXPECT_EQ(enCours.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  EXPECT_TRUE(lu(enCours.get()).at("ok").as_bool());
}

TEST_F(Meteo, UnEnregistrementRefuseDuCacheEstSignale) {
  // Makes the store refuse a write, which here hits the saving of the cache.
  support->refuserEcriture(1);
  const json::object r = actualiser();
  EXPECT_TRUE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("avertissement").as_string(),
            "Prévisions reçues, mais leur enregistrement sur cet ordinateur a échoué : elles ne seront pas "
            "disponibles hors connexion.");
  // The view comes from the forecast just received, so it is complete even though nothing was
  // stored.
  EXPECT_EQ(r.at("vue").at("cache").at("jours").as_array().size(), 4u);
  EXPECT_EQ(texteStocke("meteoCache"), "");
}

TEST(TexteMeteo, CodesDuService) {
  // The gaps matter as much as the groups: 4, 30 and 46 lie between known codes and get the
  // general text. So do a null and the text "61", which is not read as a number.
  const std::vector<std::pair<json::value, std::string>> cas = {
      {0, "Ciel dégagé"},         {1, "Partiellement nuageux"}, {2, "Partiellement nuageux"},
      {3, "Partiellement nuageux"}, {45, "Brouillard"},           {48, "Brouillard"},
      {51, "Pluie ou bruine"},    {61, "Pluie ou bruine"},      {67, "Pluie ou bruine"},
      {71, "Neige"},              {77, "Neige"},                {80, "Averses"},
      {82, "Averses"},            {95, "Orage"},                {96, "Orage"},
      {30, "Conditions variables"}, {4, "Conditions variables"}, {46, "Conditions variables"},
      {nullptr, "Conditions variables"}, {"61", "Conditions variables"}};
  for (const auto& [code, texte] : cas) EXPECT_EQ(meteo::texteCode(&code), texte) << texteJson(code);
  // A null pointer stands for a forecast without a code.
  EXPECT_EQ(meteo::texteCode(nullptr), "Conditions variables");
}

TEST(TexteMeteo, RisquesDuFroidEtDeLaPluieEtSeriesSansValeur) {
  boost::system::error_code ec;
  auto risques = [&](const char* texte) { return meteo::risquesMeteo(analyserJson(texte, ec).as_object()); };
  // The minimum of 1.96 is the lowest and is shown rounded, as 2. Rain of exactly 30 mm is enough
  // for a message, the text "99" is ignored, and wind of 49.9 stays below its threshold.
  const auto r = risques(R"({"daily": {"time": ["a", "b"], "temperature_2m_min": [5, 1.96],
      "temperature_2m_max": [null, null], "precipitation_sum": [30, "99"], "wind_speed_10m_max": [49.9]}})");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(r[0].starts_with("Température basse prévue (jusqu'à 2 °C) : ")) << r[0];
  EXPECT_TRUE(r[1].starts_with("Fortes précipitations possibles (jusqu'à 30 mm/jour) : ")) << r[1];
  // Values count only for the days listed in time: with an empty list, or none as below, 45 °C
  // raises nothing.
  EXPECT_TRUE(risques(R"({"daily": {"time": [], "temperature_2m_max": [45]}})").empty());
  EXPECT_TRUE(risques(R"({"daily": {"temperature_2m_max": [45]}})").empty());
}

TEST(ReseauMeteo, AdressesDeServiceAcceptees) {
  // With https, a host may be remote and have its own port; plain http is accepted only for this
  // machine, by name or by IPv4 or IPv6 address.
  for (const char* a : {"https://api.open-meteo.com", "https://exemple.org:8443", "http://127.0.0.1:8080",
                        "http://localhost:1", "http://[::1]:99"})
    EXPECT_TRUE(adresseServiceAcceptee(a)) << a;
  for (const char* a : {"http://api.open-meteo.com", "http://127.0.0.1.exemple.org", "https://h/chemin",
                        "ftp://127.0.0.1", "https://", "http://127.0.0.1:", "https://a@b"})
    EXPECT_FALSE(adresseServiceAcceptee(a)) << a;
}

}  // namespace
}  // namespace kemora::test
