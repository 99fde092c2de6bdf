// The hatchery page: spawns in progress first then by laying date, the four cards, the
// hatchings expected within a week, the dialogs' proposals and choices.
#include <algorithm>
#include <cmath>

#include "core/production/figures/figures.hpp"
#include "core/production/figures/geniteur.hpp"
#include "core/production/reproduction/reproduction.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::reproduction {

namespace {

// Zero shows as a dash, so a count not yet recorded does not read as a measured nothing.
std::string nombreOuTiret(double n) { return n > 0 ? afficherNombre(n, 0) : "—"; }

// Gives null for an id without a row, so a spawn whose female is gone can still be shown.
const json::object* chercher(const IndexParId& index, std::string_view id) {
  const auto it = index.find(id);
  return it == index.end() ? nullptr : it->second;
}

// Rounded to a whole percentage before display: 83.4 gives 83, 83.5 gives 84.
std::string pourcent(double n) { return afficherNombre(std::round(n), 0) + " %"; }

}  // namespace

VueEnLignes vue(Store& store) {
  const std::string jour = dateDuJour(store.horloge());
  const std::string annee = jour.substr(0, 4);
  // Last day of the window for expected hatchings: seven days after today, that day included in
  // the comparisons below.
  const std::string semaine = ajouterJours(jour, 7);
  const Lignes table = store.lireTable(cle("reproduction"));
  const Lignes geniteurs = store.lireTable(cle("geniteurs"));
  IndexParId parGeniteur = indexParId(*geniteurs);
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;

  // Pointers to the rows, not copies: sorting moves only pointers, and the handle on the table
  // must live as long as they do.
  std::vector<const json::object*> pontes;
  for (const auto& v : *table) pontes.push_back(&v.get_object());
  // Dates are compared as year-first text. The sort is stable, so spawns of the same group laid on
  // the same day keep their stored order from one display to the next.
  std::stable_sort(pontes.begin(), pontes.end(), [](const auto* a, const auto* b) {
    const bool ea = !terminee(*a), eb = !terminee(*b);
    if (ea != eb) return ea;
    return texteChamp(*a, "datePonte") > texteChamp(*b, "datePonte");
  });

  std::size_t incubation = 0, bientot = 0, alevinage = 0;
  double larvesAlevinage = 0, alevinsAnnee = 0, larvesEcloses = 0, oeufsPondus = 0, alevinsMis = 0, larvesMises = 0;
  // Each flag is set only when its divisor has received a positive number, so the cards never
  // divide by zero and show that the rate is unknown instead.
  bool tauxConnu = false, survieConnue = false;
  json::array attendues;
  std::vector<std::pair<std::string, json::object>> prochaines;
  for (const auto* p : pontes) {
    const json::object& ponte = *p;
    const std::string_view issue = texteChamp(ponte, "issue");
    const bool attente = issue == enAttente;
    const bool rearing = enAlevinage(ponte);
    const double oeufs = nombreChamp(ponte, "nbOeufs"), larves = nombreChamp(ponte, "nbLarves"),
                 alevins = nombreChamp(ponte, "nbAlevins");
    const std::string_view lotId = texteChamp(ponte, "lotId");
    const std::string_view prevue = texteChamp(ponte, "dateEclosionPrevue");
    if (attente) {
      ++incubation;
      // There is no lower limit, so a hatching whose date has passed without being recorded stays
      // in the count. The list of expected hatchings uses the same test, so it has as many entries
      // as this count.
      if (!prevue.empty() && prevue <= std::string_view(semaine)) {
        ++bientot;
      }
    }
    if (rearing) {
      ++alevinage;
      larvesAlevinage += larves;
    }
    if (!lotId.empty() && texteChamp(ponte, "datePonte").substr(0, 4) == annee) alevinsAnnee += alevins;
    // The rate is taken on the totals, not as an average of rates, and a failed spawn weighs in
    // with its eggs and 0 larvae. With 600 larvae from 1000 eggs and a failure of 1000 eggs, it is
    // 600 / 2000 = 30 %. Spawns without an egg count are left out.
    if (!attente && oeufs > 0) {
      tauxConnu = true;
      oeufsPondus += oeufs;
      larvesEcloses += larves;
    }
    // Survival counts only spawns already put into a batch; those still rearing have no fry yet
    // and would pull the figure down. Batches of 400 fry from 500 larvae and 100 from 500 give 500
    // / 1000 = 50 %.
    if (!lotId.empty() && larves > 0) {
      survieConnue = true;
      alevinsMis += alevins;
      larvesMises += larves;
    }
    if (attente && !prevue.empty() && prevue <= std::string_view(semaine)) {
      // Days from today to the expected date, negative once it has passed; a gap that cannot be
      // worked out counts as 0. So 3 reads "dans 3 j", 0 reads "aujourd’hui", and -2 reads
      // "dépassée de 2 j" with "actif" false.
      const int d = ecartJours(jour, prevue).value_or(0);
      const json::object* femelle = chercher(parGeniteur, texteChamp(ponte, "femelleId"));
      prochaines.emplace_back(std::string(prevue), json::object{
          {"id", texteChamp(ponte, "id")},
          {"femelle", libelleGeniteur(femelle)},
          {"detail", std::string(texteChamp(ponte, "code")) + " · ponte du " +
                         afficherDate(texteChamp(ponte, "datePonte")) + " · éclosion prévue le " + afficherDate(prevue)},
          {"badge", d < 0 ? "dépassée de " + std::to_string(-d) + " j" : d == 0 ? std::string("aujourd’hui")
                                                                                 : "dans " + std::to_string(d) + " j"},
          {"actif", d >= 0}});
    }
  }
  // The loop ran in laying order, but incubation differs between species, so the entries are
  // sorted again by expected date. Overdue ones come first.
  std::stable_sort(prochaines.begin(), prochaines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The date served only as sort key and is dropped here; the page receives the objects alone.
  for (auto& [date, entree] : prochaines) attendues.push_back(std::move(entree));

  // The dialogs' choices: active animals, active ponds with their status, the first available one.
  json::array femelles, males, bassins;
  for (const auto& v : *geniteurs) {
    const json::object& g = v.get_object();
    if (!memeStatut(texteChamp(g, "statut"), "Actif")) continue;
    const std::string_view espece = texteChamp(g, "espece");
    // The choice carries the species and its incubation days, from the same figures controler uses
    // for the stored date, so the dialog can work with them before saving.
    json::object choixGeniteur{{"id", texteChamp(g, "id")},
                               {"libelle", libelleGeniteur(&g) + " · " + std::string(espece)},
                               {"espece", espece},
                               {"incubation", figuresEspece(espece).dureeIncubationJours}};
    (texteChamp(g, "sexe") == "Femelle" ? femelles : males).push_back(std::move(choixGeniteur));
  }
  // A view into a pond of the context, valid while contexte is held. It stays empty when no active
  // pond is available, and the page then proposes none.
  std::string_view bassinPropose;
  for (const auto& v : ctx.bassins()) {
    const json::object& b = v.get_object();
    if (!memeStatut(texteChamp(b, "statut"), "Actif")) continue;
    // Ponds that are active but not available stay in the list with their status in the label;
    // only the proposal skips them.
    const StatutBassin statut = statutBassin(ctx, b, jour);
    if (bassinPropose.empty() && statut.disponible) bassinPropose = texteChamp(b, "id");
    bassins.push_back(json::object{{"id", texteChamp(b, "id")},
                                   {"libelle", std::string(texteChamp(b, "code")) + " · " +
                                                   std::string(texteChamp(b, "nom")) + " · " + statut.libelle}});
  }
  std::string delais;
  for (const Espece& e : especes()) {
    // The catch-all species is left out of the indicative delays.
    if (e.cle == "Autre") continue;
    if (!delais.empty()) delais += " · ";
    std::string cleEspece(e.cle);
    // Only the letters A to Z are lowered, by adding 32 ('T' is 84, 't' is 116). Other bytes, such
    // as those of accented letters, pass unchanged.
    for (auto& c : cleEspece) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    delais += cleEspece + " " + std::to_string(e.dureeIncubationJours) + " j";
  }

  // From here on the name vue means this local value, not the function.
  VueEnLignes vue;
  vue.autres = json::object{
      {"cartes",
       json::array{carteStat("En incubation", afficherCompte(incubation),
                             afficherCompte(bientot) + " éclosion(s) sous 7 jours"),
                   carteStat("En alevinage", afficherCompte(alevinage), afficherNombre(larvesAlevinage, 0) + " larve(s)"),
                   carteStat("Alevins " + annee, afficherNombre(alevinsAnnee, 0), "mis en lot cette année"),
                   carteStat("Taux d’éclosion", tauxConnu ? pourcent(larvesEcloses / oeufsPondus * 100) : "—",
                             survieConnue ? "survie larvaire " + pourcent(alevinsMis / larvesMises * 100)
                                          : std::string("survie larvaire non calculée"))}},
      {"attendues", std::move(attendues)},
      {"nouveau", nouveau(store)},
      {"aujourdhui", jour},
      {"delais", "Délais indicatifs ponte → éclosion (à 27–29 °C) : " + delais +
                     ". Plus l’eau est froide, plus l’incubation est longue."},
      {"bassinPropose", bassinPropose},
      {"options", json::object{{"femelles", std::move(femelles)},
                               {"males", std::move(males)},
                               {"bassins", std::move(bassins)},
                               {"methodes", choix(methodes)},
                               {"issues", choix(issues)},
                               {"stades", choix(stades())}}},
  };
  // Spawns in progress first, then by laying date: a row is built only when a page shows it.
  vue.nombre = pontes.size();
  // The rows are built after this function has returned. pontes points into table and parGeniteur
  // into geniteurs, so both handles are captured although the body does not name them; dropping
  // either would leave dangling pointers. The index must be below vue.nombre.
  vue.ligne = [table, geniteurs, contexte, parGeniteur = std::move(parGeniteur), pontes = std::move(pontes),
               jour](std::size_t i) -> json::object {
    const json::object& ponte = *pontes[i];
    const std::string_view issue = texteChamp(ponte, "issue");
    const bool attente = issue == enAttente;
    const bool rearing = enAlevinage(ponte);
    const double oeufs = nombreChamp(ponte, "nbOeufs"), larves = nombreChamp(ponte, "nbLarves"),
                 alevins = nombreChamp(ponte, "nbAlevins");
    const std::string_view lotId = texteChamp(ponte, "lotId");
    const std::string_view prevue = texteChamp(ponte, "dateEclosionPrevue");
    // Used only for a spawn still waiting, so the 0 that stands for a missing gap does not show on
    // the others.
    const int d = ecartJours(jour, prevue).value_or(0);
    const json::object* femelle = chercher(parGeniteur, texteChamp(ponte, "femelleId"));
    const std::string_view maleId = texteChamp(ponte, "maleId");
    const json::object* lot = contexte->lot(lotId);
    // An unknown female gives an empty species, which the proposed name below has to allow for.
    const std::string_view espece = femelle ? texteChamp(*femelle, "espece") : std::string_view();
    std::string eclosion, eclosionDetail;
    // A waiting spawn shows its expected date and the days left; any other shows the recorded
    // hatching date and an empty detail.
    if (attente) {
      eclosion = afficherDate(prevue);
      eclosionDetail = d >= 0 ? "prévue dans " + std::to_string(d) + " j" : "dépassée";
    } else {
      eclosion = afficherDate(texteChamp(ponte, "dateEclosion"));
    }
    const double poids = nombreChamp(ponte, "poidsOeufs");
    std::string nomPropose = "Alevins " + std::string(espece) + " " + std::string(texteChamp(ponte, "code"));
    // Built again without the species, as the first form would leave two spaces in a row.
    if (espece.empty()) nomPropose = "Alevins " + std::string(texteChamp(ponte, "code"));
    // A batch that is named but cannot be found still shows "✓ lot", so the spawn does not look
    // free. "supprimable" uses the same test as refusSuppression, which decides again at deletion.
    // The proposed larvae are 0.6 times the eggs, rounded: 1000 eggs give 600, and no egg count
    // gives 0.
    return json::object{
        {"id", texteChamp(ponte, "id")},
        {"code", texteChamp(ponte, "code")},
        {"fiche", ponte},
        {"femelle", libelleGeniteur(femelle)},
        {"espece", espece},
        {"male", maleId.empty() ? std::string("—") : libelleGeniteur(chercher(parGeniteur, maleId))},
        {"methode", texteChamp(ponte, "methode")},
        {"ponte", afficherDate(texteChamp(ponte, "datePonte"))},
        {"datePonte", texteChamp(ponte, "datePonte")},
        {"dateEclosionPrevue", prevue},
        {"oeufs", nombreOuTiret(oeufs)},
        {"poidsOeufs", poids > 0 ? afficherNombre(poids, 0) + " g" : std::string()},
        {"eclosion", eclosion},
        {"eclosionDetail", eclosionDetail},
        {"issue", attente ? std::string("En incubation") : std::string(issue)},
        {"reussie", issue == "Éclosion réussie"},
        {"alevinage", rearing},
        {"enAttente", attente},
        {"larvesAlevins", nombreOuTiret(larves) + " / " + nombreOuTiret(alevins)},
        {"lot", lotId.empty() ? std::string() : lot ? "✓ " + std::string(texteChamp(*lot, "code")) : std::string("✓ lot")},
        {"supprimable", lotId.empty()},
        {"nbOeufs", oeufs},
        {"nbLarves", larves},
        {"larvesProposees", std::round(0.6 * oeufs)},
        {"nomPropose", nomPropose},
        {"statut", terminee(ponte) ? "Terminés" : "En cours"},
        {"recherche", texteRecherche(ponte, {"code", "methode", "issue"}, {libelleGeniteur(femelle)})},
    };
  };
  return vue;
}

}  // namespace kemora::reproduction
