// The broodstock page: rows in table order with their spawns, the four cards, the form's
// choices; and the animal sheet with its spawns and health records.
#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/production/figures/geniteur.hpp"
#include "core/production/geniteurs/geniteurs.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/store/refus.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::geniteurs {

namespace {

// Running totals over the spawns of one animal. vue fills only pontes and alevins, for its rows;
// feuille fills all the fields for the sheet.
struct Reproductions {
  std::size_t pontes = 0;
  double oeufs = 0, larves = 0, alevins = 0;
  std::string derniere;  // latest datePonte
};

// A weight of 0 is what a new form starts with, so it reads as not weighed and gives a dash, as a
// negative one does.
std::string grammes(double poids) { return poids > 0 ? afficherNombre(poids, 0) + " g" : "—"; }

// An id that matches no pond and a pond without a name both give the dash. The row builder in vue
// compares with this same dash to keep it out of the search text, so the two must change together.
std::string nomBassin(const IndexParId& bassins, std::string_view id) {
  const auto b = bassins.find(id);
  const std::string_view nom = b == bassins.end() ? std::string_view() : texteChamp(*b->second, "nom");
  return nom.empty() ? "—" : std::string(nom);
}

}  // namespace

// Works in three steps: the spawns are totalled per animal, one pass over the animals counts the
// cards and notes each one's totals, then the choices are listed. Rows are left to a function that
// is called later with a row number.
VueEnLignes vue(Store& store) {
  const std::string jour = dateDuJour(store.horloge());
  const Lignes table = store.lireTable(cle("geniteurs"));
  const Lignes bassins = store.lireTable(cle("bassins"));
  const Lignes fermes = store.lireTable(cle("fermes"));
  const Lignes pontes = store.lireTable(cle("reproduction"));
  IndexParId bassinsParId = indexParId(*bassins);

  // The keys are views into the texts of pontes, so that table has to be held for as long as the
  // map is used.
  std::unordered_map<std::string_view, Reproductions> parAnimal;
  double alevinsTotal = 0;
  for (const auto& v : *pontes) {
    const json::object& p = v.get_object();
    const double alevins = nombreChamp(p, "nbAlevins");
    // The card total takes each spawn once, while the loop below credits it to both parents. A
    // spawn of 500 fingerlings adds 500 to the card and 500 to the female and the male alike, so
    // the rows can add up to more than the card. A spawn that names no parent still counts in the
    // card.
    alevinsTotal += alevins;
    for (const char* parent : {"femelleId", "maleId"})
      if (const std::string_view id = texteChamp(p, parent); !id.empty()) {
        // The first spawn met for an animal creates its entry with zero totals.
        Reproductions& r = parAnimal[id];
        ++r.pontes;
        r.alevins += alevins;
      }
  }

  // Each animal's spawns and fingerlings, in table order, found in the pass that counts the cards.
  std::vector<std::pair<std::size_t, double>> reproductions;
  reproductions.reserve(table->size());
  std::set<std::string_view> especesActives;
  std::size_t actifs = 0, femelles = 0, males = 0, sortis = 0;
  // Each turn appends exactly one pair to reproductions, so pair i belongs to animal i of the
  // table. The row function relies on this; skipping an animal here would shift the figures of
  // those after it.
  for (const auto& v : *table) {
    const json::object& g = v.get_object();
    const bool actif = memeStatut(texteChamp(g, "statut"), "Actif");
    const bool femelle = texteChamp(g, "sexe") == "Femelle";
    // Females, males and species are counted among active animals only, so femelles + males equals
    // actifs. A sex other than "Femelle" counts as male, in line with symboleSexe.
    if (actif) {
      ++actifs;
      especesActives.insert(texteChamp(g, "espece"));
      (femelle ? femelles : males) += 1;
    } else {
      ++sortis;
    }
    const auto r = parAnimal.find(texteChamp(g, "id"));
    // An animal without spawns has no entry in the map and gets a pair of zeros, which keeps the
    // positions aligned.
    if (r == parAnimal.end()) reproductions.emplace_back(0, 0);
    else reproductions.emplace_back(r->second.pontes, r->second.alevins);
  }

  json::array optionsEspeces, optionsFermes, optionsBassins;
  for (const Espece& e : especes()) {
    json::array souches;
    for (auto s : e.souches) souches.emplace_back(s);
    optionsEspeces.push_back(json::object{{"valeur", e.cle}, {"libelle", e.nom}, {"souches", std::move(souches)}});
  }
  for (const auto& v : *fermes) {
    const json::object& f = v.get_object();
    optionsFermes.push_back(json::object{
        {"id", texteChamp(f, "id")},
        {"libelle", std::string(texteChamp(f, "code")) + " · " + std::string(texteChamp(f, "nom"))}});
  }
  for (const auto& v : *bassins) {
    const json::object& b = v.get_object();
    // Only active ponds are offered. An animal may still sit in an inactive one, which controler
    // accepts as long as the pond is unchanged.
    if (!memeStatut(texteChamp(b, "statut"), "Actif")) continue;
    // The pond's fermeId goes with the choice, since saving moves the animal to that farm.
    optionsBassins.push_back(json::object{
        {"id", texteChamp(b, "id")},
        {"libelle", std::string(texteChamp(b, "code")) + " · " + std::string(texteChamp(b, "nom"))},
        {"fermeId", texteChamp(b, "fermeId")}});
  }
  VueEnLignes vue;
  vue.autres = json::object{
      {"cartes", json::array{carteStat("Géniteurs actifs", afficherCompte(actifs),
                                       afficherCompte(especesActives.size()) + " espèce(s)"),
                             carteStat("Femelles", afficherCompte(femelles), "pondeuses"),
                             carteStat("Mâles", afficherCompte(males), "reproducteurs"),
                             carteStat("Alevins obtenus", afficherNombre(alevinsTotal, 0),
                                       afficherCompte(sortis) + " géniteur(s) sorti(s)")}},
      {"nouveau", nouveau(store)},
      {"aujourdhui", jour},
      {"options", json::object{{"especes", std::move(optionsEspeces)},
                               {"sexe", choix(sexes)},
                               {"origine", choix(origines)},
                               {"motifsSortie", choix(motifsSortieGeniteur())},
                               {"fermes", std::move(optionsFermes)},
                               {"bassins", std::move(optionsBassins)}}},
  };
  // Animals in table order: a row is built only when a page shows it.
  vue.nombre = table->size();
  // The function outlives this call, so it captures its own table, bassins, index and day. bassins
  // is not read in the body, but the index points at its records and needs them kept. The index
  // and the totals are moved in, so they must not be used after this line.
  vue.ligne = [table, bassins, bassinsParId = std::move(bassinsParId), reproductions = std::move(reproductions),
               jour](std::size_t i) -> json::object {
    const json::object& g = (*table)[i].get_object();
    const bool actif = memeStatut(texteChamp(g, "statut"), "Actif");
    // Same position as in the table: row 4 takes pair 4 from the counting pass.
    const auto [pontes, alevins] = reproductions[i];
    const std::string bassin = nomBassin(bassinsParId, texteChamp(g, "bassinId"));
    const std::string_view naissance = texteChamp(g, "dateNaissance");
    return json::object{
        {"id", texteChamp(g, "id")},
        {"code", texteChamp(g, "code")},
        {"fiche", g},
        {"symbole", symboleSexe(g)},
        {"identifiant", texteChamp(g, "identifiant")},
        {"detail", joindreNonVides({texteChamp(g, "nom").empty() ? texteChamp(g, "signes") : texteChamp(g, "nom")})},
        {"libelle", libelleGeniteur(&g)},
        {"espece", texteChamp(g, "espece")},
        {"souche", joindreNonVides({texteChamp(g, "souche")})},
        {"sexe", texteChamp(g, "sexe")},
        {"age", naissance.empty() ? std::string("—") : ageEnTexte(naissance, jour)},
        {"poids", grammes(nombreChamp(g, "poids"))},
        {"bassin", bassin},
        {"reproductions", afficherCompte(pontes)},
        {"alevins", afficherNombre(alevins, 0) + " alevin(s)"},
        {"statutTexte", texteChamp(g, "statut")},
        {"actif", actif},
        {"statut", actif ? "Actifs" : "Sortis"},
        {"recherche", texteRecherche(g, {"code", "identifiant", "nom", "espece", "souche", "sexe", "signes"},
                                     {bassin == "—" ? std::string_view() : std::string_view(bassin)})},
    };
  };
  return vue;
}

// Reads only and writes nothing. The index over the whole breeder table serves twice, to find the
// animal and later to name its partner in each spawn. An id found in no record is refused, where
// the other lookups fall back on a dash or a fixed text.
json::object feuille(Store& store, std::string_view id) {
  const std::string jour = dateDuJour(store.horloge());
  const Lignes table = store.lireTable(cle("geniteurs"));
  const IndexParId parId = indexParId(*table);
  const auto trouve = parId.find(id);
  if (trouve == parId.end()) throw Refus("Géniteur introuvable.");
  const json::object& g = *trouve->second;

  // The animal's spawns, latest laying first.
  std::vector<const json::object*> siennes;
  Reproductions rep;
  for (const auto& v : *store.lireTable(cle("reproduction"))) {
    const json::object& p = v.get_object();
    // A spawn belongs to the animal whether it is the female or the male, the same test as in
    // historique.
    if (texteChamp(p, "femelleId") != id && texteChamp(p, "maleId") != id) continue;
    siennes.push_back(&p);
    ++rep.pontes;
    // Eggs, larvae and fingerlings are summed separately: spawns with 1000, 0 and 500 fingerlings
    // give 1500 on the sheet.
    rep.oeufs += nombreChamp(p, "nbOeufs");
    rep.larves += nombreChamp(p, "nbLarves");
    rep.alevins += nombreChamp(p, "nbAlevins");
    // The test is strict and derniere starts empty, so a spawn without a date never replaces it
    // and derniere stays empty when none is dated.
    if (texteChamp(p, "datePonte") > std::string_view(rep.derniere)) rep.derniere = texteChamp(p, "datePonte");
  }
  // The order is descending on the date text, so undated spawns come last. A stable sort keeps
  // table order among spawns of the same day.
  std::stable_sort(siennes.begin(), siennes.end(), [](const auto* a, const auto* b) {
    return texteChamp(*a, "datePonte") > texteChamp(*b, "datePonte");
  });
  json::array reproductions;
  for (const auto* p : siennes) {
    // The partner is the other side of the spawn: maleId when this animal is the female, femelleId
    // otherwise. A partner that is not in the table is shown as "Géniteur non retrouvé" and the
    // spawn stays listed.
    const bool estLaFemelle = texteChamp(*p, "femelleId") == id;
    const auto partenaire = parId.find(texteChamp(*p, estLaFemelle ? "maleId" : "femelleId"));
    reproductions.push_back(json::object{
        {"id", texteChamp(*p, "id")},
        {"date", afficherDate(texteChamp(*p, "datePonte"))},
        {"methode", texteChamp(*p, "methode")},
        {"partenaire", libelleGeniteur(partenaire == parId.end() ? nullptr : partenaire->second)},
        {"oeufs", afficherNombre(nombreChamp(*p, "nbOeufs"), 0)},
        {"issue", texteChamp(*p, "issue")},
        {"larvesAlevins", afficherNombre(nombreChamp(*p, "nbLarves"), 0) + " / " +
                              afficherNombre(nombreChamp(*p, "nbAlevins"), 0)}});
  }

  // Its health records, newest first.
  std::vector<const json::object*> soins;
  for (const auto& v : *store.lireTable(cle("sante"))) {
    const json::object& s = v.get_object();
    // Both fields are tested, as in historique, so that a record aimed at something else is left
    // out even if it holds this geniteurId. Planned care is kept, and marked "(planifié)" below.
    if (texteChamp(s, "cible") == "Géniteur" && texteChamp(s, "geniteurId") == id) soins.push_back(&s);
  }
  std::stable_sort(soins.begin(), soins.end(),
                   [](const auto* a, const auto* b) { return texteChamp(*a, "date") > texteChamp(*b, "date"); });
  json::array sante;
  for (const auto* s : soins) {
    const std::string_view rappel = texteChamp(*s, "prochainRappel");
    sante.push_back(json::object{
        {"id", texteChamp(*s, "id")},
        {"date", afficherDate(texteChamp(*s, "date"))},
        {"type", std::string(texteChamp(*s, "type")) + (memeStatut(texteChamp(*s, "statut"), "Planifié") ? " (planifié)" : "")},
        {"motif", joindreNonVides({texteChamp(*s, "motif"), texteChamp(*s, "produit")}, " · ")},
        {"intervenant", joindreNonVides({texteChamp(*s, "veterinaire")})},
        {"rappel", rappel.empty() ? std::string("—") : afficherDate(rappel)}});
  }

  const IndexParId fermes = indexParId(*store.lireTable(cle("fermes")));
  const IndexParId bassins = indexParId(*store.lireTable(cle("bassins")));
  const auto ferme = fermes.find(texteChamp(g, "fermeId"));
  const std::string_view naissance = texteChamp(g, "dateNaissance");
  std::string age = naissance.empty() ? std::string("—") : ageEnTexte(naissance, jour);
  // The field must be present and a boolean before get_bool may read it, so the order of these
  // tests matters. Records without the flag show the age unmarked.
  if (g.contains("naissanceEstimee") && g.at("naissanceEstimee").is_bool() && g.at("naissanceEstimee").get_bool())
    age += " (estimé)";
  // Without a dated spawn there is no gap to compute, and the card then reads "aucune" in place of
  // a number of days.
  const auto ecart = rep.derniere.empty() ? std::nullopt : ecartJours(rep.derniere, jour);
  // A copy, so the exit details can be appended for display without touching the record.
  std::string statut(texteChamp(g, "statut"));
  // After an exit the stored status is the choice made in sortie, and the line adds the date and
  // the free text to it. An empty free text gives "(sans motif)".
  if (!memeStatut(statut, "Actif")) {
    const std::string_view motif = texteChamp(g, "motifSortie");
    statut += " le " + afficherDate(texteChamp(g, "dateSortie")) + " (" +
              (motif.empty() ? std::string("sans motif") : std::string(motif)) + ")";
  }
  const std::string_view entree = texteChamp(g, "dateEntree");
  // Numbers and dates leave here already formatted as text, so the sheet can be shown as it is.
  // The productivity lines use the totals of the spawn loop, and the age and status texts are
  // those completed above.
  return json::object{
      {"id", id},
      {"eyebrow", "FICHE GÉNITEUR · " + std::string(texteChamp(g, "code"))},
      {"titre", std::string(symboleSexe(g)) + " " + libelleGeniteur(&g)},
      {"cartes",
       json::array{carteStat("Espèce / souche", std::string(texteChamp(g, "espece")),
                             texteChamp(g, "souche").empty() ? "Souche non précisée" : texteChamp(g, "souche")),
                   carteStat("Sexe / âge", std::string(texteChamp(g, "sexe")), age),
                   carteStat("Poids", grammes(nombreChamp(g, "poids")), "dernier poids noté"),
                   carteStat("Reproductions", afficherCompte(rep.pontes),
                             ecart ? "dernière il y a " + std::to_string(*ecart) + " j" : std::string("aucune"))}},
      {"identification",
       json::array{"Identifiant : " + std::string(texteChamp(g, "identifiant")),
                   "Nom : " + joindreNonVides({texteChamp(g, "nom")}),
                   "Ferme : " + (ferme == fermes.end() ? std::string("—") : joindreNonVides({texteChamp(*ferme->second, "nom")})) +
                       " · bassin : " + nomBassin(bassins, texteChamp(g, "bassinId")),
                   "Origine : " + std::string(texteChamp(g, "origine")) + " · entré le " +
                       (entree.empty() ? std::string("—") : afficherDate(entree)),
                   "Signes particuliers : " + joindreNonVides({texteChamp(g, "signes")})}},
      {"productivite", json::array{"Œufs estimés : " + afficherNombre(rep.oeufs, 0),
                                   "Larves écloses : " + afficherNombre(rep.larves, 0),
                                   "Alevins obtenus : " + afficherNombre(rep.alevins, 0), "Statut : " + statut}},
      {"reproductions", std::move(reproductions)},
      {"sante", std::move(sante)},
  };
}

}  // namespace kemora::geniteurs
