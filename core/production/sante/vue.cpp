// The health page: records newest first, the four cards, the week's mortality per batch in
// progress, the calendar of reminders (superseded ones left out) and planned records, the
// batches under a withdrawal period, the form's choices.
#include <algorithm>
#include <map>
#include <tuple>

#include "core/production/figures/figures.hpp"
#include "core/production/figures/geniteur.hpp"
#include "core/production/sante/sante.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::sante {

namespace {

std::string fcfa(double n) { return afficherNombre(n, 0) + " FCFA"; }

// A target other than "Géniteur" is treated as a batch. The result is a view into the record,
// valid only while that record lives.
std::string_view cibleDe(const json::object& s) {
  return texteChamp(s, texteChamp(s, "cible") == "Géniteur" ? "geniteurId" : "lotId");
}

std::string minuscules(std::string_view t) {
  std::string r(t);
  if (r.rfind("Mortalité", 0) == 0) return "mortalité" + r.substr(std::string_view("Mortalité").size());
  // Only a first letter from A to Z is lowered, by adding 32 to its code: "Vaccination" gives
  // "vaccination". A leading accented letter takes several bytes in UTF-8 and is left alone, as is
  // the rest of the text.
  if (!r.empty() && r[0] >= 'A' && r[0] <= 'Z') r[0] = static_cast<char>(r[0] + 32);
  return r;
}

// The reason comes before the product, and a dash stands in when both are empty, so a calendar
// line does not end on a bare separator.
std::string motifOuProduit(const json::object& s) {
  if (const auto m = texteChamp(s, "motif"); !m.empty()) return std::string(m);
  if (const auto p = texteChamp(s, "produit"); !p.empty()) return std::string(p);
  return "—";
}

// The record's batch or broodstock animal as the rows and the calendar name it.
std::string nommerCible(const ContexteProduction& ctx, const IndexParId& parGeniteur, const json::object& s) {
  if (texteChamp(s, "cible") == "Géniteur") {
    // An id missing from the index is passed on as a null pointer instead of dereferencing the end
    // iterator.
    const auto g = parGeniteur.find(texteChamp(s, "geniteurId"));
    return libelleGeniteur(g == parGeniteur.end() ? nullptr : g->second);
  }
  return libelleLot(ctx.lot(texteChamp(s, "lotId")));
}

}  // namespace

// Works in passes over one context: totals and latest dates first, then the sorted order, then the
// calendar, then the batches. The later passes depend on the earlier ones, and rows are left to a
// function called after this one has returned.
VueEnLignes vue(Store& store) {
  const std::string jour = dateDuJour(store.horloge());
  // Both bounds are inclusive. On the 10th, the week starts on the 3rd and the reminder window
  // closes on the 25th.
  const std::string semaine = ajouterJours(jour, -7), quinzaine = ajouterJours(jour, 15);
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const json::array& table = *ctx.tables().sante;
  // Held in a local because the index and the rows point into this table.
  const Lignes geniteurs = store.lireTable(cle("geniteurs"));
  IndexParId parGeniteur = indexParId(*geniteurs);
  // Captures the index by reference, so it may be called only before parGeniteur is moved into
  // v.ligne.
  auto cible = [&](const json::object& s) { return nommerCible(ctx, parGeniteur, s); };

  // The latest realised date per type and target: an earlier reminder of the same is superseded.
  std::map<std::tuple<std::string_view, std::string_view, std::string_view>, std::string_view> dernieres;
  double mortsSemaine = 0, mortsTotal = 0, coutTotal = 0;
  std::size_t planifiees = 0;
  for (const auto& v : table) {
    const json::object& s = v.get_object();
    if (!memeStatut(texteChamp(s, "statut"), "Réalisé")) {
      // The comparison adds 1 or 0. A record that is neither realised nor planned counts nowhere
      // in these totals.
      planifiees += memeStatut(texteChamp(s, "statut"), "Planifié");
      continue;
    }
    const double morts = nombreChamp(s, "nbMorts");
    // Totals take in closed batches and broodstock records too, so the card can show more deaths
    // than the per-batch table below, which covers batches in progress only.
    mortsTotal += morts;
    if (texteChamp(s, "date") >= std::string_view(semaine)) mortsSemaine += morts;
    coutTotal += nombreChamp(s, "cout");
    // A new key starts with an empty view, which sorts before any date, so the first dated record
    // replaces it. Keys and values are views into the table and copy no text.
    auto& d = dernieres[{texteChamp(s, "type"), texteChamp(s, "cible"), cibleDe(s)}];
    if (texteChamp(s, "date") > d) d = texteChamp(s, "date");
  }

  std::vector<const json::object*> ordre;
  for (const auto& v : table) ordre.push_back(&v.get_object());
  // The sort handles pointers, leaving the table untouched. Records of the same date keep their
  // table order.
  std::stable_sort(ordre.begin(), ordre.end(),
                   [](const auto* a, const auto* b) { return texteChamp(*a, "date") > texteChamp(*b, "date"); });

  std::vector<const json::object*> rappels, prevues;
  for (const auto* p : ordre) {
    const json::object& s = *p;
    if (memeStatut(texteChamp(s, "statut"), "Planifié")) prevues.push_back(p);
    const std::string_view rappel = texteChamp(s, "prochainRappel");
    // There is no lower bound, so overdue reminders stay in. A vaccination on the 1st with a
    // reminder for the 20th drops out once the same target has another on the 18th, because the
    // latest date is then after its own. Two records of the same day both keep theirs. The lookup
    // finds an entry for each realised record, since the first loop filled them all.
    if (memeStatut(texteChamp(s, "statut"), "Réalisé") && !rappel.empty() && rappel <= std::string_view(quinzaine) &&
        dernieres[{texteChamp(s, "type"), texteChamp(s, "cible"), cibleDe(s)}] <= texteChamp(s, "date"))
      rappels.push_back(p);
  }

  // The calendar: reminders late or within 15 days, then planned records, earliest first.
  std::stable_sort(rappels.begin(), rappels.end(), [](const auto* a, const auto* b) {
    // Reminders due on the same day keep the order they had in ordre, newest record first.
    return texteChamp(*a, "prochainRappel") < texteChamp(*b, "prochainRappel");
  });
  std::stable_sort(prevues.begin(), prevues.end(),
                   [](const auto* a, const auto* b) { return texteChamp(*a, "date") < texteChamp(*b, "date"); });
  json::array calendrier;
  std::size_t enRetard = 0;
  for (const auto* r : rappels) {
    const std::string_view date = texteChamp(*r, "prochainRappel");
    // A reminder due today is still to come; it is late from the next day. Late ones are counted
    // here for the card.
    const bool retard = date < std::string_view(jour);
    enRetard += retard;
    calendrier.push_back(json::object{{"id", texteChamp(*r, "id")},
                                      {"rappel", true},
                                      {"echeance", afficherDate(date)},
                                      {"intervention", "Rappel " + minuscules(texteChamp(*r, "type")) + " · " +
                                                           motifOuProduit(*r)},
                                      {"cible", cible(*r)},
                                      {"etat", retard ? "En retard" : "À venir"},
                                      {"retard", retard}});
  }
  for (const auto* p : prevues) {
    // An overdue planned record is told apart by its wording only: retard stays false and enRetard
    // does not grow, so the card's late count concerns reminders alone.
    const bool depassee = texteChamp(*p, "date") < std::string_view(jour);
    calendrier.push_back(json::object{{"id", texteChamp(*p, "id")},
                                      {"rappel", false},
                                      {"echeance", afficherDate(texteChamp(*p, "date"))},
                                      {"intervention", std::string(texteChamp(*p, "type")) + " · " + motifOuProduit(*p)},
                                      {"cible", cible(*p)},
                                      {"etat", depassee ? "Planifiée, dépassée" : "Planifiée"},
                                      {"retard", false}});
  }

  // Batches in progress: the week's mortality rate, the withdrawal periods running.
  std::vector<std::pair<double, json::object>> taux;
  json::array attente, lots;
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    // The form offers the batches in progress; a record's own closed batch comes from its row.
    if (!memeStatut(texteChamp(lot, "statut"), "En cours")) continue;
    const EtatLot etat = etatDuLot(ctx, lot);
    lots.push_back(json::object{{"id", texteChamp(lot, "id")},
                                {"libelle", libelleLot(&lot) + " · " + std::string(texteChamp(lot, "espece")) + " (" +
                                                afficherNombre(etat.effectif, 0) + " poissons)"}});
    // Only realised records aimed at the batch and dated within the week are added up.
    double morts = 0;
    for (const auto* s : ctx.santeDuLot(texteChamp(lot, "id")))
      if (memeStatut(texteChamp(*s, "statut"), "Réalisé") && texteChamp(*s, "cible") == "Lot" &&
          texteChamp(*s, "date") >= std::string_view(semaine))
        morts += nombreChamp(*s, "nbMorts");
    if (morts > 0) {
      // The fish present no longer include the dead, so the week's deaths are added back to get
      // the base of the rate. With 190 fish left and 10 dead, 10 / 200 gives 5 %.
      const double diviseur = etat.effectif + morts;
      // The guard covers a sum of zero or less, which would give an infinite or negative rate. The
      // thresholds are inclusive: 5 % is already abnormal with severity 2, and 2 % already to be
      // watched with severity 1.
      const double t = diviseur > 0 ? morts / diviseur * 100 : 0;
      taux.emplace_back(t, json::object{{"lot", libelleLot(&lot)},
                                        {"morts", afficherNombre(morts, 0)},
                                        {"taux", afficherNombre(t, 2) + " %"},
                                        {"niveau", t >= 5 ? "Anormal : chercher la cause" : t >= 2 ? "À surveiller" : "Faible"},
                                        {"gravite", t >= 5 ? 2 : t >= 2 ? 1 : 0}});
    }
    // An empty end date means nothing to announce. The length of attente later gives the card its
    // number of batches.
    if (const std::string fin = finDelaiAttente(ctx, lot, jour); !fin.empty())
      attente.emplace_back(libelleLot(&lot) + " (→ " + afficherDate(fin) + ")");
  }
  // Sorted on the number kept beside each row, highest first, because the row holds its rate only
  // as formatted text, where "10" would sort before "9".
  std::stable_sort(taux.begin(), taux.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  json::array mortalite;
  // The rows are moved out, so taux must not be read after this loop.
  for (auto& [t, ligne] : taux) mortalite.push_back(std::move(ligne));

  json::array choixGeniteurs;
  for (const auto& v : *geniteurs) {
    const json::object& g = v.get_object();
    std::string sexe(texteChamp(g, "sexe"));
    // Any other value of the field is shown as stored.
    if (sexe == "Femelle") sexe = "femelle";
    else if (sexe == "Mâle") sexe = "mâle";
    // Unlike batches, animals of every status are listed, with a flag that tells the active ones
    // apart.
    choixGeniteurs.push_back(json::object{
        {"id", texteChamp(g, "id")},
        {"libelle", libelleGeniteur(&g) + " · " + std::string(texteChamp(g, "espece")) + " " + sexe},
        {"actif", memeStatut(texteChamp(g, "statut"), "Actif")}});
  }

  VueEnLignes v;
  // The cards read attente.size() before attente is moved into its own entry further down. The
  // moved arrays must not be used after this statement.
  v.autres = json::object{
      {"cartes",
       json::array{carteStat("Mortalités (7 j)", afficherNombre(mortsSemaine, 0),
                             afficherNombre(mortsTotal, 0) + " poisson(s) au total"),
                   carteStat("Rappels", afficherCompte(rappels.size()),
                             afficherCompte(enRetard) + " en retard · " + afficherCompte(planifiees) + " planifiée(s)"),
                   carteStat("Délai d’attente", afficherCompte(attente.size()), "lot(s) non récoltables"),
                   carteStat("Coût sanitaire", fcfa(coutTotal), "interventions réalisées")}},
      {"mortalite", std::move(mortalite)},
      {"calendrier", std::move(calendrier)},
      {"delaisAttente", std::move(attente)},
      {"nouveau", nouveau(store)},
      {"aujourdhui", jour},
      {"options", json::object{{"types", choix(types)},
                               {"voies", choix(voies)},
                               {"causes", choix(causes)},
                               {"lots", std::move(lots)},
                               {"geniteurs", std::move(choixGeniteurs)}}},
  };
  // Records newest first: a row is built only when a page shows it.
  v.nombre = ordre.size();
  // The row function outlives this call. It keeps contexte and geniteurs because ordre and
  // parGeniteur hold pointers into their data; dropping either capture could leave rows reading
  // freed memory. The number of rows is taken beforehand, since ordre is moved in here.
  v.ligne = [contexte, geniteurs, parGeniteur = std::move(parGeniteur),
             ordre = std::move(ordre)](std::size_t i) -> json::object {
    // No bounds check is made: i must be below v.nombre.
    const json::object& s = *ordre[i];
    const bool planifiee = memeStatut(texteChamp(s, "statut"), "Planifié");
    const std::string_view rappel = texteChamp(s, "prochainRappel");
    const double morts = nombreChamp(s, "nbMorts"), traites = nombreChamp(s, "nbTraites"),
                 delai = nombreChamp(s, "delaiAttenteJours"), cout = nombreChamp(s, "cout");
    const std::string_view produit = texteChamp(s, "produit");
    const std::string libelleCible = nommerCible(*contexte, parGeniteur, s);
    // Most entries are display text, while fiche carries the whole record. A zero count, cost or
    // delay shows as a dash, yet nbMorts keeps the number. The withdrawal text adds the delay to
    // the record's date: 10 days from the 5th ends on the 15th. The route appears only when a
    // product is named, and the search text includes the target's label.
    return json::object{
        {"id", texteChamp(s, "id")},
        {"code", texteChamp(s, "code")},
        {"fiche", s},
        {"date", afficherDate(texteChamp(s, "date"))},
        {"planifiee", planifiee},
        {"typeIntervention", texteChamp(s, "type")},
        {"motif", joindreNonVides({texteChamp(s, "motif")})},
        {"cible", libelleCible},
        {"traites", texteChamp(s, "cible") == "Lot" && traites > 0 ? afficherNombre(traites, 0) + " poissons" : ""},
        {"morts", morts > 0 ? afficherNombre(morts, 0) : "—"},
        {"nbMorts", morts},
        {"produit", joindreNonVides({produit})},
        {"produitDetail", joindreNonVides({texteChamp(s, "dose"), produit.empty() ? "" : texteChamp(s, "voie")}, " · ")},
        {"intervenant", joindreNonVides({texteChamp(s, "veterinaire")})},
        {"attente", delai > 0 ? afficherNombre(delai, 0) + " j → " + afficherDate(ajouterJours(texteChamp(s, "date"), delai))
                              : std::string("—")},
        {"rappel", rappel.empty() ? std::string("—") : afficherDate(rappel)},
        {"cout", cout > 0 ? fcfa(cout) : std::string("—")},
        {"comptabilise", !texteChamp(s, "financeId").empty()},
        {"type", texteChamp(s, "type")},
        {"recherche", texteRecherche(s, {"code", "type", "motif", "produit", "veterinaire"}, {libelleCible})},
    };
  };
  return v;
}

}  // namespace kemora::sante
