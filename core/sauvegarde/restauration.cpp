#include "core/sauvegarde/restauration.hpp"

#include "core/store/cles.hpp"
#include "core/store/refus.hpp"

namespace kemora {

std::optional<SauvegardeEnregistree> restaurerSauvegarde(Store& store, const SauvegardeVerifiee& verifiee,
                                                         HoteSauvegardes* hote) {
  std::optional<SauvegardeEnregistree> avant;
  const std::vector<std::string> actuelles = store.clesSauvegardees();
  if (!actuelles.empty()) avant = enregistrerSauvegarde(store, motifAvantRestauration, hote);

  std::vector<std::pair<std::string, std::optional<std::string>>> textes;
  for (const std::string& c : actuelles) textes.emplace_back(c, std::nullopt);
  // File order; the bookkeeping of the backup's own past is not this computer's.
  for (const auto& m : verifiee.sauvegarde.at("donnees").as_object()) {
    if (estCleDeSuivi(m.key())) continue;
    textes.emplace_back(std::string(m.key()), std::string(m.value().as_string()));
  }
  if (!store.ecrireTextes(textes))
    throw Refus("Restauration impossible (espace de stockage insuffisant). Les données précédentes ont été remises en place.");
  return avant;
}

}  // namespace kemora
