/*
 * Pins down calendar arithmetic on text dates: today in local time and in UTC, adding days, gaps,
 * day numbers, display and ages. Several groups are tables of named cases run through a
 * value-parameterised fixture. The notion of today comes from a fixed clock built from an ISO
 * instant and an offset, so results do not depend on the day the tests run. Unreadable dates are
 * expected to give an empty text when adding days, an empty optional for a gap and a dash for an
 * age.
 */
#include "core/store/dates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/store/horloge.hpp"

namespace kemora {
namespace {

// ---- today, local and UTC, around midnight ----
struct CasAujourdhui {
  // Becomes part of the test name through the lambda that closes the suite, so it must be unique
  // there and made of plain letters and digits.
  const char* nom;
  const char* instant;
  int decalage;  // minutes east of UTC
  const char* local;
  const char* utc;
};

class Aujourdhui : public ::testing::TestWithParam<CasAujourdhui> {};

TEST_P(Aujourdhui, dateLocaleEtDateUtc) {
  const auto& c = GetParam();
  const auto instant = lireInstantIso(c.instant);
  // ASSERT and not EXPECT, because the clock below dereferences the optional.
  ASSERT_TRUE(instant);
  const HorlogeFixe horloge(*instant, c.decalage);
  EXPECT_EQ(dateDuJour(horloge), c.local);
  EXPECT_EQ(dateDuJourUtc(horloge), c.utc);
  // The bound of the UTC-dated pages is the later of the two, whichever side of Greenwich.
  EXPECT_EQ(dernierJourPermis(horloge), std::max(std::string(c.local), std::string(c.utc)));
}

// The third row is one millisecond short of local midnight: 22:59:59.999 plus 60 minutes is
// 23:59:59.999, still the 14th. With -300 minutes, 02:00 UTC on 1 March is 21:00 on 28 February,
// so there the UTC date is the later of the two.
INSTANTIATE_TEST_SUITE_P(
    Cas, Aujourdhui,
    ::testing::Values(
        // Niamey, 00:30 local on the 15th is still 23:30 UTC on the 14th.
        CasAujourdhui{"niameyMinuitEtDemie", "2025-06-14T23:30:00.000Z", 60, "2025-06-15", "2025-06-14"},
        CasAujourdhui{"niameyMinuitPile", "2025-06-14T23:00:00.000Z", 60, "2025-06-15", "2025-06-14"},
        CasAujourdhui{"niameyJusteAvantMinuit", "2025-06-14T22:59:59.999Z", 60, "2025-06-14", "2025-06-14"},
        CasAujourdhui{"niameyUneHeureUnJourEgal", "2025-06-15T00:00:00.000Z", 60, "2025-06-15", "2025-06-15"},
        CasAujourdhui{"niameyNouvelAn", "2024-12-31T23:30:00.000Z", 60, "2025-01-01", "2024-12-31"},
        CasAujourdhui{"ouestDeGreenwichEnRetard", "2025-03-01T02:00:00.000Z", -300, "2025-02-28", "2025-03-01"},
        CasAujourdhui{"avantEpoque", "1969-12-31T23:30:00.000Z", 60, "1970-01-01", "1969-12-31"}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- ajouterJours ----
struct CasAjout {
  const char* nom;
  const char* date;
  // A double, so that the table can hold fractions, infinity and NaN.
  double jours;
  const char* attendu;
};

class Ajout : public ::testing::TestWithParam<CasAjout> {};

TEST_P(Ajout, ajouterJours) {
  const auto& c = GetParam();
  EXPECT_EQ(ajouterJours(c.date, c.jours), c.attendu);
}

constexpr double infini = std::numeric_limits<double>::infinity();

// The count is rounded to a whole day with halves going up: 0.6 adds a day, 0.4 adds none, and
// -0.5 becomes 0 and not -1. A well-formed but impossible day rolls over, 2024-02-30 giving
// 2024-03-01, while a date of another shape or a count that is not finite gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cas, Ajout,
    ::testing::Values(CasAjout{"bissextile", "2024-02-28", 1, "2024-02-29"},
                      CasAjout{"reculVersBissextile", "2024-03-01", -1, "2024-02-29"},
                      CasAjout{"fractionArrondieAuJourEntier", "2024-03-01", 0.6, "2024-03-02"},
                      CasAjout{"fractionSousLaMoitie", "2024-03-01", 0.4, "2024-03-01"},
                      CasAjout{"demiNegatifVersLeHaut", "2024-03-01", -0.5, "2024-03-01"},
                      CasAjout{"dateVide", "", 3, ""},
                      CasAjout{"dateAuFormatFrancais", "01/03/2024", 3, ""},
                      CasAjout{"dateSansZeros", "2024-3-1", 3, ""},
                      CasAjout{"joursInfinis", "2024-03-01", infini, ""},
                      CasAjout{"joursNonNombre", "2024-03-01", std::nan(""), ""},
                      CasAjout{"finDAnnee", "2024-12-31", 1, "2025-01-01"},
                      CasAjout{"zeroJour", "2024-05-01", 0, "2024-05-01"},
                      CasAjout{"jourImpossibleDeborde", "2024-02-30", 0, "2024-03-01"},
                      CasAjout{"longueDuree", "2024-01-01", 366, "2025-01-01"}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- ecartJours ----
struct CasEcart {
  const char* nom;
  const char* debut;
  const char* fin;
  // Signed: negative when fin comes before debut. Empty when either date cannot be read, which
  // keeps that case apart from a gap of 0.
  std::optional<int> attendu;
};

class Ecart : public ::testing::TestWithParam<CasEcart> {};

TEST_P(Ecart, ecartJours) {
  const auto& c = GetParam();
  EXPECT_EQ(ecartJours(c.debut, c.fin), c.attendu);
}

INSTANTIATE_TEST_SUITE_P(Cas, Ecart,
                         ::testing::Values(CasEcart{"veille", "2024-01-01", "2023-12-31", -1},
                                           CasEcart{"finVide", "2024-01-01", "", std::nullopt},
                                           CasEcart{"debutMalForme", "1/1/2024", "2024-01-02", std::nullopt},
                                           CasEcart{"memeJour", "2024-05-01", "2024-05-01", 0},
                                           CasEcart{"anneeBissextile", "2024-01-01", "2025-01-01", 366},
                                           // Europe's clocks change on 2024-03-31: still whole days.
                                           CasEcart{"passageHeureEte", "2024-03-30", "2024-04-01", 2}),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- day numbers, which the data-set generator counts in ----
TEST(JourDeLaDate, numerosDepuis1970EtRetour) {
  EXPECT_EQ(jourDeLaDate("1970-01-01"), 0);
  EXPECT_EQ(jourDeLaDate("1969-12-31"), -1);
  // 55 years of 365 days make 20075, the leap days from 1972 to 2024 add 14, and 1 January to 14
  // June adds 164: 20253.
  EXPECT_EQ(jourDeLaDate("2025-06-14"), 20253);
  EXPECT_EQ(jourDeLaDate("2024-02-30"), jourDeLaDate("2024-03-01"));  // rolls over as a calendar does
  for (const char* d : {"2025-6-14", "2025-06-14T10:00:00Z", ""}) EXPECT_FALSE(jourDeLaDate(d)) << d;
  // The round trip holds for real days only, since 2024-02-30 would come back as 2024-03-01. The
  // list spans a leap day and years 1 to 9999.
  for (const char* d : {"1970-01-01", "2024-02-29", "2025-06-14", "0001-01-01", "9999-12-31"})
    EXPECT_EQ(texteDate(jourDeLaDate(d).value()), d);
}

// ---- afficherDate ----
TEST(DateReelle, jourDuCalendrierSeulement) {
  for (const char* d : {"2024-02-29", "2000-02-29", "2025-12-31", "2025-04-30", "0001-01-01"})
    EXPECT_TRUE(dateReelle(d)) << d;
  // Stricter than jourDeLaDate, which rolls 2024-02-30 over: here an impossible day is refused.
  // 1900 divides by 100 but not by 400, so it has no 29 February, unlike 2000 above. Year 0000 is
  // refused too, as are a one-digit month and slashes.
  for (const char* d : {"2025-02-29", "1900-02-29", "2025-02-30", "2025-04-31", "2024-13-45", "2025-06-00",
                        "2025-00-10", "0000-00-00", "0000-01-01", "2025-6-01", "2025/06/01", ""})
    EXPECT_FALSE(dateReelle(d)) << d;
}

TEST(AfficherDate, formesConnuesEtTextesLibres) {
  const std::pair<const char*, const char*> cas[] = {
      {"2024-07-05", "05/07/2024"}, {"", "—"}, {"juillet", "juillet"}, {"2024-7-5", "2024-7-5"}};
  // The cast selects the text form of the function; the next test goes through the form that takes
  // a pointer to a JSON value.
  for (const auto& [date, attendu] : cas) EXPECT_EQ(afficherDate(std::string_view(date)), attendu) << date;
}

TEST(AfficherDate, champAbsentOuNul) {
  // Together with the null pointer, these cover three ways for a record to have no date: no field,
  // a JSON null and an empty string. Each must show the same dash.
  const boost::json::value nul = nullptr, vide = "", date = "2024-07-05";
  EXPECT_EQ(afficherDate(nullptr), "—");
  EXPECT_EQ(afficherDate(&nul), "—");
  EXPECT_EQ(afficherDate(&vide), "—");
  EXPECT_EQ(afficherDate(&date), "05/07/2024");
}

// ---- ageEnTexte ----
struct CasAge {
  const char* nom;
  const char* date;
  const char* reference;
  const char* attendu;
};

class Age : public ::testing::TestWithParam<CasAge> {};

// The unit changes with the number of days: 59 is still in days, 60 is 1 mois, 730 is 23 mois and
// 731 is 2 ans. From 2022-01-01 to 2024-01-01 is two full calendar years and yet gives 23 mois, so
// the age follows the day count, not the calendar fields, and a started month is cut off, not
// rounded up.
TEST_P(Age, ageEnTexte) {
  const auto& c = GetParam();
  EXPECT_EQ(ageEnTexte(c.date, c.reference), c.attendu);
}

// Reference 2024-01-01; the dates are that many days earlier.
INSTANTIATE_TEST_SUITE_P(Cas, Age,
                         ::testing::Values(CasAge{"futur", "2024-01-02", "2024-01-01", "—"},
                                           CasAge{"aujourdhui", "2024-01-01", "2024-01-01", "0 j"},
                                           CasAge{"j59", "2023-11-03", "2024-01-01", "59 j"},
                                           CasAge{"j60", "2023-11-02", "2024-01-01", "1 mois"},
                                           CasAge{"j730", "2022-01-01", "2024-01-01", "23 mois"},
                                           CasAge{"j731", "2021-12-31", "2024-01-01", "2 ans"},
                                           CasAge{"j1127", "2020-11-30", "2024-01-01", "3 ans 1 mois"},
                                           CasAge{"dateVide", "", "2024-01-01", "—"},
                                           CasAge{"referenceMalFormee", "2023-01-01", "hier", "—"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// The number in a case name such as j59 is only text. This test ties each one to its dates through
// ecartJours, so a mistyped date in the table cannot pass for a change in the age thresholds.
TEST(Age, lesJoursDesCasSontCeuxAnnonces) {
  EXPECT_EQ(ecartJours("2023-11-03", "2024-01-01"), 59);
  EXPECT_EQ(ecartJours("2023-11-02", "2024-01-01"), 60);
  EXPECT_EQ(ecartJours("2022-01-01", "2024-01-01"), 730);
  EXPECT_EQ(ecartJours("2021-12-31", "2024-01-01"), 731);
  EXPECT_EQ(ecartJours("2020-11-30", "2024-01-01"), 1127);
}

}  // namespace
}  // namespace kemora
