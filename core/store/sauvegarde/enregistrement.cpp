/*
 * Builds a JSON backup of the whole store, stamps it with the local time, and either hands the
 * text to the host or returns it as a download when there is no host. Once the backup has been
 * produced, it notes the creation time in the store through ecrireTextes. The automatic path uses
 * a stamp made of the day alone, stored after a successful run and compared at the next call,
 * which limits it to one backup per local day.
 */
#include "core/store/sauvegarde/enregistrement.hpp"

#include <cstdio>

#include "core/store/cles.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/sauvegarde/document.hpp"

namespace kemora {

namespace {
constexpr std::int64_t msParJour = 86'400'000;

// Rounds down where C++ division truncates toward zero: -1 ms gives day -1, not 0. The remainder
// taken from it therefore stays within 0 to 86,399 seconds, even for an instant before 1970.
std::int64_t divisionBas(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

std::string horodatageSauvegarde(const Horloge& horloge, std::string_view motif) {
  const std::int64_t instant = horloge.maintenantMs();
  const std::int64_t local = instant + static_cast<std::int64_t>(horloge.decalageMinutes(instant)) * 60'000;
  const std::int64_t jours = divisionBas(local, msParJour);
  const std::int64_t secondes = (local - jours * msParJour) / 1000;
  int annee = 0;
  unsigned mois = 0, jour = 0;
  dateDepuisJours(jours, annee, mois, jour);
  char texte[32];
  // The day alone for the automatic motif, so that two calls on one day give equal texts. The
  // others add the time: 47,109 seconds gives 130509.
  if (motif == motifAuto)
    std::snprintf(texte, sizeof texte, "%04d-%02u-%02u", annee, mois, jour);
  else
    std::snprintf(texte, sizeof texte, "%04d-%02u-%02u-%02d%02d%02d", annee, mois, jour,
                  static_cast<int>(secondes / 3600), static_cast<int>(secondes / 60 % 60), static_cast<int>(secondes % 60));
  return texte;
}

SauvegardeEnregistree enregistrerSauvegarde(Store& store, std::string_view motif, HoteSauvegardes* hote) {
  json::object document = construireSauvegarde(store);
  std::string contenu = texteJson(document);
  const std::string horodatage = horodatageSauvegarde(store.horloge(), motif);

  SauvegardeEnregistree r;
  r.enregistrements = document.at("enregistrements").as_int64();
  if (hote) {
    HoteSauvegardes::Fichier f = hote->ecrireSauvegarde(contenu, horodatage, std::string(motif));
    r.chemin = std::move(f.chemin);
    r.dossier = std::move(f.dossier);
  } else {
    const std::string prefixe = motif == motifAvantRestauration ? "avant-restauration" : "sauvegarde";
    std::string nom = prefixe + "-pisciculture-" + horodatage + ".json";
    r.chemin = std::string(telechargementsNavigateur) + " / " + nom;
    r.dossier = std::string(telechargementsNavigateur);
    // Moves nom and contenu away, so chemin has to be built from nom before this.
    r.telechargement.emplace(std::move(nom), std::move(contenu));
  }

  // The file is in place: a refused bookkeeping write must not turn that into a failure.
  std::vector<std::pair<std::string, std::optional<std::string>>> suivi;
  suivi.emplace_back(std::string(cleSauvegardeDerniere), std::string(document.at("creeLe").as_string()));
  // A manual backup leaves this key alone, so it does not use up the day's automatic one.
  if (motif == motifAuto) suivi.emplace_back(std::string(cleSauvegardeDerniereAuto), horodatage);
  store.ecrireTextes(suivi);
  return r;
}

bool sauvegardeAutomatique(Store& store, HoteSauvegardes* hote) {
  try {
    if (!hote) return false;
    // A missing setting counts as active: only the stored text "non" turns the automatic backup
    // off.
    if (store.lireTexte(cleSauvegardeAutoActive) == std::optional<std::string>("non")) return false;
    if (store.lireTexte(cleSauvegardeDerniereAuto) == horodatageSauvegarde(store.horloge(), motifAuto)) return false;
    // An empty store leaves no day stamp, so a later call on the same day can still make the
    // backup once records exist.
    if (enregistrementsDuStore(store) == 0) return false;
    enregistrerSauvegarde(store, motifAuto, hote);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kemora
