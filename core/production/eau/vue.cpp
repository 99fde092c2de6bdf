// The water page: one row per active pond with its latest reading and its level, the most
// urgent first; the four cards; the form's choices; a pond's history.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "core/registre/vue_registre.hpp"
#include "core/production/eau/controle.hpp"
#include "core/production/eau/eau.hpp"
#include "core/production/figures/rattachements.hpp"
#include "core/store/index.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/references.hpp"
#include "core/store/refus.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::eau {

namespace {

// Null, non-numeric and non-finite values all give the dash, so a measured 0 still shows as a
// number and can't be mistaken for a missing one.
std::string afficherMesure(const json::value* v, const MesureEau& m, bool avecUnite = true) {
  if (!v || !v->is_number() || !std::isfinite(v->to_number<double>())) return "—";
  return afficherNombre(v->to_number<double>(), m.decimales) + std::string(avecUnite ? m.unite : "");
}

// Lower ranks sort first. The texts must stay identical to those niveauEau returns: a level that
// matches none of the three falls to rank 3, at the bottom of the page.
int rangNiveau(std::string_view niveau) {
  if (niveau == "Urgent") return 0;
  if (niveau == "Attention") return 1;
  if (niveau == "Aucun relevé") return 2;
  return 3;
}

// Groups the readings in one pass, so that vue looks up each pond without rescanning the table.
// The keys are views and the values point into the array's objects, so the table must outlive the
// map. The index stored with each reading is its position in the table.
std::unordered_map<std::string_view, std::vector<ReleveRange>> relevesParBassin(const json::array& releves) {
  std::unordered_map<std::string_view, std::vector<ReleveRange>> parBassin;
  for (std::size_t i = 0; i < releves.size(); ++i) {
    const json::object& r = releves[i].get_object();
    parBassin[texteChamp(r, "bassinId")].push_back({&r, i});
  }
  return parBassin;
}

}  // namespace

// One loop over the ponds fills the rows, the form's choices and three card counters together; the
// rows are sorted afterwards. The first card is the exception: it counts the whole readings table,
// whatever the state of the ponds.
json::object vue(Store& store) {
  // The holder has to stay in scope to the end: ctx is only a reference to what it points to, and
  // ids and records are read through it.
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const IndexParId fermes = indexParId(*store.lireTable(cle("fermes")));
  // Kept in a local for the whole function because parBassin, and the latest reading found through
  // it, point into this table.
  const Lignes releves = store.lireTable(cle("eau"));
  const auto parBassin = relevesParBassin(*releves);
  const std::string jour = dateDuJour(store.horloge());

  // The rank sits beside the row rather than inside it, so it drives the sort without being sent
  // to the page.
  struct Ligne {
    int rang;
    json::object ligne;
  };
  std::vector<Ligne> lignes;
  json::array choixBassins;
  std::size_t urgences = 0, attention = 0, manquants = 0;
  for (const auto& v : ctx.bassins()) {
    const json::object& b = v.get_object();
    // Leaving here, before anything is counted, keeps inactive ponds out of the rows, the form's
    // choices and the urgent, watch and missing counters.
    if (!memeStatut(texteChamp(b, "statut"), "Actif")) continue;
    const std::string_view id = texteChamp(b, "id");
    const std::string espece = especeDominante(ctx, id);
    // True as soon as one batch is in progress and names this pond in its own bassinId. A batch
    // listed for the pond whose bassinId is another one doesn't make it productive.
    bool enProduction = false;
    for (const auto* lot : ctx.lotsDuBassin(id))
      enProduction |= memeStatut(texteChamp(*lot, "statut"), "En cours") && texteChamp(*lot, "bassinId") == id;
    const std::string code(texteChamp(b, "code"));
    choixBassins.push_back(json::object{{"id", id}, {"libelle", choixBassin(b, fermes)},
                                        {"espece", espece}});

    // Ponds without readings share this one empty list. Both arms of the conditional below are
    // then const vectors that already exist, so choosing between them copies nothing.
    static const std::vector<ReleveRange> aucun;
    const auto it = parBassin.find(id);
    const EtatEau etat = etatEauDuBassin(it == parBassin.end() ? aucun : it->second);
    // The checks run only when there is a reading. niveauEau also gets that fact as a separate
    // flag, because an empty list of findings could mean either a pond never measured or one with
    // nothing to report.
    const auto constats = etat.dernier ? controlerEau(etat.mesures, espece) : std::vector<Constat>{};
    const std::string_view niveau = niveauEau(constats, etat.dernier != nullptr);
    // 0 stands for a reading of today, but also for no reading or a date gap that can't be
    // computed. That is why the missing counter below tests dernier as well as the age.
    const int age = etat.dernier ? ecartJours(texteChamp(*etat.dernier, "date"), jour).value_or(0) : 0;
    // Each comparison adds 0 or 1. For the last counter the pond must be in production: with a
    // latest reading 3 days old it isn't counted, with one 4 days old it is, and with no reading
    // at all it is counted whatever the age.
    urgences += niveau == "Urgent";
    attention += niveau == "Attention";
    manquants += enProduction && (!etat.dernier || age > 3);

    json::array mesures;
    for (const auto& m : mesuresEau()) {
      // The renewal is left out of the page's cells only; the form and the history still carry it.
      if (m.cle == "renouvellement") continue;
      const json::value* valeur = etat.dernier ? etat.mesures.if_contains(m.cle) : nullptr;
      // An entry here means the value was taken from an older reading than the latest one. The
      // cell then shows that reading's date and time; otherwise its date is null.
      const auto source = etat.sourcesAnterieures.find(m.cle);
      mesures.push_back(json::object{
          {"valeur", afficherMesure(valeur, m)},
          {"date", source == etat.sourcesAnterieures.end()
                       ? json::value(nullptr)
                       : json::value("le " + afficherDate(texteChamp(*source->second, "date")) + " à " +
                                     std::string(texteChamp(*source->second, "heure")))}});
    }
    const std::string nom = libelleBassin(&b, fermes);
    json::object ligne{
        {"id", id},
        {"recherche", texteRecherche(b, {"code", "nom", "type"}, {nom, espece, niveau})},
        {"nom", nom},
        {"sousTitre", code + " · " + (enProduction ? espece : std::string("sans poisson"))},
        {"dernier", etat.dernier ? json::value(afficherDate(texteChamp(*etat.dernier, "date")) + " " +
                                               std::string(texteChamp(*etat.dernier, "heure")))
                                 : json::value(nullptr)},
        {"age", "il y a " + std::to_string(age) + " j"},
        {"mesures", std::move(mesures)},
        {"niveau", niveau},
        {"constats", texteConstats(constats)},
        {"aDesReleves", etat.dernier != nullptr},
    };
    lignes.push_back({rangNiveau(niveau), std::move(ligne)});
  }
  // The sort must be stable so that ponds of equal rank keep their table order. With ranks 3, 0,
  // 2, 0 the page shows the second pond, then the fourth, the third and the first.
  std::stable_sort(lignes.begin(), lignes.end(), [](const Ligne& a, const Ligne& b) { return a.rang < b.rang; });
  json::array rangs;
  for (auto& l : lignes) rangs.push_back(std::move(l.ligne));

  // Counts the distinct pond ids found in the readings, so ponds that are no longer active are
  // included and the figure can exceed the number of rows.
  std::set<std::string_view> suivis;
  for (const auto& [id, liste] : parBassin) suivis.insert(id);
  // Only the oxygen and temperature limits in the help text come from the species figures. Those
  // for pH, ammonia and nitrites are written in the sentence itself and have to be changed there.
  const Espece& tilapia = figuresEspece("Tilapia");
  const Espece& clarias = figuresEspece("Clarias");
  auto n = [](double x) { return afficherNombre(x, 1); };
  // The form opens on the first row after sorting, hence on the most urgent pond, or on an empty
  // id when there is no row. The view points into rangs, so nouveau copies it before rangs is
  // moved into the result.
  const std::string_view premier = rangs.empty() ? std::string_view() : std::string_view(rangs.front().at("id").get_string());

  json::object nouveau{{"bassinId", premier}, {"date", jour}, {"heure", "06:30"}, {"observations", ""}};
  json::array champsMesures;
  // The same loop creates the empty form field and its description, so both use the same key and a
  // measure added to mesuresEau appears in the two at once.
  for (const auto& m : mesuresEau()) {
    nouveau[m.cle] = "";
    champsMesures.push_back(json::object{{"cle", m.cle}, {"libelle", m.libelle}, {"pas", m.pas}});
  }
  return json::object{
      {"lignes", std::move(rangs)},
      {"cartes", json::array{carteStat("Relevés", afficherCompte(releves->size()),
                                       afficherCompte(suivis.size()) + " bassin(s) suivis"),
                             carteStat("Urgences", afficherCompte(urgences), "bassin(s) en danger"),
                             carteStat("À surveiller", afficherCompte(attention), "paramètre(s) hors optimum"),
                             carteStat("Relevé manquant", afficherCompte(manquants),
                                       "bassin(s) en production sans relevé depuis 3 jours")}},
      {"aide", "Seuils indicatifs : oxygène ≥ " + n(tilapia.o2Min) + " mg/L pour le tilapia (≥ " + n(clarias.o2Min) +
                   " mg/L pour le clarias, qui respire aussi l’air) · pH 6,5 à 8,5 · ammoniac ≤ 1 mg/L · nitrites ≤ "
                   "0,5 mg/L · température optimale du tilapia " +
                   n(tilapia.tMin) + "–" + n(tilapia.tMax) +
                   " °C. Mesurez l’oxygène au lever du jour, quand il est au plus bas. En cas d’alerte : aérer, "
                   "renouveler l’eau et réduire ou suspendre l’aliment."},
      {"aujourdhui", jour},
      {"nouveau", std::move(nouveau)},
      {"options", json::object{{"bassins", std::move(choixBassins)}, {"mesures", std::move(champsMesures)}}},
  };
}

// An unknown pond is refused, but the status isn't tested, so the history of an inactive pond can
// still be opened.
json::object historique(Store& store, std::string_view bassinId) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const json::object* bassin = ctx.bassin(bassinId);
  if (!bassin) throw Refus("Bassin introuvable.");
  const Lignes releves = store.lireTable(cle("eau"));
  std::vector<ReleveRange> liste;
  for (std::size_t i = 0; i < releves->size(); ++i)
    if (texteChamp((*releves)[i].get_object(), "bassinId") == bassinId) liste.push_back({&(*releves)[i].get_object(), i});
  // The table below uses this order as it is and the charts walk it backwards, so one sort serves
  // both.
  std::stable_sort(liste.begin(), liste.end(), plusRecent);

  json::array oxygene, temperature, lignes;
  // Charts run oldest to newest; courbeMesures sorts by date and drops what is not positive.
  for (auto it = liste.rbegin(); it != liste.rend(); ++it) {
    const json::object& r = *it->releve;
    // A reading that lacks one of the two measures adds no point to that chart and still feeds the
    // other. Inside this loop cle is the measure's key and hides the function cle used above.
    for (auto [cle, points] : {std::pair{"oxygene", &oxygene}, std::pair{"temperature", &temperature}})
      if (const auto* v = r.if_contains(cle); v && v->is_number())
        points->push_back(json::object{{"id", texteChamp(r, "id")}, {"date", texteChamp(r, "date")}, {"valeur", *v}});
  }
  for (const auto& [r, rang] : liste) {
    // Holds one text per measure, in the order of mesuresEau and with a dash for a missing one.
    // Skipping a value would shift the following ones under the wrong column.
    json::array valeurs;
    for (const auto& m : mesuresEau()) // The history's columns carry the units in their titles, except the renewal's " %".
      valeurs.push_back(json::value(afficherMesure(r->if_contains(m.cle), m, m.cle == "renouvellement")));
    lignes.push_back(json::object{
        {"id", texteChamp(*r, "id")},
        {"code", texteChamp(*r, "code")},
        {"date", afficherDate(texteChamp(*r, "date")) + " " + std::string(texteChamp(*r, "heure"))},
        {"valeurs", std::move(valeurs)},
        {"confirmation", "Supprimer le relevé " + std::string(texteChamp(*r, "code")) + " du " +
                             afficherDate(texteChamp(*r, "date")) + " ?"},
    });
  }
  // The limits of the pond's species, drawn over the charts.
  const Espece* e = especeParCle(especeDominante(ctx, bassinId));
  // Builds one line of a chart. Oxygen gets a single line, its minimum, while temperature gets
  // two, the bounds of the optimum range.
  const auto seuil = [](double valeur, std::string libelle) { return json::object{{"valeur", valeur}, {"libelle", std::move(libelle)}}; };
  return json::object{{"titre", texteChamp(*bassin, "nom")},
                      {"oxygene", std::move(oxygene)},
                      {"temperature", std::move(temperature)},
                      {"seuils", json::object{{"oxygene", json::array{seuil(e->o2Min, "minimum conseillé " + afficherNombre(e->o2Min, 1) + " mg/L")}},
                                              {"temperature", json::array{seuil(e->tMin, "optimum " + afficherNombre(e->tMin, 1) + " °C"),
                                                                          seuil(e->tMax, "optimum " + afficherNombre(e->tMax, 1) + " °C")}}}},
                      {"lignes", std::move(lignes)}};
}

}  // namespace kemora::eau
