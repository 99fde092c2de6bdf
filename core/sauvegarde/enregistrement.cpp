#include "core/sauvegarde/enregistrement.hpp"

#include <cstdio>

#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/json_texte.hpp"
#include "core/sauvegarde/document.hpp"

namespace kemora {

InstantLocal instantLocal(std::int64_t instantMs, const Horloge& horloge) {
  constexpr std::int64_t msParJour = 86'400'000;
  const std::int64_t local = instantMs + static_cast<std::int64_t>(horloge.decalageMinutes(instantMs)) * 60'000;
  const std::int64_t jours = local / msParJour - (local % msParJour < 0 ? 1 : 0);
  const std::int64_t secondes = (local - jours * msParJour) / 1000;
  InstantLocal l;
  dateDepuisJours(jours, l.annee, l.mois, l.jour);
  l.heure = static_cast<int>(secondes / 3600);
  l.minute = static_cast<int>(secondes / 60 % 60);
  l.seconde = static_cast<int>(secondes % 60);
  return l;
}

std::string horodatageSauvegarde(const Horloge& horloge, std::string_view motif) {
  if (motif == motifAuto) return dateDuJour(horloge);
  const InstantLocal l = instantLocal(horloge.maintenantMs(), horloge);
  char texte[40];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u-%02d%02d%02d", l.annee, l.mois, l.jour, l.heure, l.minute, l.seconde);
  return texte;
}

SauvegardeEnregistree enregistrerSauvegarde(Store& store, std::string_view motif, HoteSauvegardes* hote) {
  DocumentSauvegarde document = documentSauvegarde(store);
  std::string& contenu = document.texte;
  const std::string horodatage = horodatageSauvegarde(store.horloge(), motif);

  SauvegardeEnregistree r;
  r.enregistrements = document.enregistrements;
  r.reparations = document.reparations;
  if (hote) {
    HoteSauvegardes::Fichier f = hote->ecrireSauvegarde(contenu, horodatage, std::string(motif));
    r.chemin = std::move(f.chemin);
    r.dossier = std::move(f.dossier);
  } else {
    const std::string prefixe = motif == motifAvantRestauration ? "avant-restauration" : "sauvegarde";
    std::string nom = prefixe + "-pisciculture-" + horodatage + ".json";
    r.chemin = std::string(telechargementsNavigateur) + " / " + nom;
    r.dossier = std::string(telechargementsNavigateur);
    r.telechargement.emplace(std::move(nom), std::move(contenu));
  }

  // The file is in place: a refused bookkeeping write must not turn that into a failure.
  std::vector<std::pair<std::string, std::optional<std::string>>> suivi;
  suivi.emplace_back(std::string(cleSauvegardeDerniere), document.creeLe);
  if (motif == motifAuto) suivi.emplace_back(std::string(cleSauvegardeDerniereAuto), horodatage);
  store.ecrireTextes(suivi);
  return r;
}

bool sauvegardeAutomatique(Store& store, HoteSauvegardes* hote) {
  try {
    if (!hote) return false;
    if (store.lireTexte(cleSauvegardeAutoActive) == std::optional<std::string>("non")) return false;
    if (store.lireTexte(cleSauvegardeDerniereAuto) == horodatageSauvegarde(store.horloge(), motifAuto)) return false;
    if (enregistrementsDuStore(store) == 0) return false;
    enregistrerSauvegarde(store, motifAuto, hote);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kemora
