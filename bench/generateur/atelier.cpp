/*
 * Implements the seeded draws and the day, rounding and size arithmetic behind the generator's
 * steps. Whole numbers, reals and identifiers come from one 64-bit state, so a draw added, dropped
 * or moved changes the values drawn after it. Records enter their tables through one function that
 * also measures their text.
 */
#include "bench/generateur/atelier.hpp"

#include <cmath>
#include <cstdio>

#include "core/store/dates.hpp"
#include "core/store/horloge.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::generateur::detail {

std::uint64_t Alea::suivant() {
  std::uint64_t z = (etat_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int Alea::entre(int a, int b) {
  // Needs b >= a: with b = a - 1 the divisor would be zero.
  return a + static_cast<int>(suivant() % static_cast<std::uint64_t>(b - a + 1));
}

double Alea::reel(double a, double b) {
  return a + (b - a) * static_cast<double>(suivant() >> 11) * 0x1.0p-53;
}

std::string Alea::identifiant() {
  const std::uint64_t h = suivant(), l = suivant();
  char t[37];
  std::snprintf(t, sizeof t, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(h >> 32),
                static_cast<unsigned>((h >> 16) & 0xffff), static_cast<unsigned>(h & 0xfff),
                static_cast<unsigned>(0x8000 | ((l >> 48) & 0x3fff)),
                static_cast<unsigned long long>(l & 0xffffffffffffULL));
  return t;
}

std::int64_t jourDe(std::string_view dateOuInstant) { return jourDeLaDate(dateOuInstant.substr(0, 10)).value(); }

std::string instant(std::int64_t jour, int minute) {
  // The milliseconds come from the minute, without a draw: minute 480 gives 480 * 7919 % 1000 =
  // 120.
  return texteIso((jour * 1440 + minute) * 60'000LL + (minute * 7919 % 1000));
}

double arrondi(double x, int decimales) {
  const double f = std::pow(10.0, decimales);
  return std::round(x * f) / f;
}

void Atelier::ajouter(json::array& table, json::object fiche) {
  const std::string texte = texteJson(fiche);
  octets += texte.size() + 1;
  for (char c : texte) echappements += c == '"' || c == '\\';
  table.push_back(std::move(fiche));
}

}  // namespace kemora::generateur::detail
