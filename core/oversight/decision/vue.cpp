// The business-intelligence figures: one pass over each source's lines.
#include <algorithm>
#include <stdexcept>

#include "core/oversight/decision/decision.hpp"
#include "core/oversight/transformation/rendement.hpp"
#include "core/registre/statuts.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/nombres.hpp"

namespace kemora::decision {

namespace {

// One entry per source of the page. def points into the constexpr array sourcesDecisionnelles, so
// it stays valid for the whole run.
struct Source {
  const SourceDecisionnelle* def;
  Lignes lignes;  // empty for a table that cannot be read
  bool illisible = false;
};

// A plain number: French decimals, no grouping.
std::string nombreSimple(double n) {
  std::string t = afficherNombre(n, 2), r;
  // The separator U+202F takes three bytes in UTF-8: i += 2 plus the loop's own ++i step over all
  // of them. A text of "1", that space, then "234,5" comes out as "1234,5", while other bytes,
  // accents included, pass unchanged.
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t.compare(i, 3, "\u202F") == 0) {
      i += 2;
      continue;
    }
    r += t[i];
  }
  return r;
}

// An absent or unreadable field counts as 0, so one bad line does not spoil the sum: readings of
// 5, nothing and 3 give 8. Each line must already be a JSON object, because get_object converts
// nothing.
double sommeChamp(const json::array& lignes, std::string_view champ) {
  double s = 0;
  for (const auto& v : lignes) s += quantiteLue(v.get_object().if_contains(champ)).value_or(0);
  return s;
}

json::object carte(std::string_view libelle, std::string valeur, std::string note) {
  return json::object{{"libelle", libelle}, {"valeur", std::move(valeur)}, {"note", std::move(note)}};
}

json::object indicateur(std::string_view libelle, std::string valeur, std::string_view source) {
  return json::object{{"libelle", libelle}, {"valeur", std::move(valeur)}, {"source", source}};
}

}  // namespace

// All tables are read once, up front, and every later figure comes from that reading, so the
// cards, bars and source list of one page agree with each other.
json::object vue(Store& store) {
  std::vector<Source> sources;
  sources.reserve(sourcesDecisionnelles.size());
  std::size_t total = 0, avecDonnees = 0;
  std::string illisibles;
  for (const auto& s : sourcesDecisionnelles) {
    TableControlee t = store.lireTableControlee(cle(s.table));
    // Only the lines are moved out of t. Its error flag is still read below, but the line counts
    // must come from sources.back().
    sources.push_back({&s, std::move(t.lignes), t.erreur});
    total += sources.back().lignes->size();
    // The comparison adds 1 for a table with at least one line and 0 otherwise.
    avecDonnees += !sources.back().lignes->empty();
    if (t.erreur) illisibles += (illisibles.empty() ? "" : ", ") + std::string(s.titre);
  }
  // Finds a table by its short name and returns a reference into sources, which must therefore not
  // change while lots, logistique and the others are in use. A name missing from
  // sourcesDecisionnelles throws, so dropping one of the tables named below from that array would
  // make the whole page fail.
  auto lignes = [&](std::string_view table) -> const json::array& {
    for (const auto& s : sources)
      if (s.def->table == table) return *s.lignes;
    throw std::logic_error("source inconnue");
  };

  const json::array& lots = lignes("lots");
  const json::array& logistique = lignes("logistique");
  const json::array& transformations = lignes("transformation");
  const json::array& sante = lignes("sante");
  const json::array& qualite = lignes("qualite");
  // enCours counts a subset of lots, so the subtraction in the card cannot wrap below zero. Every
  // other batch falls in the closed count, whatever its status: 10 lots with 4 running show 6.
  const std::size_t enCours = compterStatut(lots, "statut", "En cours");
  double kg = 0;
  for (const auto& v : lignes("production")) {
    const json::object& r = v.get_object();
    // Units vary from line to line, so each quantity is converted to kilograms before it is added.
    kg += quantiteEnKg(quantiteLue(r.if_contains("quantite")).value_or(0), texteChamp(r, "unite"));
  }

  json::object vue;
  vue["cartes"] = json::array{
      carte("Enregistrements analysés", afficherCompte(total), "Toutes sources confondues"),
      carte("Sources avec données", std::to_string(avecDonnees) + " / " + std::to_string(sources.size()),
            "Modules détectés"),
      carte("Lots en cours", afficherCompte(enCours),
            afficherCompte(lots.size() - enCours) + " lot(s) clôturé(s) · " + afficherNombre(kg, 1) + " kg récoltés"),
      carte("Livraisons effectuées", afficherCompte(compterStatut(logistique, "statut", "Livrée")),
            afficherCompte(logistique.size()) + " livraison(s) au total"),
      carte("Transformations terminées", afficherCompte(compterStatut(transformations, "statut", "Terminée")),
            afficherCompte(transformations.size()) + " opération(s) au total")};

  // Bars of each domain choice, scaled on the longest bar shown with it.
  json::object barres;
  // The same source can have different widths from one choice to the next. With 50 lines it fills
  // 100 % of a domain where it is the longest, but 25 % under "Toutes" if another source has 200.
  for (std::string_view domaine : domaines) {
    // "Toutes" is recognised by its place at the front of domaines, so it must stay first there.
    const bool toutes = domaine == domaines.front();
    // Starting at 1 keeps the division defined when every source shown is empty: the widths are
    // then 0.
    std::size_t max = 1;
    for (const auto& s : sources)
      if (toutes || s.def->domaine == domaine) max = std::max(max, s.lignes->size());
    json::array liste;
    for (const auto& s : sources)
      if (toutes || s.def->domaine == domaine)
        liste.push_back(json::object{{"titre", s.def->titre},
                                     {"lignes", afficherCompte(s.lignes->size())},
                                     {"largeur", static_cast<double>(s.lignes->size()) / static_cast<double>(max) * 100}});
    barres[domaine] = std::move(liste);
  }
  vue["barres"] = std::move(barres);

  // Gives ungrouped digits, unlike the cards. The field is a parameter because the outcome is not
  // held under "statut" everywhere: hatchery lines use "issue" and quality lines "resultat".
  auto compte = [](const json::array& t, std::string_view champ, std::string_view statut) {
    return std::to_string(compterStatut(t, champ, statut));
  };
  vue["indicateurs"] = json::array{
      indicateur("Interventions sanitaires planifiées", compte(sante, "statut", "Planifié"), "Santé & mortalités"),
      indicateur("Pontes en incubation", compte(lignes("reproduction"), "issue", "En attente"), "Écloserie"),
      indicateur("Poissons morts enregistrés", nombreSimple(sommeChamp(sante, "nbMorts")), "Santé & mortalités"),
      indicateur("Livraisons planifiées", compte(logistique, "statut", "Planifiée"), "Logistique"),
      indicateur("Livraisons en cours", compte(logistique, "statut", "En cours"), "Logistique"),
      indicateur("Transformations en cours", compte(transformations, "statut", "En cours"), "Transformation"),
      indicateur("Contrôles non conformes", compte(qualite, "resultat", "Non conforme"), "Qualité"),
      indicateur("Contrôles à vérifier", compte(qualite, "resultat", "À vérifier"), "Qualité")};

  // Without a mean the page shows a dash, so that no result is not mistaken for a yield of 0 %.
  const RendementMoyen r = rendementMoyen(transformations);
  vue["rendement"] = json::object{
      {"valeur", r.moyenne ? afficherNombre(*r.moyenne, 1) + " %" : "—"},
      {"note", std::to_string(r.lignes) +
                   " opération(s) avec quantités entrante et sortante valides · moyenne des rendements individuels "
                   "(ex. poisson frais → fumé), à unité identique"}};

  // illisible is tested before emptiness, since an unreadable table has no lines either and would
  // otherwise be reported as "Aucune donnée".
  json::array etats;
  for (const auto& s : sources)
    etats.push_back(json::object{
        {"titre", s.def->titre},
        {"domaine", s.def->domaine},
        {"lignes", afficherCompte(s.lignes->size())},
        {"etat", s.illisible ? "Format à vérifier" : s.lignes->empty() ? "Aucune donnée" : "Données disponibles"},
        {"illisible", s.illisible}});
  vue["sources"] = std::move(etats);
  // Null when no table reported an error; otherwise one sentence naming the titles gathered during
  // the reading, separated by commas.
  vue["avertissement"] = illisibles.empty() ? json::value(nullptr)
                                            : json::value("Attention : " + illisibles +
                                                          " — format de stockage non reconnu. Ces sources sont exclues "
                                                          "des calculs.");
  return vue;
}

}  // namespace kemora::decision
