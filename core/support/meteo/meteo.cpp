// The weather page's commands. The two network requests are deferred commands: the core goes on
// with other commands while they wait, and an answer to a request that is no longer the latest
// of its kind is dropped, so a late answer for the previous town never overwrites the cache.
#include "core/support/meteo/meteo.hpp"

#include "core/registre/arguments.hpp"
#include "core/store/cles.hpp"
#include "core/store/refus.hpp"

namespace kemora::meteo {

namespace {

// These two keys number forecasts and searches separately, so a new search does not make a pending
// forecast stale.
constexpr std::string_view demandePrevisions = "meteo.previsions";
constexpr std::string_view demandeRecherche = "meteo.recherche";

std::uint64_t nouvelleDemande(Noyau& noyau, std::string_view sorte) {
  // Inserts 0 for a kind not seen yet and leaves an existing counter alone, so the first request
  // gets number 1.
  auto it = noyau.dernieresDemandes.try_emplace(std::string(sorte), 0).first;
  return ++it->second;
}

bool estDerniere(Noyau& noyau, std::string_view sorte, std::uint64_t numero) {
  auto it = noyau.dernieresDemandes.find(sorte);
  return it != noyau.dernieresDemandes.end() && it->second == numero;
}

std::string_view sansEspaces(std::string_view t) {
  const auto debut = t.find_first_not_of(" \t\r\n");
  // Leaving here on blank text guarantees that the last search below finds a character. For "
  // Niamey " the first is at 1 and the last at 6, which gives a length of 6.
  if (debut == std::string_view::npos) return {};
  return t.substr(debut, t.find_last_not_of(" \t\r\n") - debut + 1);
}

std::size_t caracteres(std::string_view t) {
  std::size_t n = 0;
  // Counts the bytes that do not continue a UTF-8 character: "Sé" takes three bytes and counts as
  // 2.
  for (unsigned char c : t) n += (c & 0xC0) != 0x80;
  return n;
}

// Parts that are missing, blank or not text are left out with their punctuation: a town without
// "admin1" reads "Niamey (Niger)".
std::string libelleResultat(const json::object& ville) {
  auto texte = [&](std::string_view nom) {
    const json::value* v = ville.if_contains(nom);
    return v && v->is_string() ? std::string(sansEspaces(v->get_string())) : std::string();
  };
  std::string t = texte("name");
  if (const std::string a = texte("admin1"); !a.empty()) t += " · " + a;
  if (const std::string c = texte("country"); !c.empty()) t += " (" + c + ")";
  return t;
}

json::value perimee() { return json::object{{"perime", true}}; }

// Works in three stages. The core prepares the address and the number, the returned task makes the
// request with copies alone and never touches the core, and the function it returns gets the core
// back to store and show the result.
TravailDiffere actualiser(Noyau& noyau, const json::object&) {
  const json::object ville = villeChoisie(noyau.store);
  // The town was checked as it was read: its query always holds finite degrees.
  const std::string adresse = *adressePrevisions(noyau.reseau, ville);
  const auto delai = noyau.reseau.delai;
  const std::uint64_t numero = nouvelleDemande(noyau, demandePrevisions);
  return [=](const std::atomic<bool>& abandon) -> Finition {
    ResultatPrevisions resultat = lirePrevisions(requeteGet(adresse, delai, &abandon));
    return [=, resultat = std::move(resultat)](Noyau& k) -> json::value {
      // Comes before any use of the answer, so a stale failure is dropped just like a stale
      // success.
      if (!estDerniere(k, demandePrevisions, numero)) return perimee();
      // The cache is not written on failure, so the page is rebuilt from what the store already
      // holds.
      if (!resultat.reponse) return json::object{{"ok", false}, {"message", resultat.erreur}, {"vue", vue(k.store)}};
      json::object cache{{"ville", ville}, {"meteo", *resultat.reponse}, {"date", k.store.maintenantIso()}};
      // A failed write still counts as success with a warning, and the page is drawn from the
      // forecast in memory.
      if (!k.store.ecrireTable(cle("meteoCache"), cache))
        return json::object{{"ok", true},
                            {"avertissement",
                             "Prévisions reçues, mais leur enregistrement sur cet ordinateur a échoué : elles ne "
                             "seront pas disponibles hors connexion."},
                            {"vue", vue(k.store, &cache)}};
      return json::object{{"ok", true}, {"vue", vue(k.store)}};
    };
  };
}

TravailDiffere rechercher(Noyau& noyau, const json::object& args) {
  const std::string nom(sansEspaces(texteArgument(args, "nom")));
  if (caracteres(nom) < 2) throw Refus("Saisissez au moins deux caractères.");
  const std::string adresse = adresseRecherche(noyau.reseau, nom);
  const auto delai = noyau.reseau.delai;
  // Numbered after the length check, so a refused entry does not make a search in progress stale.
  const std::uint64_t numero = nouvelleDemande(noyau, demandeRecherche);
  return [=](const std::atomic<bool>& abandon) -> Finition {
    std::optional<json::array> villes = lireRecherche(requeteGet(adresse, delai, &abandon));
    return [=, villes = std::move(villes)](Noyau& k) -> json::value {
      if (!estDerniere(k, demandeRecherche, numero)) return perimee();
      json::array resultats;
      // No value means that the search failed and an empty array that nothing matched, hence the
      // two messages below. The towns were validated on reading, so each is an object.
      if (villes)
        for (const json::value& v : *villes)
          resultats.push_back(json::object{{"ville", v}, {"libelle", libelleResultat(v.get_object())}});
      std::string message;
      if (!villes)
        message = "Recherche impossible hors connexion. Réessayez lorsque le réseau est disponible.";
      else if (resultats.empty())
        message = "Aucune ville trouvée.";
      return json::object{{"resultats", std::move(resultats)}, {"message", message}};
    };
  };
}

json::value choisirVille(Noyau& noyau, const json::object& args) {
  const json::value* ville = args.if_contains("ville");
  // Checked before writing, so a refusal leaves the previous town in place. The town is then
  // stored whole, with its extra fields.
  if (!ville || !villeValide(*ville)) throw Refus("Ville invalide : nom ou coordonnées manquants.");
  if (!noyau.store.ecrireTable(cle("meteoVille"), *ville))
    throw Refus("Enregistrement de la ville impossible : la ville précédente reste choisie.");
  return vue(noyau.store);
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  registre.ajouter("meteo.page", [](Noyau& noyau, const json::object&) -> json::value { return vue(noyau.store); });
  registre.ajouter("meteo.choisirVille", choisirVille);
  registre.ajouterDifferee("meteo.actualiser", actualiser);
  registre.ajouterDifferee("meteo.rechercher", rechercher);
}

}  // namespace kemora::meteo
