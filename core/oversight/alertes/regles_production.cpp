// Rules 1 to 8 of the alert engine: water, mortality, health acts, withdrawal periods,
// overstocking, growth and harvest, hatchings.
#include <algorithm>
#include <map>

#include "core/oversight/alertes/regles.hpp"
#include "core/production/eau/controle.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/croissance.hpp"
#include "core/production/figures/delai_attente.hpp"
#include "core/production/figures/geniteur.hpp"
#include "core/registre/statuts.hpp"
#include "core/store/champs.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"
#include "core/store/textes.hpp"

namespace kemora::alertes {

namespace json = boost::json;

// Production alert rules that share one shape: each walks the stored records or the batches in
// progress held in Donnees, compares them with the reference day d.jour, and appends alerts to the
// caller's vector without reading what is already there. Dates are compared as text, so the rules
// rely on a format whose alphabetical order is also the calendar order. Alert ids join a rule
// prefix to the record's id, except for the withdrawal rule, which sums up its batches in one
// alert. The small helpers at the top give labels, day gaps and the ordering of water readings.
std::string nomBassin(const json::object* bassin) {
  return bassin ? std::string(texteChamp(*bassin, "nom")) : std::string("bassin");
}

// The older date goes first, so a past date gives a positive count. The result is empty when no
// gap can be computed, and each caller picks its own fallback through value_or, which decides
// whether such a date raises an alert.
std::optional<int> joursDepuis(std::string_view date, std::string_view jour) { return ecartJours(date, jour); }

namespace {

std::string texte(std::string_view v) { return std::string(v); }

// Health record target: the broodstock label for "Géniteur", else the batch label.
std::string libelleCible(const Donnees& d, const json::object& s) {
  if (texteChamp(s, "cible") == "Géniteur") {
    // An id absent from the index passes a null to the label function instead of dereferencing
    // end().
    auto it = d.geniteursParId.find(texteChamp(s, "geniteurId"));
    return libelleGeniteur(it == d.geniteursParId.end() ? nullptr : it->second);
  }
  return libelleLot(d.ctx->lot(texteChamp(s, "lotId")));
}

// A reading's place and the three fields the water rule orders it by, read in one pass over its
// fields: the rule goes through every reading, and one pass costs less than three look-ups.
struct Lu {
  // Null until a reading has been found for the pond; regleEau tests it before any comparison.
  const json::object* releve = nullptr;
  std::size_t rang = 0;
  // Views into the stored record, valid only while the table they come from stays in place. A
  // field that is absent or not a string stays empty.
  std::string_view bassinId, date, heure;
};

Lu lire(const json::object& r, std::size_t rang) {
  Lu l{&r, rang};
  for (const auto& kv : r) {
    const std::string_view k = kv.key();
    // get_string needs a string value, so any other kind is skipped before the names are compared.
    if (!kv.value().is_string()) continue;
    if (k == "bassinId") l.bassinId = kv.value().get_string();
    else if (k == "date") l.date = kv.value().get_string();
    else if (k == "heure") l.heure = kv.value().get_string();
  }
  return l;
}

// a was taken after b, as plusRecent says: later "{date} {heure}", the newer record at the same moment.
bool apres(const Lu& a, const Lu& b) {
  // With dates of equal length, comparing the date and then the time gives the same order as
  // comparing the joined text. With unequal lengths the joining space can take part in the
  // comparison, so plusRecent has to decide.
  if (a.date.size() != b.date.size()) return plusRecent({a.releve, a.rang}, {b.releve, b.rang});
  if (a.date != b.date) return a.date > b.date;
  if (a.heure != b.heure) return a.heure > b.heure;
  // The smaller position in the table counts as the newer record.
  return a.rang < b.rang;
}

}  // namespace

// Raises up to two alerts per pond, one on the quality of the latest reading and one on its age. A
// reading 5 days old with findings gives both, since 5 is within the 7-day limit and above the
// 3-day one.
void regleEau(const Donnees& d, std::vector<Alerte>& a) {
  // Only the ponds holding a batch in progress are judged: their latest reading in one pass over
  // the readings; at the same moment the newer record, as on the water page, so both agree.
  std::unordered_map<std::string_view, Lu> derniers;
  // Creates an empty entry per occupied pond; two batches in the same pond share it. Readings of
  // other ponds then find no entry and are dropped.
  for (const json::object* lot : d.lotsEnCours) derniers.try_emplace(texteChamp(*lot, "bassinId"));
  for (std::size_t i = 0; i < d.eau->size(); ++i) {
    const Lu l = lire((*d.eau)[i].get_object(), i);
    const auto it = derniers.find(l.bassinId);
    // The null test must come first: the first reading of a pond has nothing to be compared with.
    if (it != derniers.end() && (!it->second.releve || apres(l, it->second))) it->second = l;
  }

  for (const auto& v : d.ctx->bassins()) {
    const json::object& bassin = v.get_object();
    if (!memeStatut(texteChamp(bassin, "statut"), "Actif")) continue;
    const std::string_view id = texteChamp(bassin, "id");
    if (!derniers.contains(id)) continue;  // no batch in progress: nothing to judge
    const json::object* releve = derniers.at(id).releve;
    const std::string nom = nomBassin(&bassin);
    if (releve) {
      const std::string_view date = texteChamp(*releve, "date");
      const std::vector<Constat> constats = controlerEau(*releve, especeDominante(*d.ctx, id));
      // A reading exactly 7 days old still counts. When the gap cannot be computed it becomes 99,
      // so the findings are not reported as current.
      if (!constats.empty() && joursDepuis(date, d.jour).value_or(99) <= 7) {
        // A single urgent finding makes the whole alert urgent.
        const bool urgent = std::any_of(constats.begin(), constats.end(), [](const Constat& c) { return c.niveau == "Urgent"; });
        a.push_back({"eau-" + texte(id), urgent ? "Urgent" : "Attention", "Qualité de l’eau",
                     (urgent ? "Eau dangereuse : " : "Eau à surveiller : ") + nom,
                     afficherDate(date) + " " + texte(texteChamp(*releve, "heure")) + " · " + texteConstats(constats),
                     "eau"});
      }
    }
    // Here the fallback is 0, so a date whose gap cannot be computed does not count as overdue. A
    // pond without any reading is caught by the null test.
    if (!releve || joursDepuis(texteChamp(*releve, "date"), d.jour).value_or(0) > 3)
      a.push_back({"eau-manquant-" + texte(id), "Information", "Qualité de l’eau", "Relevé d’eau à faire",
                   nom + " : " +
                       (releve ? "dernier relevé le " + afficherDate(texteChamp(*releve, "date"))
                               : std::string("aucun relevé enregistré")),
                   "eau"});
  }
}

// Adds up the deaths in realised, batch-level health records and reports them as a share of the
// batch.
void regleMortalite(const Donnees& d, std::vector<Alerte>& a) {
  // The bound is inclusive: a record dated exactly seven days before d.jour is counted.
  const std::string debut = ajouterJours(d.jour, -7);
  for (const auto& [lot, etat] : d.etats()) {
    double morts = 0;
    for (const json::object* s : d.ctx->santeDuLot(texteChamp(*lot, "id")))
      if (memeStatut(texteChamp(*s, "statut"), "Réalisé") && texteChamp(*s, "cible") == "Lot" &&
          texteChamp(*s, "date") >= debut)
        morts += nombreChamp(*s, "nbMorts");
    if (morts <= 0) continue;
    // The dead are added back to the present headcount to approximate the stock before the losses:
    // 20 deaths with 480 fish left give 20 / 500 = 4 %, an Attention. The floor of 1 keeps the
    // divisor above zero.
    const double taux = morts / std::max(1.0, etat.effectif + morts) * 100;
    // Below 2 % nothing is raised; from 2 % up to but not including 5 % it is Attention, and from
    // 5 % Urgent.
    if (taux < 2) continue;
    const bool urgent = taux >= 5;
    a.push_back({"mort-" + texte(texteChamp(*lot, "id")), urgent ? "Urgent" : "Attention", "Santé",
                 std::string("Mortalité ") + (urgent ? "anormale" : "élevée") + " : " + libelleLot(lot),
                 afficherNombre(morts, 0) + " poisson(s) mort(s) en 7 jours (" + afficherNombre(taux, 1) +
                     " %) · contrôler l’oxygène et l’ammoniac",
                 "sante"});
  }
}

void regleRappels(const Donnees& d, std::vector<Alerte>& a) {
  // The latest realised date of each (type, target): a reminder followed by a later act of the
  // same type on the same target is superseded. One pass to know them, one to judge.
  struct Cle {
    // Views into the health table, which must outlive the map; both exist only during this call.
    std::string_view type, cible, id;
    bool operator==(const Cle&) const = default;
  };
  struct Hachage {
    std::size_t operator()(const Cle& c) const {
      const std::hash<std::string_view> h;
      // The multipliers keep equal texts in different fields from cancelling out under XOR. A
      // collision costs only time, because operator== still compares the three fields.
      return h(c.type) ^ (h(c.cible) * 31) ^ (h(c.id) * 1000003);
    }
  };
  auto cleDe = [](const json::object& s) {
    const std::string_view cible = texteChamp(s, "cible");
    // The id is read from the field that matches the target, so a batch and a broodstock fish with
    // the same id remain distinct keys through cible.
    return Cle{texteChamp(s, "type"), cible, texteChamp(s, cible == "Lot" ? "lotId" : "geniteurId")};
  };
  const json::array& sante = *d.ctx->tables().sante;
  std::unordered_map<Cle, std::string_view, Hachage> derniereDate;
  for (const auto& v : sante) {
    const json::object& s = v.get_object();
    if (!memeStatut(texteChamp(s, "statut"), "Réalisé")) continue;
    // try_emplace leaves an existing entry untouched, so the next line raises the date only when
    // this act is later.
    auto [it, nouveau] = derniereDate.try_emplace(cleDe(s), texteChamp(s, "date"));
    if (!nouveau && texteChamp(s, "date") > it->second) it->second = texteChamp(s, "date");
  }
  const std::string limite = ajouterJours(d.jour, 15);
  for (const auto& v : sante) {
    const json::object& s = v.get_object();
    const std::string_view rappel = texteChamp(s, "prochainRappel");
    if (!memeStatut(texteChamp(s, "statut"), "Réalisé") || rappel.empty()) continue;
    // The first pass applied the same status test, so the key is already present and operator[]
    // inserts nothing. The comparison is strict: acts on the same day do not supersede each other.
    if (derniereDate[cleDe(s)] > texteChamp(s, "date")) continue;
    // The reason falls back to the product, then to the type of act.
    std::string_view motif = texteChamp(s, "motif");
    if (motif.empty()) motif = texteChamp(s, "produit");
    if (motif.empty()) motif = texteChamp(s, "type");
    const std::string type = minusculesFr(texteChamp(s, "type"));
    const std::string debut = libelleCible(d, s) + " · " + texte(motif);
    const std::string id = "rappel-" + texte(texteChamp(s, "id"));
    // With d.jour on 10 March, a reminder for 9 March is overdue, those from 10 to 25 March are
    // upcoming, and one for 26 March is not shown. Both cases use the same id, so an alert keeps
    // its identity when it becomes late.
    if (rappel < d.jour)
      a.push_back({id, "Urgent", "Santé", "Rappel " + type + " en retard", debut + " · prévu le " + afficherDate(rappel), "sante"});
    else if (rappel <= limite)
      a.push_back({id, "Attention", "Santé", "Rappel " + type + " à venir", debut + " · le " + afficherDate(rappel), "sante"});
  }
}

void reglePlanifies(const Donnees& d, std::vector<Alerte>& a) {
  const std::string limite = ajouterJours(d.jour, 15);
  for (const auto& v : *d.ctx->tables().sante) {
    const json::object& s = v.get_object();
    const std::string_view date = texteChamp(s, "date");
    // An act planned without a date is not due on any day.
    if (!memeStatut(texteChamp(s, "statut"), "Planifié") || date.empty() || date > limite) continue;
    // There is no lower bound on the date, so a missed act stays reported for as long as its
    // status is still planned. An act due on the day itself is not yet missed.
    const bool manque = date < d.jour;
    a.push_back({"plan-" + texte(texteChamp(s, "id")), manque ? "Attention" : "Information", "Santé",
                 texte(texteChamp(s, "type")) + (manque ? " planifiée non réalisée" : " planifiée"),
                 libelleCible(d, s) + " · " + afficherDate(date), "sante"});
  }
}

// Gathers the batches under a withdrawal period into one alert, which is why its id is fixed.
void regleDelaisAttente(const Donnees& d, std::vector<Alerte>& a) {
  std::size_t n = 0;
  std::string detail;
  for (const json::object* lot : d.lotsEnCours) {
    const std::string fin = finDelaiAttente(*d.ctx, *lot, d.jour);
    // An empty end date means the batch has no period to report.
    if (fin.empty()) continue;
    ++n;
    detail += (detail.empty() ? "" : " · ") + libelleLot(lot) + " → " + afficherDate(fin);
  }
  if (n > 0)
    a.push_back({"attente", "Information", "Santé", std::to_string(n) + " lot(s) en délai d’attente", detail, "sante"});
}

void regleDensite(const Donnees& d, std::vector<Alerte>& a) {
  std::unordered_map<std::string_view, double> biomasses;
  // Several batches can share a pond, so their biomasses are summed before comparing; operator[]
  // starts each sum at 0.
  for (const auto& [lot, etat] : d.etats()) biomasses[texteChamp(*lot, "bassinId")] += etat.biomasse;
  for (const auto& v : d.ctx->bassins()) {
    const json::object& bassin = v.get_object();
    if (!memeStatut(texteChamp(bassin, "statut"), "Actif")) continue;
    const double densiteMax = nombreChamp(bassin, "densiteMax"), volume = volumeBassin(&bassin);
    // Without a positive limit and volume there is no density to judge. The test also guards the
    // division by volume below, and its negated form rejects NaN as well.
    if (!(densiteMax > 0) || !(volume > 0)) continue;
    const std::string_view id = texteChamp(bassin, "id");
    const auto it = biomasses.find(id);
    const double biomasse = it == biomasses.end() ? 0 : it->second;
    if (!(biomasse > volume * densiteMax)) continue;
    // A pond of 100 m³ limited to 10 kg/m³ holds 1000 kg: 1100 kg gives Attention, 1300 kg is
    // beyond the 20 % margin and gives Urgent. Exactly 1000 kg raises nothing.
    a.push_back({"dens-" + texte(id), biomasse > volume * densiteMax * 1.2 ? "Urgent" : "Attention", "Bassins",
                 "Surdensité : " + nomBassin(&bassin),
                 afficherNombre(biomasse / volume, 2) + " kg/m³ pour " + afficherNombre(densiteMax, 1) +
                     " kg/m³ maximum · dédoubler le lot ou récolter partiellement",
                 "bassins"});
  }
}

// Runs three independent checks on each batch, so one batch can receive up to three alerts: target
// weight reached, growth stopped, sampling overdue.
void regleCroissance(const Donnees& d, std::vector<Alerte>& a) {
  for (const auto& [lot, etat] : d.etats()) {
    const std::string id = texte(texteChamp(*lot, "id"));
    const std::string libelle = libelleLot(lot);
    const double cible = nombreChamp(*lot, "poidsCible");
    if (cible > 0 && etat.poidsMoyen >= cible)
      a.push_back({"pret-" + id, "Information", "Récoltes", "Lot prêt à récolter : " + libelle,
                   afficherNombre(etat.poidsMoyen, 0) + " g de poids moyen (visé " + afficherNombre(cible, 0) +
                       " g) · environ " + afficherNombre(etat.biomasse, 0) + " kg",
                   "production"});
    const Croissance c = croissanceDuLot(*d.ctx, *lot);
    // No recent growth figure means no alert; only a measured gain of zero or less counts as
    // stopped.
    if (c.gmqRecent && *c.gmqRecent <= 0)
      a.push_back({"stag-" + id, "Attention", "Croissance", "Croissance arrêtée : " + libelle,
                   afficherNombre(*c.gmqRecent, 2) + " g/j au dernier échantillonnage · vérifier ration, eau et densité",
                   "echantillonnages"});
    // A batch never sampled is timed from its stocking date.
    const std::string_view depuis = c.dernier ? texteChamp(*c.dernier, "date") : texteChamp(*lot, "dateEmpoissonnement");
    const int age = joursDepuis(depuis, d.jour).value_or(0);
    // A gap of 30 days is still accepted and 31 is reported. A gap that cannot be computed counts
    // as 0 and stays silent.
    if (age > 30)
      a.push_back({"ech-" + id, "Information", "Croissance", "Échantillonnage à faire",
                   libelle + " : " +
                       (c.dernier ? "dernière mesure le " + afficherDate(depuis)
                                  : std::string("aucune mesure depuis l’empoissonnement")) +
                       " (" + std::to_string(age) + " j)",
                   "echantillonnages"});
  }
}

void regleEclosions(const Donnees& d, std::vector<Alerte>& a) {
  // Pending spawnings appear from two days before their expected date and stay listed until their
  // issue is recorded.
  const std::string limite = ajouterJours(d.jour, 2);
  for (const auto& v : *d.reproduction) {
    const json::object& p = v.get_object();
    const std::string_view prevue = texteChamp(p, "dateEclosionPrevue");
    // A spawning without an expected date is neither late nor close.
    if (!memeStatut(texteChamp(p, "issue"), "En attente") || prevue.empty() || prevue > limite) continue;
    auto it = d.geniteursParId.find(texteChamp(p, "femelleId"));
    const std::string debut = texte(texteChamp(p, "code")) + " · " +
                              libelleGeniteur(it == d.geniteursParId.end() ? nullptr : it->second) + " · prévue le " +
                              afficherDate(prevue);
    const std::string id = "ecl-" + texte(texteChamp(p, "id"));
    // A hatching expected today is still imminent; it becomes overdue the next day.
    if (prevue < d.jour)
      a.push_back({id, "Attention", "Écloserie", "Éclosion dépassée", debut + " : enregistrer l’issue", "reproduction"});
    else
      a.push_back({id, "Information", "Écloserie", "Éclosion imminente", debut, "reproduction"});
  }
}

}  // namespace kemora::alertes
