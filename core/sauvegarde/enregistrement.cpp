/*
 * Saves a backup, then records that it was made. enregistrerSauvegarde takes one timestamp, sends
 * the document to the host, to a file in the download folder or into memory, and writes the
 * bookkeeping keys after that has succeeded. sauvegardeAutomatique wraps it for the daily run,
 * comparing the date kept from the last automatic backup with today's.
 */
#include "core/sauvegarde/enregistrement.hpp"

#include <cstdio>
#include <fstream>

#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"
#include "core/sauvegarde/document.hpp"

namespace kemora {

InstantLocal instantLocal(std::int64_t instantMs, const Horloge& horloge) {
  constexpr std::int64_t msParJour = 86'400'000;
  const std::int64_t local = instantMs + static_cast<std::int64_t>(horloge.decalageMinutes(instantMs)) * 60'000;
  // Division truncates toward zero, so an instant before 1970 needs one day less: local = -1000
  // gives day -1 and 86399 seconds, that is 23:59:59 on 31 December 1969.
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
  // The date alone stays the same all day, which is how sauvegardeAutomatique recognises a day
  // already done.
  if (motif == motifAuto) return dateDuJour(horloge);
  const InstantLocal l = instantLocal(horloge.maintenantMs(), horloge);
  char texte[40];
  std::snprintf(texte, sizeof texte, "%04d-%02u-%02u-%02d%02d%02d", l.annee, l.mois, l.jour, l.heure, l.minute, l.seconde);
  return texte;
}

namespace {
// A file of the download folder, written as the document is built.
class SortieFichierTelechargement final : public SortieSauvegarde {
 public:
  explicit SortieFichierTelechargement(const std::filesystem::path& chemin)
      : flux_(chemin, std::ios::binary | std::ios::trunc) {
    if (!flux_) throw Refus("Préparation du téléchargement impossible.");
  }
  void ajouter(std::string_view m) override {
    if (!flux_.write(m.data(), static_cast<std::streamsize>(m.size()))) throw Refus("Préparation du téléchargement impossible.");
  }
  void remplacerDebut(std::string_view debut, std::size_t longueur) override {
    // The header is overwritten in place: another length would leave old bytes behind or run over
    // the data that follows.
    if (debut.size() != longueur) throw Refus("Préparation du téléchargement impossible.");
    flux_.seekp(0);
    ajouter(debut);
    // Back to the end, so that a later piece is appended and not written over the data.
    flux_.seekp(0, std::ios::end);
  }
  void fermer() {
    // Closing flushes what is still buffered, so a full disk may show only here; the destructor
    // would hide it.
    flux_.close();
    if (!flux_) throw Refus("Préparation du téléchargement impossible.");
  }

 private:
  std::ofstream flux_;
};
}  // namespace

SauvegardeEnregistree enregistrerSauvegarde(Store& store, std::string_view motif, HoteSauvegardes* hote,
                                            const std::filesystem::path& telechargement) {
  const std::string horodatage = horodatageSauvegarde(store.horloge(), motif);
  SauvegardeEnregistree r;
  ResumeSauvegarde document;
  // The host's answer says only where the file went, so the summary comes back through the
  // captured variable.
  if (hote) {
    // Written to the file as it is built: memory does not grow with the store.
    HoteSauvegardes::Fichier f = hote->ecrireSauvegarde(
        [&](SortieSauvegarde& sortie) { document = ecrireSauvegarde(store, sortie); }, horodatage, std::string(motif));
    r.chemin = std::move(f.chemin);
    r.dossier = std::move(f.dossier);
  } else {
    const std::string prefixe = motif == motifAvantRestauration ? "avant-restauration" : "sauvegarde";
    std::string nom = prefixe + "-pisciculture-" + horodatage + ".json";
    std::string texte;
    if (!telechargement.empty()) {
      // Served as a file download: memory does not grow with the store.
      std::error_code ec;
      // An error here is not examined: if the folder is unusable, opening the file below throws
      // the Refus.
      std::filesystem::create_directories(telechargement, ec);
      SortieFichierTelechargement sortie(telechargement / nom);
      document = ecrireSauvegarde(store, sortie);
      sortie.fermer();
    } else {
      DocumentSauvegarde d = documentSauvegarde(store);
      // The size is read before the text is moved out on the next line.
      document = {d.creeLe, d.enregistrements, d.texte.size(), std::move(d.reparations)};
      texte = std::move(d.texte);
    }
    r.chemin = std::string(telechargementsNavigateur) + " / " + nom;
    r.dossier = std::string(telechargementsNavigateur);
    r.telechargement.emplace(std::move(nom), std::move(texte));
  }
  r.enregistrements = document.enregistrements;
  r.taille = document.taille;
  r.reparations = document.reparations;

  // The file is in place: a refused bookkeeping write must not turn that into a failure.
  std::vector<std::pair<std::string, std::optional<std::string>>> suivi;
  suivi.emplace_back(std::string(cleSauvegardeDerniere), document.creeLe);
  suivi.emplace_back(std::string(cleSauvegardeDerniereTaille), std::to_string(document.taille));
  // A manual backup leaves this key alone, so the day's automatic one still takes place.
  if (motif == motifAuto) suivi.emplace_back(std::string(cleSauvegardeDerniereAuto), horodatage);
  store.ecrireTextes(suivi);
  return r;
}

bool sauvegardeAutomatique(Store& store, HoteSauvegardes* hote) {
  try {
    if (!hote) return false;
    // Only the stored text "non" turns the automatic backup off; an absent setting leaves it on.
    if (store.lireTexte(cleSauvegardeAutoActive) == std::optional<std::string>("non")) return false;
    if (store.lireTexte(cleSauvegardeDerniereAuto) == horodatageSauvegarde(store.horloge(), motifAuto)) return false;
    // An empty store is not marked as done, so a later start the same day can still write a
    // backup.
    if (enregistrementsDuStore(store) == 0) return false;
    enregistrerSauvegarde(store, motifAuto, hote);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kemora
