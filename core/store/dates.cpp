/*
 * Turns instants and YYYY-MM-DD texts into day numbers counted from 1970-01-01, does the
 * arithmetic there and writes the result back as text. jourDeLaDate and texteDate are the two ends
 * of that path, and ajouterJours and ecartJours work on the numbers between them. The clock
 * supplies the instant and the local offset. The display functions show a malformed text as it is,
 * or a dash, instead of failing.
 */
#include "core/store/dates.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/store/json_texte.hpp"
#include "core/store/nombres.hpp"

namespace kemora {

namespace {
constexpr std::int64_t msParJour = 86400000;

std::int64_t jourDeLInstant(std::int64_t ms) {
  std::int64_t j = ms / msParJour;
  // The division rounds towards zero, but a day must round down: -1 ms gives 0 with remainder -1,
  // hence day -1, 1969-12-31.
  if (ms % msParJour < 0) --j;
  return j;
}

// Checks nothing itself: callers run dateBienFormee first, so the positions exist and hold digits.
int chiffres(std::string_view t, std::size_t pos, std::size_t n) {
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) v = v * 10 + (t[i] - '0');
  return v;
}
}  // namespace

std::string texteDate(std::int64_t jours) {
  int a;
  unsigned m, j;
  dateDepuisJours(jours, a, m, j);
  char tampon[24];
  std::snprintf(tampon, sizeof tampon, "%04d-%02u-%02u", a, m, j);
  return tampon;
}

// Out-of-range months and days roll over (2024-02-30 is 2024-03-01): date inputs never make one.
std::optional<std::int64_t> jourDeLaDate(std::string_view date) {
  if (!dateBienFormee(date)) return std::nullopt;
  const int annee = chiffres(date, 0, 4), mois = chiffres(date, 5, 2), jour = chiffres(date, 8, 2);
  // Months are counted from year 0, so an excess carries into the year: 2024-14 gives 24301, which
  // is year 2025, month 2. Only 0000-00 makes the total negative (-1); the second branch then
  // rounds down to year -1, month 12.
  const int total = annee * 12 + mois - 1;
  const int a = total >= 0 ? total / 12 : (total - 11) / 12;
  const unsigned m = static_cast<unsigned>(total - a * 12 + 1);
  return joursDepuisEpoque(a, m, 1) + jour - 1;
}

std::string dateDuJour(const Horloge& horloge) {
  const std::int64_t ms = horloge.maintenantMs();
  // The offset shifts the instant before the day is cut: 23:30 UTC at +60 minutes already falls on
  // the next day.
  return texteDate(jourDeLInstant(ms + horloge.decalageMinutes(ms) * 60000LL));
}

std::string dateDuJourUtc(const Horloge& horloge) { return texteDate(jourDeLInstant(horloge.maintenantMs())); }

// Zero-padded YYYY-MM-DD texts sort in date order, so the larger text is the later date.
std::string dernierJourPermis(const Horloge& horloge) { return std::max(dateDuJour(horloge), dateDuJourUtc(horloge)); }

bool dateBienFormee(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

bool dateReelle(std::string_view d) {
  if (!dateBienFormee(d)) return false;
  const int annee = chiffres(d, 0, 4), mois = chiffres(d, 5, 2), jour = chiffres(d, 8, 2);
  // The month must be checked before it indexes the table of month lengths.
  if (annee < 1 || mois < 1 || mois > 12 || jour < 1) return false;
  constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  return jour <= jours[mois - 1] + (mois == 2 && bissextile ? 1 : 0);
}

// Whole calendar days on day numbers: the same as counting from noon local time, with no
// daylight-saving hour to shift a date.
std::string ajouterJours(std::string_view date, double jours) {
  const auto j = jourDeLaDate(date);
  if (!j || !std::isfinite(jours)) return {};
  const double n = arrondiDemiHaut(jours);
  if (std::fabs(n) > 3e6) return {};  // beyond the calendar of four-digit years
  return texteDate(*j + static_cast<std::int64_t>(n));
}

std::optional<int> ecartJours(std::string_view debut, std::string_view fin) {
  const auto a = jourDeLaDate(debut), b = jourDeLaDate(fin);
  if (!a || !b) return std::nullopt;
  return static_cast<int>(*b - *a);
}

std::string afficherDate(std::string_view date) {
  if (date.empty()) return "—";
  if (!dateBienFormee(date)) return std::string(date);
  std::string r;
  r.reserve(10);
  r.append(date.substr(8, 2)).append("/").append(date.substr(5, 2)).append("/").append(date.substr(0, 4));
  return r;
}

std::string afficherDate(const boost::json::value* date) {
  if (!date || date->is_null()) return "—";
  if (const auto* s = date->if_string()) return afficherDate(std::string_view(*s));
  return texteJson(*date);
}

std::string ageEnTexte(std::string_view date, std::string_view reference) {
  const auto d = ecartJours(date, reference);
  if (!d || *d < 0) return "—";
  if (*d < 60) return std::to_string(*d) + " j";
  // 30.44 days is a mean month: 896 days give 29 months, shown as "2 ans 5 mois".
  const int m = static_cast<int>(std::floor(*d / 30.44));
  if (m < 24) return std::to_string(m) + " mois";
  const int a = m / 12, r = m % 12;
  return std::to_string(a) + " ans" + (r != 0 ? " " + std::to_string(r) + " mois" : "");
}

std::string afficherMoment(std::string_view iso, const Horloge& horloge) {
  const std::optional<std::int64_t> instant = lireInstantIso(iso);
  if (!instant) return std::string(iso);
  // The offset is asked for the moment being shown, not for now, so a date in another season gets
  // the offset of its own day.
  const std::int64_t local = *instant + std::int64_t{horloge.decalageMinutes(*instant)} * 60'000;
  const std::int64_t jours = jourDeLInstant(local);
  // With the day rounded down, the rest is 0 to 1439 minutes even before 1970; seconds are
  // dropped.
  const std::int64_t minutes = (local - jours * 86'400'000) / 60'000;
  char heure[8];
  std::snprintf(heure, sizeof heure, "%02d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return afficherDate(texteDate(jours)) + " " + heure;
}

}  // namespace kemora
