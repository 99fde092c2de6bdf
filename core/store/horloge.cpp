/*
 * Converts between instants in milliseconds, civil dates and ISO texts, and reads the system clock
 * and time zone. joursDepuisEpoque and dateDepuisJours hold the calendar arithmetic, which
 * texteIso and lireInstantIso complete with the time of day. The calendar functions count years
 * from 1 March, which puts the leap day at the very end of a year, and group them in 400-year eras
 * of 146097 days.
 */
#include "core/store/horloge.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kemora {

std::int64_t HorlogeSysteme::maintenantMs() const {
  if (fixe_) return *fixe_;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int HorlogeSysteme::decalageMinutes(std::int64_t instantMs) const {
  std::time_t secondes = static_cast<std::time_t>(instantMs / 1000);
  std::tm local{};
  localtime_r(&secondes, &local);
  // tm_gmtoff is in seconds east of UTC and includes any summer time in force at that instant.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::int64_t joursDepuisEpoque(int y, unsigned m, unsigned d) {
  // January and February belong to the year that began the March before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months are numbered from March = 0, and (153 × month + 2) / 5 gives the days before each: 0,
  // 31, 61 and so on. 1 January is day 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the count from 0000-03-01 to 1970-01-01: for that date, 4 × 146097 + 135080 - 719468
  // = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void dateDepuisJours(std::int64_t z, int& annee, unsigned& mois, unsigned& jour) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365. On the last day of an era, 146096, this gives
  // 145999 / 365 = 399; a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  jour = doy - (153 * mp + 2) / 5 + 1;
  mois = mp < 10 ? mp + 3 : mp - 9;
  annee = static_cast<int>(y + (mois <= 2));
}

std::string texteIso(std::int64_t instantMs) {
  std::int64_t jours = instantMs / 86400000;
  std::int64_t reste = instantMs % 86400000;
  // Before 1970 the remainder is negative: -1 ms becomes day -1 with 86399999 ms,
  // 1969-12-31T23:59:59.999Z.
  if (reste < 0) {
    reste += 86400000;
    --jours;
  }
  int a;
  unsigned m, j;
  dateDepuisJours(jours, a, m, j);
  char tampon[40];
  std::snprintf(tampon, sizeof tampon, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", a, m, j,
                static_cast<int>(reste / 3600000), static_cast<int>(reste / 60000 % 60),
                static_cast<int>(reste / 1000 % 60), static_cast<int>(reste % 1000));
  return tampon;
}

namespace {
bool chiffres(std::string_view t, std::size_t pos, std::size_t n, int& valeur) {
  if (pos + n > t.size()) return false;
  valeur = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    valeur = valeur * 10 + (t[i] - '0');
  }
  return true;
}
}  // namespace

std::optional<std::int64_t> lireInstantIso(std::string_view t) {
  int a, mo, j, h, mi, s = 0, ms = 0;
  // The length is tested before the separators are read by index; 16 characters reach the minutes.
  if (!chiffres(t, 0, 4, a) || t.size() < 16 || t[4] != '-' || !chiffres(t, 5, 2, mo) || t[7] != '-' ||
      !chiffres(t, 8, 2, j) || t[10] != 'T' || !chiffres(t, 11, 2, h) || t[13] != ':' || !chiffres(t, 14, 2, mi))
    return std::nullopt;
  std::size_t p = 16;
  if (p < t.size() && t[p] == ':') {
    if (!chiffres(t, p + 1, 2, s)) return std::nullopt;
    p += 3;
    if (p < t.size() && t[p] == '.') {
      std::size_t q = p + 1;
      int pos = 0;
      while (q < t.size() && t[q] >= '0' && t[q] <= '9') {
        // Digits past the third are dropped, and missing ones are filled with zeros below: .5 is
        // 500 ms, .123456 is 123 ms.
        if (pos < 3) ms = ms * 10 + (t[q] - '0');
        ++pos;
        ++q;
      }
      if (pos == 0) return std::nullopt;
      for (; pos < 3; ++pos) ms *= 10;
      p = q;
    }
  }
  int decalage = 0;
  if (p < t.size() && t[p] == 'Z') {
    ++p;
  } else if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
    int dh, dm;
    if (!chiffres(t, p + 1, 2, dh) || p + 3 >= t.size() || t[p + 3] != ':' || !chiffres(t, p + 4, 2, dm))
      return std::nullopt;
    decalage = (t[p] == '-' ? -1 : 1) * (dh * 60 + dm);
    p += 6;
  } else {
    // Without a zone the text names no single instant, so it is refused.
    return std::nullopt;
  }
  if (p != t.size() || mo < 1 || mo > 12 || j < 1 || j > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const std::int64_t jours = joursDepuisEpoque(a, static_cast<unsigned>(mo), static_cast<unsigned>(j));
  // The offset is subtracted to get back to UTC: 12:00+05:30 is 06:30Z.
  return ((jours * 24 + h) * 60 + mi - decalage) * 60000LL + s * 1000LL + ms;
}

}  // namespace kemora
