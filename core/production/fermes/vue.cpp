// The farms page: rows in stored order with their farmer, fish present and ponds, the four
// stat cards, the dialog's defaults and choices.
#include <unordered_map>

#include "core/registre/vue_registre.hpp"
#include "core/production/fermes/fermes.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/production/figures/rattachements.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/references.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::fermes {

namespace {
// Fish present on each farm: the batches in progress attached to it.
std::unordered_map<std::string, double> poissonsParFerme(Store& store) {
  // The shared pointer stays in a local so that the context, and the records its tables point to,
  // outlive the loop even if the store lets go of its own copy.
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  // The keys are owned strings, not views: the map is returned after the local hold on the context
  // has ended.
  std::unordered_map<std::string, double> poissons;
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    // The status is tested before the figures are computed, so a farm with no batch in progress
    // gets no entry at all; the lookup in vue turns that absence into 0.
    if (memeStatut(texteChamp(lot, "statut"), "En cours"))
      poissons[std::string(texteChamp(lot, "fermeId"))] += etatDuLot(ctx, lot).effectif;
  }
  return poissons;
}
}  // namespace

// Each table is walked on its own and the farms are then matched through hash lookups, so the cost
// grows with the sum of the table sizes and not with farms times batches or ponds.
json::object vue(Store& store) {
  const Lignes table = store.lireTable(cle("fermes"));
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs"));
  // The index yields pointers to the farmer records, so the table handle above has to stay in
  // scope as long as parId is used.
  const IndexParId parId = indexParId(*pisciculteurs);
  const std::unordered_map<std::string, double> poissons = poissonsParFerme(store);
  std::unordered_map<std::string_view, std::size_t> bassins;
  for (const auto& b : *store.lireTable(cle("bassins"))) ++bassins[texteChamp(b.get_object(), "fermeId")];

  json::array lignes;
  std::size_t actives = 0, rattachees = 0;
  double surface = 0;
  for (const auto& v : *table) {
    const json::object& f = v.get_object();
    const std::string_view id = texteChamp(f, "id");
    const bool actif = memeStatut(texteChamp(f, "statut"), "Actif");
    actives += actif;
    const std::string_view pisciculteurId = texteChamp(f, "pisciculteurId");
    // A farm counts as attached as soon as it carries a farmer id, whether or not that id is found
    // in the index below.
    rattachees += !pisciculteurId.empty();
    const double superficie = nombreChamp(f, "superficie");
    // The total adds the raw areas, before any formatting, so it does not accumulate the rounding
    // of the texts shown in the rows.
    surface += superficie;
    auto p = parId.find(pisciculteurId);
    // Null stands for an unknown farmer: the label function receives it as it is, while the search
    // text has to test it before reading the names.
    const json::object* pisciculteur = p == parId.end() ? nullptr : p->second;
    const std::string_view village = texteChamp(f, "village"), commune = texteChamp(f, "commune");
    const std::string_view source = texteChamp(f, "sourceEau");
    // This map is keyed by std::string, hence the copy of the id; the pond map is keyed by views
    // and takes the id directly.
    auto n = poissons.find(std::string(id));
    auto b = bassins.find(id);
    // The row carries the whole record in "fiche" beside the texts made for display. The place
    // falls back from village to commune to a fixed phrase, and the separator after the system
    // appears only with a water source: "Cage" with "Lac" gives "Cage · Lac", without a source
    // just "Cage".
    lignes.push_back(json::object{
        {"id", id},
        {"code", texteChamp(f, "code")},
        {"fiche", f},
        {"nom", texteChamp(f, "nom")},
        {"lieu", !village.empty() ? village : !commune.empty() ? commune : "Localisation à préciser"},
        {"pisciculteur", libellePisciculteur(pisciculteur)},
        {"type", texteChamp(f, "type")},
        {"systeme", std::string(texteChamp(f, "systeme")) + (source.empty() ? "" : " · " + std::string(source))},
        {"localisation", joindreNonVides({village, commune, texteChamp(f, "departement"), texteChamp(f, "region")})},
        {"surface", afficherNombre(superficie) + " ha"},
        {"orientation", texteChamp(f, "orientation")},
        {"poissons", afficherNombre(n == poissons.end() ? 0.0 : n->second, 0) + " poisson(s)"},
        {"bassins", afficherCompte(b == bassins.end() ? 0 : b->second) + " bassin(s)"},
        {"statut", texteChamp(f, "statut")},
        {"actif", actif},
        {"recherche", texteRecherche(f,
                                     {"code", "nom", "type", "systeme", "region", "departement", "commune", "village",
                                      "orientation"},
                                     {pisciculteur ? texteChamp(*pisciculteur, "nom") : std::string_view(),
                                      pisciculteur ? texteChamp(*pisciculteur, "prenom") : std::string_view()})},
    });
  }

  // The prompt is always the first entry, so this list is not empty even without farmers;
  // "pisciculteursExistent" is what tells the page whether there are some.
  json::array choixPisciculteurs{json::object{{"valeur", ""}, {"libelle", "Sélectionner un pisciculteur"}}};
  for (const auto& v : *pisciculteurs) {
    const json::object& p = v.get_object();
    choixPisciculteurs.push_back(json::object{
        {"valeur", texteChamp(p, "id")},
        {"libelle", std::string(texteChamp(p, "code")) + " · " + std::string(texteChamp(p, "prenom")) + " " +
                        std::string(texteChamp(p, "nom"))}});
  }
  // The first card counts every stored farm, active or not, while the others use the sums gathered
  // in the row loop, so cards and rows come from the same reading of the table.
  return json::object{
      {"lignes", std::move(lignes)},
      {"cartes", json::array{carteStat("Total", afficherCompte(table->size()), "fermes enregistrées"),
                             carteStat("Actifs", afficherCompte(actives), "fermes en activité"),
                             carteStat("Surface totale", afficherNombre(surface) + " ha", "surface totale déclarée"),
                             carteStat("Rattachés", afficherCompte(rattachees), "à un pisciculteur")}},
      {"pisciculteursExistent", !pisciculteurs->empty()},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"pisciculteurId", std::move(choixPisciculteurs)},
                               {"type", choix(types)},
                               {"systeme", choix(systemes)},
                               {"sourceEau", choix(sourcesEau)},
                               {"orientation", choix(orientations)},
                               {"statut", choix(statuts)},
                               {"region", choixRegions()}}},
  };
}

}  // namespace kemora::fermes
