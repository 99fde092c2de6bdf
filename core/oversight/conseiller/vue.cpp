// The advisor's page: the counters over every item, the three sources with their state, and the
// items as rows the page filters by priority.
#include "core/oversight/alertes/alertes.hpp"
#include "core/oversight/conseiller/conseiller.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/cles.hpp"

namespace kemora::conseiller {

// Assembles the advisor's page as one JSON object. It reads the three source tables with an error
// flag for each, hands their lines and the production items to calculerConseils, then turns the
// result into rows while counting them by priority. A table that cannot be read does not stop the
// page: its title goes into the warning and its flag into the source's entry.
json::object vue(Store& store) {
  struct Source {
    std::string_view titre, table;
    Lignes lignes;
    bool illisible = false;
  };
  // The order is relied on below, where the entries are passed by index to calculerConseils.
  Source sources[] = {{"Qualité", "qualite", {}}, {"Logistique", "logistique", {}}, {"Transformation", "transformation", {}}};
  std::string illisibles;
  // The count of analysed records starts with the production batches; the loop adds the lines of
  // each source.
  std::size_t analyses = contexteProduction(store)->lots().size();
  for (Source& s : sources) {
    TableControlee t = store.lireTableControlee(cle(s.table));
    // The handle is dereferenced even when the table is flagged unreadable, so it must point to an
    // array in that case too.
    s.lignes = std::move(t.lignes);
    s.illisible = t.erreur;
    analyses += s.lignes->size();
    if (s.illisible) illisibles += (illisibles.empty() ? "" : ", ") + std::string(s.titre);
  }

  const std::vector<Conseil> conseils =
      calculerConseils(*sources[0].lignes, *sources[1].lignes, *sources[2].lignes, conseilsProduction(store));
  // Indexed by priority rank: 0 urgent, 1 attention, 2 information. A new priority level needs a
  // wider array, since the rank is used directly as the index.
  std::size_t parPriorite[3] = {0, 0, 0};
  json::array lignes;
  for (const Conseil& c : conseils) {
    parPriorite[rangPriorite(c.priorite)]++;
    lignes.push_back(json::object{{"id", c.id},
                                  {"priorite", c.priorite},
                                  {"domaine", c.domaine},
                                  {"titre", c.titre},
                                  {"explication", c.explication},
                                  {"recommandation", c.recommandation}});
  }

  json::array chips;
  // Each source gets an entry even when it is empty or unreadable, so the page can show its state.
  for (const Source& s : sources)
    chips.push_back(json::object{{"titre", s.titre}, {"lignes", s.lignes->size()}, {"illisible", s.illisible}});

  json::object vue;
  vue["compteurs"] = json::object{{"urgent", afficherCompte(parPriorite[0])},
                                  {"attention", afficherCompte(parPriorite[1])},
                                  {"information", afficherCompte(parPriorite[2])},
                                  {"analyses", afficherCompte(analyses)}};
  vue["sources"] = std::move(chips);
  // Null when every source was readable. Both branches are wrapped in json::value to give the
  // conditional a single type.
  vue["avertissement"] = illisibles.empty()
                             ? json::value(nullptr)
                             : json::value("Format de stockage non reconnu : " + illisibles +
                                           ". Ces données sont exclues des conseils. Aucun enregistrement n'a été "
                                           "modifié.");
  // The production tables (all read by the alert engine too) are read leniently: the page names a damaged one.
  vue["registresIllisibles"] = registresIllisiblesAlertes(store);
  vue["lignes"] = std::move(lignes);
  return vue;
}

}  // namespace kemora::conseiller
