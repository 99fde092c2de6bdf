#pragma once
// Injectable clock: the instant and the local time zone, so "today" local and "today" UTC
// can both be tested at midnight edges.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kemora {

class Horloge {
 public:
  virtual ~Horloge() = default;
  // Milliseconds since 1970-01-01T00:00:00Z.
  virtual std::int64_t maintenantMs() const = 0;
  // Offset of local time from UTC, in minutes east, at that instant.
  virtual int decalageMinutes(std::int64_t instantMs) const = 0;
};

// The machine's clock and the process's time zone (TZ); the instant may be fixed (--now).
class HorlogeSysteme final : public Horloge {
 public:
  explicit HorlogeSysteme(std::optional<std::int64_t> instantFixe = std::nullopt) : fixe_(instantFixe) {}
  std::int64_t maintenantMs() const override;
  int decalageMinutes(std::int64_t instantMs) const override;

 private:
  std::optional<std::int64_t> fixe_;
};

// A clock that says what it is told: tests and benchmarks.
class HorlogeFixe final : public Horloge {
 public:
  HorlogeFixe(std::int64_t instantMs, int decalage = 0) : instant_(instantMs), decalage_(decalage) {}
  std::int64_t maintenantMs() const override { return instant_; }
  int decalageMinutes(std::int64_t) const override { return decalage_; }
  void regler(std::int64_t instantMs) { instant_ = instantMs; }
  void reglerDecalage(int minutes) { decalage_ = minutes; }

 private:
  std::int64_t instant_;
  int decalage_;
};

// YYYY-MM-DDTHH:MM:SS.sssZ of an instant.
std::string texteIso(std::int64_t instantMs);
// Reads YYYY-MM-DDTHH:MM[:SS[.sss]](Z|±HH:MM); nothing when the text is not such an instant.
std::optional<std::int64_t> lireInstantIso(std::string_view texte);

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t joursDepuisEpoque(int annee, unsigned mois, unsigned jour);
void dateDepuisJours(std::int64_t jours, int& annee, unsigned& mois, unsigned& jour);

}  // namespace kemora
