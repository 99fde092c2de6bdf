#pragma once
// Calendar dates as YYYY-MM-DD texts (compared as texts) and the two "today"s.
//   std::string j = dateDuJour(store.horloge());      // local date: most forms and checks
//   std::string u = dateDuJourUtc(store.horloge());   // UTC date: feeding, harvests, purchases, sales, finance
//   ajouterJours("2024-02-28", 1) == "2024-02-29";  ecartJours("2024-01-01", "2023-12-31") == -1
//   afficherDate("2024-07-05") == "05/07/2024";     ageEnTexte("2022-01-01", "2024-06-15") == "2 ans 5 mois"
// A text not of the exact form dddd-dd-dd is malformed for every function here.
#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/horloge.hpp"

namespace kemora {

// Today's calendar date in the clock's local time zone.
std::string dateDuJour(const Horloge& horloge);
// Today's calendar date in UTC: the first ten characters of the current ISO moment.
std::string dateDuJourUtc(const Horloge& horloge);
// The last day a date may be on the pages dated by UTC (feeding, harvests, purchases, sales,
// finance): the later of the local and UTC dates, so a record dated the local today is never
// "in the future" between local midnight and UTC midnight.
std::string dernierJourPermis(const Horloge& horloge);

// True when the text has the exact form four digits, hyphen, two digits, hyphen, two digits.
bool dateBienFormee(std::string_view date);
// A well-formed date that is a day of the calendar: year 0001 or later, month 01 to 12, and a
// day the month has (2024-02-29 yes, 2025-02-29 no).
bool dateReelle(std::string_view date);

// Day number (days since 1970-01-01) of a well-formed date, nothing when malformed; a month
// or day out of range rolls over as a calendar does. texteDate is its inverse.
std::optional<std::int64_t> jourDeLaDate(std::string_view date);
std::string texteDate(std::int64_t jours);

// The date that many days later (earlier when negative), the days rounded to the nearest
// whole number; the empty text for a malformed date or a non-finite number of days.
std::string ajouterJours(std::string_view date, double jours);
// Whole days from debut to fin, positive when fin is later; nothing when either is malformed.
std::optional<int> ecartJours(std::string_view debut, std::string_view fin);

// DD/MM/YYYY for a well-formed date; another non-empty text as it is; "—" when empty.
std::string afficherDate(std::string_view date);
// Same for a record field: absent, null or empty gives "—".
std::string afficherDate(const boost::json::value* date);

// An ISO instant as the local date and time "DD/MM/YYYY HH:MM"; another text as it is.
std::string afficherMoment(std::string_view iso, const Horloge& horloge);

// Age of the date at the reference date: "—", "{d} j", "{m} mois", "{a} ans" or "{a} ans {r} mois".
// Callers pass dateDuJour(horloge) as the reference for "today".
std::string ageEnTexte(std::string_view date, std::string_view reference);

}  // namespace kemora
