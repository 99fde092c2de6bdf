// The alert engine: the rules in their fixed order, the backup rule, the stable sort by priority,
// and the list kept until a table it reads changes.
#include <algorithm>

#include "core/oversight/alertes/regles.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"

namespace kemora {

namespace json = boost::json;

// The same thirteen tables are listed as keys in garderAvecAlertes. A table added for a new rule
// has to go in both places, or its changes would not refresh the kept list.
const std::vector<std::string_view> tablesAlertes{"bassins",      "lots",        "geniteurs",    "sante",
                                                  "echantillonnages", "eau",     "reproduction", "distributions",
                                                  "production",   "stocks",      "ventes",       "encaissements",
                                                  "maintenances"};

namespace alertes {

// Members are initialised in the order the struct declares them, so geniteursParId must stay
// declared after geniteurs, whose rows it indexes.
Donnees::Donnees(Store& store, std::string_view j)
    : jour(j),
      ctx(contexteProduction(store)),
      geniteurs(store.lireTable(cle("geniteurs"))),
      eau(store.lireTable(cle("eau"))),
      reproduction(store.lireTable(cle("reproduction"))),
      stocks(store.lireTableControlee(cle("stocks")).lignes),
      encaissements(store.lireTableControlee(cle("encaissements")).lignes),
      maintenances(store.lireTableControlee(cle("maintenances")).lignes),
      geniteursParId(indexParId(*geniteurs)) {
  // The pointers lead into the lots held by ctx, so they are valid as long as this object keeps
  // its context.
  for (const auto& v : ctx->lots()) {
    const json::object& lot = v.get_object();
    if (memeStatut(texteChamp(lot, "statut"), "En cours")) lotsEnCours.push_back(&lot);
  }
}

// The states are computed at the first call and reused afterwards, so a run in which no rule asks
// for them never pays for them. The returned reference lives as long as this object.
const std::vector<std::pair<const json::object*, EtatLot>>& Donnees::etats() const {
  if (!etats_) {
    etats_.emplace();
    etats_->reserve(lotsEnCours.size());
    for (const json::object* lot : lotsEnCours) etats_->emplace_back(lot, etatDuLot(*ctx, *lot));
  }
  return *etats_;
}

// Stops at the first key with an element. The answer decides whether the backup rule applies at
// all.
bool storeNonVide(Store& store) {
  for (const std::string& c : store.clesSauvegardees())
    if (store.nombreElements(c) > 0) return true;
  return false;
}

namespace {

using Regle = void (*)(const Donnees&, std::vector<Alerte>&);

// Rules 1 to 13, in order, before the sort.
std::vector<Alerte> alertesDesRegistres(Store& store, std::string_view jour) {
  // One set of data serves all thirteen rules, so the tables are read once and the batch states
  // computed at most once. The order of the list below is the order of alerts with equal priority.
  const Donnees d(store, jour);
  std::vector<Alerte> a;
  for (Regle regle : {regleEau, regleMortalite, regleRappels, reglePlanifies, regleDelaisAttente, regleDensite,
                      regleCroissance, regleEclosions, regleSeuilsStock, regleAutonomie, regleSansRation,
                      regleImpayes, regleMaintenances})
    regle(d, a);
  return a;
}

// The same rules, each kept until one of the tables it reads changes, so a write computes again
// only the rules that read its table (a water reading: rule 1 alone). The shared data are built
// only when a rule has to run.
class ReglesGardees {
 public:
  // The day is copied into a string because it becomes part of each rule's key.
  ReglesGardees(Store& store, std::string_view jour) : store_(store), jour_(jour) {}

  std::vector<Alerte> toutes() {
    std::vector<Alerte> a;
    // Copies the alerts out of the kept list, so the later sort by priority never touches what the
    // store keeps.
    const auto ajouter = [&](const std::shared_ptr<const std::vector<Alerte>>& r) { a.insert(a.end(), r->begin(), r->end()); };
    const std::string_view lots = "lots", bassins = "bassins", sante = "sante", geniteurs = "geniteurs",
                           distributions = "distributions";
    // The calls follow the same order as alertesDesRegistres, so both ways give the same list. The
    // tables named after a rule must cover everything it reads, or it would go on showing old
    // alerts.
    ajouter(garder("eau", regleEau, bassins, lots, "eau"));
    ajouter(garderProduction("mortalite", regleMortalite));
    ajouter(garder("rappels", regleRappels, sante, lots, geniteurs));
    ajouter(garder("planifies", reglePlanifies, sante, lots, geniteurs));
    ajouter(garder("attente", regleDelaisAttente, sante, lots));
    ajouter(garderProduction("densite", regleDensite));
    ajouter(garderProduction("croissance", regleCroissance));
    ajouter(garder("eclosions", regleEclosions, "reproduction", geniteurs));
    ajouter(garder("seuils", regleSeuilsStock, "stocks"));
    ajouter(garder("autonomie", regleAutonomie, "stocks", distributions));
    // The ponds are listed because the alert's detail names them: renaming a pond must refresh it.
    ajouter(garder("sansRation", regleSansRation, lots, distributions, bassins));
    ajouter(garder("impayes", regleImpayes, "ventes", "encaissements"));
    ajouter(garder("maintenances", regleMaintenances, "maintenances"));
    return a;
  }

 private:
  template <class... Tables>
  std::shared_ptr<const std::vector<Alerte>> garder(std::string_view nom, Regle regle, Tables... tables) {
    // The day is in the key because the rules compare dates with today; on a new day the lists are
    // computed again even if no table changed.
    return store_.garder<std::vector<Alerte>>("alerte " + std::string(nom) + " " + jour_,
                                              {cle(std::string_view(tables))...}, [&] {
                                                std::vector<Alerte> a;
                                                regle(donnees(), a);
                                                return a;
                                              });
  }
  // Rules over the batch state: every table of the production context.
  std::shared_ptr<const std::vector<Alerte>> garderProduction(std::string_view nom, Regle regle) {
    // The tables are passed one by one because garder takes them as separate arguments. An eighth
    // production table would have to be added here too.
    const auto& t = tablesProduction;
    return garder(nom, regle, t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
  }
  const Donnees& donnees() {
    // Built by the first rule that has to run, then shared by the following ones. When every list
    // is still valid, no table is loaded here.
    if (!donnees_) donnees_.emplace(store_, jour_);
    return *donnees_;
  }

  Store& store_;
  std::string jour_;
  std::optional<Donnees> donnees_;
};

// Rule 14: no backup, or one older than 7 days, of a store that holds something.
std::optional<Alerte> alerteSauvegarde(Store& store, std::string_view jour, bool nonVide) {
  // An empty store has nothing to lose, so a fresh installation gets no backup warning.
  if (!nonVide) return std::nullopt;
  const std::optional<std::string> stamp = store.lireTexte(cleSauvegardeDerniere);
  // A stamp that does not start with a date counts as no backup, as on the settings panel.
  const std::optional<int> age = stamp ? ecartJours(std::string_view(*stamp).substr(0, 10), jour) : std::nullopt;
  const bool aucune = !age;
  // An age of 7 days gives no alert, 8 to 30 days "Information", 31 or more "Attention"; having no
  // dated backup is also "Attention".
  if (!aucune && *age <= 7) return std::nullopt;
  return Alerte{"sauvegarde",
                aucune || *age > 30 ? "Attention" : "Information",
                "Sauvegarde",
                aucune ? "Aucune sauvegarde des données" : "Dernière sauvegarde il y a " + std::to_string(*age) + " jours",
                "Paramètres › Données et sauvegardes : sauvegardez, puis copiez le dossier « KEMORA Sauvegardes » sur une "
                "clé USB",
                "parametres",
                "Paramètres › Données et sauvegardes : sauvegardez ; le fichier arrive dans les téléchargements du "
                "navigateur : copiez-le sur une clé USB"};
}

void trier(std::vector<Alerte>& a) {
  // Stability matters: for "Information", "Urgent" A, "Attention", "Urgent" B, the result is A, B,
  // "Attention", "Information", with A still before B.
  std::stable_sort(a.begin(), a.end(),
                   [](const Alerte& x, const Alerte& y) { return rangPriorite(x.priorite) < rangPriorite(y.priorite); });
}

// Rules 1 to 13 as given, then the backup rule, then the stable sort by priority.
std::vector<Alerte> finir(Store& store, std::string_view jour, bool nonVide, std::vector<Alerte> a) {
  // Added before the sort, so the backup alert takes its place by priority and comes last among
  // its equals.
  if (auto s = alerteSauvegarde(store, jour, nonVide)) a.push_back(std::move(*s));
  trier(a);
  return a;
}

}  // namespace
}  // namespace alertes

int rangPriorite(std::string_view priorite) {
  if (priorite == "Urgent") return 0;
  if (priorite == "Attention") return 1;
  return 2;
}

std::vector<Alerte> calculerAlertes(Store& store, std::string_view aujourdhui) {
  // Computes every rule afresh for the given date and keeps nothing, unlike alertesDuJour.
  return alertes::finir(store, aujourdhui, alertes::storeNonVide(store), alertes::alertesDesRegistres(store, aujourdhui));
}

std::shared_ptr<const std::vector<Alerte>> alertesDuJour(Store& store) {
  // Two levels of keeping: the finished list, and under it one list per rule. When a table
  // changes, the finished list is rebuilt, but only the rules tied to that table run again. The
  // store's garder is therefore called from within another garder computation.
  return alertes::garderAvecAlertes<std::vector<Alerte>>(
      store, "alertes", [&](std::string_view jour, bool nonVide) {
        return alertes::finir(store, jour, nonVide, alertes::ReglesGardees(store, jour).toutes());
      });
}

std::size_t alertesASuivre(const std::vector<Alerte>& a) {
  // Tests for "not Information" rather than for the two higher levels, so an unknown priority is
  // counted here although it sorts with "Information".
  return static_cast<std::size_t>(
      std::count_if(a.begin(), a.end(), [](const Alerte& x) { return x.priorite != "Information"; }));
}

json::array registresIllisiblesAlertes(Store& store) {
  json::array avertissements;
  for (std::string_view t : tablesAlertes)
    if (store.estEndommagee(cle(t))) avertissements.emplace_back(avertissementRegistreIllisible(cle(t)));
  return avertissements;
}

json::object versJson(const Alerte& a) {
  json::object o{{"id", a.id},       {"priorite", a.priorite}, {"domaine", a.domaine},
                 {"titre", a.titre}, {"detail", a.detail},     {"module", a.module}};
  // The key is present only when the browser has its own text.
  if (!a.detailNavigateur.empty()) o["detailNavigateur"] = a.detailNavigateur;
  return o;
}

}  // namespace kemora
