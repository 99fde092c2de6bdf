#include "core/production/eau/controle.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/store/champs.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"

namespace kemora {

namespace {
std::optional<double> mesure(const boost::json::object& r, std::string_view cle) {
  const auto* v = r.if_contains(cle);
  if (!v || !v->is_number()) return std::nullopt;
  const double d = v->to_number<double>();
  return std::isfinite(d) ? std::optional(d) : std::nullopt;
}
std::string n(double x, int decimales = 1) { return afficherNombre(x, decimales); }
}  // namespace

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
    const char* niveau = *t < e.tMin - 4 || *t > e.tMax + 3 ? "Urgent" : *t < e.tMin || *t > e.tMax ? "Attention" : nullptr;
    if (niveau)
      c.push_back({"Température", niveau, n(*t) + " °C (optimum " + n(e.tMin) + "–" + n(e.tMax) + " °C)"});
  }
  if (auto o = mesure(r, "oxygene")) {
    if (*o < std::max(1.0, e.o2Min - 1))
      c.push_back({"Oxygène", "Urgent", n(*o) + " mg/L : aérer ou renouveler l'eau, réduire l'aliment"});
    else if (*o < e.o2Min)
      c.push_back({"Oxygène", "Attention", n(*o) + " mg/L (minimum conseillé " + n(e.o2Min) + " mg/L)"});
  }
  if (auto p = mesure(r, "ph")) {
    const char* niveau = *p < 5.5 || *p > 9.5 ? "Urgent" : *p < 6.5 || *p > 8.5 ? "Attention" : nullptr;
    if (niveau) c.push_back({"pH", niveau, "pH " + n(*p) + " (plage conseillée 6,5–8,5)"});
  }
  if (auto a = mesure(r, "ammoniac")) {
    if (*a > 2)
      c.push_back({"Ammoniac", "Urgent", n(*a, 2) + " mg/L : renouveler l'eau, suspendre l'aliment"});
    else if (*a > 1)
      c.push_back({"Ammoniac", "Attention", n(*a, 2) + " mg/L (conseillé ≤ 1 mg/L)"});
  }
  if (auto x = mesure(r, "nitrites")) {
    const char* niveau = *x > 1 ? "Urgent" : *x > 0.5 ? "Attention" : nullptr;
    if (niveau) c.push_back({"Nitrites", niveau, n(*x, 2) + " mg/L (conseillé ≤ 0,5 mg/L)"});
  }
  if (auto s = mesure(r, "transparence"); s && *s < 20)
    c.push_back({"Transparence", "Attention", n(*s, 0) + " cm : eau trop chargée (risque de manque d'oxygène la nuit)"});
  return c;
}

std::string_view niveauEau(const std::vector<Constat>& constats, bool aUnReleve) {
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
  for (const auto* lot : lots)
    if (texteChamp(*lot, "statut") == "En cours" && texteChamp(*lot, "bassinId") == bassinId &&
        (!choisi || nombreChamp(*lot, "nombreInitial") > nombreChamp(*choisi, "nombreInitial")))
      choisi = lot;
  return std::string(choisi ? especeConnue(texteChamp(*choisi, "espece")) : "Autre");
}

std::string especeDominante(const ContexteProduction& ctx, std::string_view bassinId) {
  return especeDominante(bassinId, ctx.lotsDuBassin(bassinId));
}

bool plusRecent(const ReleveRange& a, const ReleveRange& b) {
  const auto moment = [](const boost::json::object& r) {
    return std::string(texteChamp(r, "date")) + " " + std::string(texteChamp(r, "heure"));
  };
  const std::string ma = moment(*a.releve), mb = moment(*b.releve);
  if (ma != mb) return ma > mb;
  return a.rang < b.rang;  // the table is kept newest first
}

EtatEau etatEauDuBassin(const std::vector<ReleveRange>& releves) {
  std::vector<ReleveRange> ordre = releves;
  std::sort(ordre.begin(), ordre.end(), plusRecent);
  EtatEau etat;
  if (ordre.empty()) return etat;
  etat.dernier = ordre.front().releve;
  for (const auto& m : mesuresEau()) {
    etat.mesures[m.cle] = nullptr;
    for (const auto& r : ordre)
      if (auto v = mesure(*r.releve, m.cle)) {
        etat.mesures[m.cle] = *v;
        if (r.releve != etat.dernier) etat.sourcesAnterieures[m.cle] = r.releve;
        break;
      }
  }
  return etat;
}

}  // namespace kemora
