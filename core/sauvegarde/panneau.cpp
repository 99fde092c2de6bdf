/*
 * Builds the French texts and flags that the backup panel, the end-of-backup message and the
 * restore confirmation display. The panel state is read from the store's bookkeeping keys and its
 * clock on each call, so nothing is cached here. Dates go through one shared formatter, and
 * missing or unreadable values fall back to a fixed text, an empty one or the raw text instead of
 * throwing.
 */
#include "core/sauvegarde/panneau.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "core/store/cles.hpp"
#include "core/store/nombres.hpp"
#include "core/sauvegarde/document.hpp"

namespace kemora {

namespace {
// Indexed from 0 while the clock's months count from 1, hence the `- 1` at the lookup: month 3
// reads index 2, "mars".
constexpr std::array<const char*, 12> moisFrancais{"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                                   "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr std::int64_t msParJour = 86'400'000;

std::string enregistrements(std::int64_t n) { return afficherNombre(static_cast<double>(n), 0) + " enregistrement(s)"; }
}  // namespace

std::string afficherInstantLong(std::int64_t instantMs, const Horloge& horloge) {
  const InstantLocal l = instantLocal(instantMs, horloge);
  // "09:30" and its terminating zero take 6 of the 8 bytes; snprintf would cut anything longer.
  char heure[8];
  std::snprintf(heure, sizeof heure, "%02d:%02d", l.heure, l.minute);
  return std::to_string(l.jour) + " " + moisFrancais[l.mois - 1] + " " + std::to_string(l.annee) + " à " + heure;
}

// A date that is absent and one that cannot be parsed give the same result: no backup, flagged as
// old.
json::object etatPanneauSauvegarde(Store& store) {
  json::object etat;
  const auto texte = store.lireTexte(cleSauvegardeDerniere);
  const auto instant = texte ? lireInstantIso(*texte) : std::nullopt;
  if (instant) {
    // Integer division keeps whole days only: 7 days and 23 hours give 7, not yet old, while 8
    // full days give 8 and raise the flag.
    const std::int64_t jours = (store.horloge().maintenantMs() - *instant) / msParJour;
    etat["derniere"] = afficherInstantLong(*instant, store.horloge());
    etat["derniereAncienne"] = jours > 7;
  } else {
    etat["derniere"] = "Aucune sauvegarde";
    etat["derniereAncienne"] = true;
  }
  // The size of the last backup, and what an older version makes of it.
  const auto taille = store.lireTexte(cleSauvegardeDerniereTaille);
  // strtoull answers 0 for a text that does not start with a number, so an unreadable size is
  // treated like an absent one.
  const std::uint64_t octets = taille ? std::strtoull(taille->c_str(), nullptr, 10) : 0;
  // Decimal units, not powers of 1024: 999 stays in octets, 1500 is shown as 1.5 Ko and 2,500,000
  // as 2.5 Mo. Zero means unknown and leaves the line empty.
  etat["taille"] = octets == 0            ? ""
                   : octets < 1000         ? "Taille : " + std::to_string(octets) + " octets"
                   : octets < 1'000'000    ? "Taille : " + afficherNombre(static_cast<double>(octets) / 1e3, 1) + " Ko"
                                           : "Taille : " + afficherNombre(static_cast<double>(octets) / 1e6, 1) + " Mo";
  etat["version"] =
      "L’en-tête de chaque sauvegarde indique le logiciel et la version qui l’ont créée : c’est ce qu’une restauration "
      "vérifie et affiche avant de remplacer vos données. Une version plus ancienne du logiciel refuse toute sauvegarde "
      "de plus de 60 Mo : restaurez-la avec cette version ou une plus récente.";
  etat["refuseeParAncienneVersion"] = octets > tailleMaxAncienneVersion;
  etat["enregistrements"] = enregistrements(enregistrementsDuStore(store));
  // Automatic backup is on unless the stored text is exactly "non"; an absent key compares unequal
  // and so counts as on.
  etat["automatique"] = store.lireTexte(cleSauvegardeAutoActive) != std::optional<std::string>("non");
  return etat;
}

std::string messageSauvegardeTerminee(const SauvegardeEnregistree& s) {
  std::string m = "Sauvegarde terminée : " + std::to_string(s.enregistrements) + " enregistrement(s) dans « " + s.chemin + " ».";
  if (!s.reparations.empty()) {
    m += " Caractères illisibles remplacés par « \uFFFD » dans : ";
    for (std::size_t i = 0; i < s.reparations.size(); ++i) m += (i ? ", " : "") + s.reparations[i];
    m += ".";
  }
  return m;
}

json::object confirmationRestauration(Store& store, const SauvegardeVerifiee& v) {
  const auto instant = lireInstantIso(v.creeLe);
  // When the header's date cannot be parsed, its text is shown as it stands, so the box still
  // tells something about the file.
  return json::object{
      {"logiciel", "Logiciel : " + v.nom + " (version " + v.version + ")"},
      {"creeLe", "Créée le : " + (instant ? afficherInstantLong(*instant, store.horloge()) : v.creeLe)},
      {"contenu", "Contenu : " + std::to_string(v.enregistrements) + " enregistrement(s) dans " +
                      std::to_string(v.tables) + " registre(s)"},
      {"actuels", std::to_string(enregistrementsDuStore(store)) + " enregistrement(s)"},
  };
}

}  // namespace kemora
