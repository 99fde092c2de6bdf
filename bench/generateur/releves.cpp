// The records taken at intervals: weighings of a batch during its cycle, water readings of a
// pond while it is in use.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/generateur/atelier.hpp"
#include "bench/generateur/noms.hpp"
#include "core/store/dates.hpp"

namespace kemora::generateur::detail {

// The first weighing comes 10 to 21 days after debut and the next ones 14 to 28 days apart, none
// after fin, so a batch ended early may have none.
void echantillonnages(Atelier& a, const Cycle& c) {
  Alea& r = a.alea;
  for (std::int64_t d = c.debut + r.entre(10, 21); d <= c.fin; d += r.entre(14, 28)) {
    // Share of the planned cycle elapsed. It passes 1 when a batch is kept longer than planned,
    // and the cap of 1.2 stops the growth there.
    const double avance = std::min(1.2, static_cast<double>(d - c.debut) / c.duree);
    // Expected weight in grams, with the same formula as recolte so that weighings and catches
    // agree. From 5 g to a target of 305 g, halfway with croissance 1: 5 + 300 * 0.354, about 111
    // g.
    const double poids = c.poidsInitial + (c.poidsCible - c.poidsInitial) * std::pow(avance, 1.5) * c.croissance;
    const int nb = r.entre(20, 50);
    const double total = std::max(1.0, arrondi(nb * poids * r.reel(0.96, 1.04), 0));
    // The mean is derived from the rounded total, so the record agrees with itself: 3345 g for 30
    // fish gives 111.5. The length comes from the expected weight: 160 / 0.02 is 8000, whose cube
    // root is 20.
    a.ajouter(a.echantillonnages,
              json::object{{"id", r.identifiant()},
                           {"code", "ECH-0000"},
                           {"lotId", c.lotId},
                           {"date", texteDate(d)},
                           {"nbPeses", nb},
                           {"poidsTotal", total},
                           {"poidsMoyen", std::round(total / nb * 100) / 100},
                           {"tailleMoyenne", r.chance(0.35) ? 0.0 : arrondi(std::cbrt(poids / 0.02), 1)},
                           {"observations", r.chance(0.1) ? "Poissons homogènes" : ""},
                           {"createdAt", instant(d, r.entre(420, 720))}});
  }
}

void relevesEau(Atelier& a, const Activite& activite) {
  Alea& r = a.alea;
  for (std::int64_t d = activite.debut + r.entre(5, 15); d <= activite.fin; d += r.entre(7, 21)) {
    // Water follows the seasons: coolest in January, warmest in May.
    const double saison = std::sin(2 * 3.14159265358979 * (std::fmod(static_cast<double>(d), 365.2425) - 105) / 365.2425);
    const bool matin = r.chance(0.7);
    const int heure = matin ? r.entre(6, 9) : r.entre(16, 18), minute = r.entre(0, 59);
    char h[6];
    std::snprintf(h, sizeof h, "%02d:%02d", heure, minute);
    // The value is drawn by the caller before the chance is tested, so a missing measure uses as
    // many random numbers as a present one. Null keeps "not measured" apart from a real 0.
    auto mesure = [&](double p, double v) { return r.chance(p) ? json::value(v) : json::value(nullptr); };
    const double oxygene = r.chance(0.05) ? r.reel(1.2, 3) : r.reel(3, 8);
    // Temperature runs from about 19.5 on the coolest mornings to 34.5 on the warmest afternoons.
    // In createdAt, heure - 1 turns Niger's local time into UTC: a reading at 06:30 is stored 1 to
    // 30 minutes after 05:30.
    a.ajouter(a.eau,
              json::object{{"id", r.identifiant()},
                           {"code", "EAU-0000"},
                           {"bassinId", activite.bassinId},
                           {"date", texteDate(d)},
                           {"heure", h},
                           {"temperature", arrondi(27 + 5 * saison + r.reel(-1.5, 1.5) + (matin ? -1 : 1), 1)},
                           {"oxygene", mesure(0.9, arrondi(oxygene, 1))},
                           {"ph", mesure(0.8, arrondi(r.reel(6.5, 9), 1))},
                           {"ammoniac", mesure(0.6, arrondi(r.reel(0.02, 1.2), 2))},
                           {"nitrites", mesure(0.5, arrondi(r.reel(0.01, 0.4), 2))},
                           {"transparence", mesure(0.7, static_cast<double>(r.entre(15, 60)))},
                           {"renouvellement", mesure(0.5, static_cast<double>(r.entre(0, 30)))},
                           {"observations", r.chance(0.15) ? r.parmi(observationsEau) : std::string_view()},
                           {"createdAt", instant(d, (heure - 1) * 60 + minute + r.entre(1, 30))}});
  }
}

}  // namespace kemora::generateur::detail
