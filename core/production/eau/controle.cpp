/*
 * Turns water readings into findings, a level and a text. Temperature and oxygen are judged
 * against the limits of a species, the other measures against fixed thresholds, and a value that
 * was not measured raises nothing. Several readings of a pond can first be merged into one state
 * whose measures use the same keys as a reading, so the same rules judge either. The species is
 * taken from the pond's batches in progress.
 */
#include "core/production/eau/controle.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/store/champs.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora {

namespace {
// A missing field, a null, a text and a non-finite number all give nothing, so an absent measure
// is not mistaken for 0. Integers are accepted and converted.
std::optional<double> mesure(const boost::json::object& r, std::string_view cle) {
  const auto* v = r.if_contains(cle);
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->to_number<double>();
  return std::isfinite(d) ? std::optional(d) : std::nullopt;
}
std::string n(double x, int decimales = 1) { return afficherNombre(x, decimales); }
}  // namespace

// The keys are also the field names in the stored readings. The length 7 is repeated in the
// sources array of etatEauDuBassin, which must follow if a measure is added.
const std::array<MesureEau, 7>& mesuresEau() {
  static const std::array<MesureEau, 7> liste{{
      {"temperature", "Température (°C)", 0.1, 1, " °C"},
      {"oxygene", "Oxygène dissous (mg/L)", 0.1, 1, " mg/L"},
      {"ph", "pH", 0.1, 1, ""},
      {"ammoniac", "Ammoniac total (mg/L)", 0.01, 2, " mg/L"},
      {"nitrites", "Nitrites (mg/L)", 0.01, 2, " mg/L"},
      {"transparence", "Transparence (cm, disque de Secchi)", 1, 0, " cm"},
      {"renouvellement", "Eau renouvelée (% du volume)", 1, 0, " %"},
  }};
  return liste;
}

std::vector<Constat> controlerEau(const boost::json::object& r, std::string_view espece) {
  const Espece& e = figuresEspece(espece);
  std::vector<Constat> c;
  if (auto t = mesure(r, "temperature")) {
    // The margin is wider on the cold side. With an optimum of 26–30 °C, 24 gives "Attention",
    // below 22 or above 33 is "Urgent", and 26 and 30 themselves raise nothing.
    const char* niveau = *t < e.tMin - 4 || *t > e.tMax + 3 ? "Urgent" : *t < e.tMin || *t > e.tMax ? "Attention" : nullptr;
    if (niveau)
      c.push_back({"Température", niveau, n(*t) + " °C (optimum " + n(e.tMin) + "–" + n(e.tMax) + " °C)"});
  }
  if (auto o = mesure(r, "oxygene")) {
    // Urgent starts 1 mg/L under the species minimum but never lower than 1: a minimum of 4 gives
    // 3, while a minimum of 1.5 would give 0.5 and is raised to 1.
    if (*o < std::max(1.0, e.o2Min - 1))
      c.push_back({"Oxygène", "Urgent", n(*o) + " mg/L : aérer ou renouveler l'eau, réduire l'aliment"});
    else if (*o < e.o2Min)
      c.push_back({"Oxygène", "Attention", n(*o) + " mg/L (minimum conseillé " + n(e.o2Min) + " mg/L)"});
  }
  if (auto p = mesure(r, "ph")) {
    // The limits belong to the milder side: 6.5 and 8.5 raise nothing, 5.5 and 9.5 give
    // "Attention".
    const char* niveau = *p < 5.5 || *p > 9.5 ? "Urgent" : *p < 6.5 || *p > 8.5 ? "Attention" : nullptr;
    if (niveau) c.push_back({"pH", niveau, "pH " + n(*p) + " (plage conseillée 6,5–8,5)"});
  }
  if (auto a = mesure(r, "ammoniac")) {
    // The higher threshold is tested first, otherwise 2.5 would stop at "Attention". Exactly 2 is
    // still "Attention" and exactly 1 raises nothing.
    if (*a > 2)
      c.push_back({"Ammoniac", "Urgent", n(*a, 2) + " mg/L : renouveler l'eau, suspendre l'aliment"});
    else if (*a > 1)
      c.push_back({"Ammoniac", "Attention", n(*a, 2) + " mg/L (conseillé ≤ 1 mg/L)"});
  }
  if (auto x = mesure(r, "nitrites")) {
    const char* niveau = *x > 1 ? "Urgent" : *x > 0.5 ? "Attention" : nullptr;
    if (niveau) c.push_back({"Nitrites", niveau, n(*x, 2) + " mg/L (conseillé ≤ 0,5 mg/L)"});
  }
  // This measure has a single level, and 20 cm itself passes. The renewed share of water has no
  // rule here.
  if (auto s = mesure(r, "transparence"); s && *s < 20)
    c.push_back({"Transparence", "Attention", n(*s, 0) + " cm : eau trop chargée (risque de manque d'oxygène la nuit)"});
  return c;
}

std::string_view niveauEau(const std::vector<Constat>& constats, bool aUnReleve) {
  // Must come first: without a reading there are no findings either, and the result would be
  // "Bon".
  if (!aUnReleve) return "Aucun relevé";
  if (std::any_of(constats.begin(), constats.end(), [](const Constat& c) { return c.niveau == "Urgent"; }))
    return "Urgent";
  return constats.empty() ? "Bon" : "Attention";
}

std::string texteConstats(const std::vector<Constat>& constats) {
  std::string t;
  for (const auto& c : constats) t += (t.empty() ? "" : " · ") + c.parametre + " : " + c.message;
  return t;
}

std::string especeDominante(std::string_view bassinId, const Fiches& lots) {
  const boost::json::object* choisi = nullptr;
  // Size means the number stocked at the start, not the number alive today. The strict comparison
  // is what leaves the first batch in place on a tie.
  for (const auto* lot : lots)
    if (memeStatut(texteChamp(*lot, "statut"), "En cours") && texteChamp(*lot, "bassinId") == bassinId &&
        (!choisi || nombreChamp(*lot, "nombreInitial") > nombreChamp(*choisi, "nombreInitial")))
      choisi = lot;
  return std::string(choisi ? especeConnue(texteChamp(*choisi, "espece")) : "Autre");
}

std::string especeDominante(const ContexteProduction& ctx, std::string_view bassinId) {
  return especeDominante(bassinId, ctx.lotsDuBassin(bassinId));
}

namespace {
// The text "{date} {heure}" of a reading, compared without being built.
int comparerMoments(const boost::json::object& a, const boost::json::object& b) {
  const std::string_view da = texteChamp(a, "date"), ha = texteChamp(a, "heure");
  const std::string_view db = texteChamp(b, "date"), hb = texteChamp(b, "heure");
  const std::size_t la = da.size() + 1 + ha.size(), lb = db.size() + 1 + hb.size();
  auto car = [](std::string_view d, std::string_view h, std::size_t i) {
    // Gives character i of the joined text. With a date of ten characters, index 10 is the space
    // and index 11 the first character of the time.
    return i < d.size() ? d[i] : i == d.size() ? ' ' : h[i - d.size() - 1];
  };
  for (std::size_t i = 0; i < la && i < lb; ++i) {
    // Compared as unsigned bytes, as std::string does; a signed char would place accented bytes
    // before plain letters.
    const auto ca = static_cast<unsigned char>(car(da, ha, i)), cb = static_cast<unsigned char>(car(db, hb, i));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one text begins the other, the shorter comes first: a reading without a time ranks before
  // one of the same day with a time.
  return la == lb ? 0 : la < lb ? -1 : 1;
}
}  // namespace

bool plusRecent(const ReleveRange& a, const ReleveRange& b) {
  if (const int c = comparerMoments(*a.releve, *b.releve); c != 0) return c > 0;
  return a.rang < b.rang;  // the table is kept newest first
}

EtatEau etatEauDuBassin(const std::vector<ReleveRange>& releves) {
  // One pass: the latest reading, and for each measure the latest reading that has it.
  EtatEau etat;
  const ReleveRange* dernier = nullptr;
  // Slot m follows the order of mesuresEau(); a null slot means that no reading has that measure.
  std::array<const ReleveRange*, 7> sources{};
  for (const auto& r : releves) {
    // Each reading is compared with the best so far, so the list may come in any order.
    if (!dernier || plusRecent(r, *dernier)) dernier = &r;
    for (std::size_t m = 0; m < mesuresEau().size(); ++m)
      if (mesure(*r.releve, mesuresEau()[m].cle) && (!sources[m] || plusRecent(r, *sources[m]))) sources[m] = &r;
  }
  if (!dernier) return etat;
  etat.dernier = dernier->releve;
  for (std::size_t m = 0; m < mesuresEau().size(); ++m) {
    const std::string_view cle = mesuresEau()[m].cle;
    // The value can be read directly because a source is recorded only when mesure found a number
    // in it.
    etat.mesures[cle] = sources[m] ? boost::json::value(*mesure(*sources[m]->releve, cle)) : boost::json::value(nullptr);
    // If the latest reading has only the pH and an older one the oxygen, oxygen is listed here
    // with that older reading and pH is not. The record's address is kept, not that of the entry
    // in the caller's list.
    if (sources[m] && sources[m]->releve != etat.dernier) etat.sourcesAnterieures[cle] = sources[m]->releve;
  }
  return etat;
}

}  // namespace kemora
