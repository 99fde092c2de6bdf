// The ponds page: each pond with its volume, load against capacity, density and status; the
// four figures; the form's defaults and choices (a type brings its default density).
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/registre/vue_registre.hpp"
#include "core/production/bassins/bassins.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::bassins {

namespace {
// The comparison is exact, accents and apostrophe included. A type not listed, or an empty one,
// falls back to the wave, so a row always has an icon.
std::string_view icone(std::string_view type) {
  if (type == "Bac en béton") return "🧱";
  if (type == "Bac hors-sol") return "🛢️";
  if (type == "Cage flottante") return "🥅";
  if (type == "Enclos") return "🚧";
  if (type == "Bassin d'écloserie") return "🥚";
  return "🌊";
}
}  // namespace

// Works in two stages: totals and the list of shown ponds are computed at once, while the text of
// a row waits in a function called with its position. That function keeps whatever it needs,
// because it runs after this one has returned.
VueEnLignes vue(Store& store) {
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const std::string jour = dateDuJour(store.horloge());
  const Lignes fermes = store.lireTable(cle("fermes"));
  IndexParId fermesParId = indexParId(*fermes);

  // Load of each pond: biomass of the batches in progress stocked in it.
  std::unordered_map<std::string_view, double> charges;
  // The map's keys are views into the batch records held by the context, so they hold only as long
  // as it does. A pond's first batch starts from 0: two batches of 120 and 80 kg give a load of
  // 200.
  for (const auto& v : ctx.lots()) {
    const json::object& lot = v.get_object();
    if (memeStatut(texteChamp(lot, "statut"), "En cours")) charges[texteChamp(lot, "bassinId")] += etatDuLot(ctx, lot).biomasse;
  }

  // The ponds shown, in table order, with their load.
  std::vector<std::pair<const json::object*, double>> montres;
  std::size_t enProduction = 0, aeres = 0;
  double surfaceTotale = 0, volumeActif = 0;
  for (const auto& v : ctx.bassins()) {
    const json::object& b = v.get_object();
    const auto* nom = b.if_contains("nom");
    // Skipping before the counters keeps the cards in step with the rows. It also lets the row
    // builder read the name as a string without testing it again.
    if (!nom || !nom->is_string()) continue;  // kept in the table, not shown
    // Relies on the displayed label: a change of that wording in statutBassin must be repeated
    // here or the count drops to zero.
    enProduction += statutBassin(ctx, b, jour).libelle == "En production";
    aeres += texteChamp(b, "aeration") == "Oui";
    // The surface adds up all the ponds shown, whereas the volume counts only the active ones, as
    // its card says.
    surfaceTotale += nombreChamp(b, "surface");
    if (memeStatut(texteChamp(b, "statut"), "Actif")) volumeActif += volumeBassin(&b);
    const auto c = charges.find(texteChamp(b, "id"));
    // A pond without a batch in progress gets a load of 0. The record is kept by address, not
    // copied.
    montres.emplace_back(&b, c == charges.end() ? 0 : c->second);
  }

  json::array types;
  for (const auto& t : typesBassin()) types.push_back(json::object{{"valeur", t.type}, {"densiteMax", t.densiteMax}});
  // The blank value comes first so that a pond can be left without a farm.
  json::array choixFermes{json::object{{"valeur", ""}, {"libelle", "Non rattaché"}}};
  for (const auto& v : *fermes) {
    const json::object& f = v.get_object();
    choixFermes.push_back(json::object{
        {"valeur", texteChamp(f, "id")},
        {"libelle", std::string(texteChamp(f, "code")) + " · " + std::string(texteChamp(f, "nom"))}});
  }
  VueEnLignes vue;
  // Dividing by 10000 turns square metres into hectares: 25000 m² reads as 2.5 ha.
  vue.autres = json::object{
      {"cartes",
       json::array{carteStat("Bassins & cages", afficherCompte(montres.size()),
                             afficherCompte(enProduction) + " en production"),
                   carteStat("Surface en eau", afficherNombre(surfaceTotale, 0) + " m²",
                             afficherNombre(surfaceTotale / 10000) + " ha déclarés"),
                   carteStat("Volume utile", afficherNombre(volumeActif, 0) + " m³", "bassins actifs"),
                   carteStat("Avec aération", afficherCompte(aeres), "aérateur ou bulleur")}},
      {"nouveau", nouveau()},
      {"options", json::object{{"type", std::move(types)},
                               {"fermeId", std::move(choixFermes)},
                               {"aeration", choix(aerations)},
                               {"statut", choix(statuts)}}},
  };
  // Ponds in table order: a row is built only when a page shows it.
  vue.nombre = montres.size();
  // contexte and fermes are captured because montres points into the records of the first and
  // fermesParId into those of the second; without them the pointers would dangle. montres is moved
  // away here, so its size has to be read beforehand.
  vue.ligne = [contexte, fermes, fermesParId = std::move(fermesParId), montres = std::move(montres),
               jour](std::size_t i) -> json::object {
    const auto [bassin, charge] = montres[i];
    const json::object& b = *bassin;
    const std::string_view id = texteChamp(b, "id"), type = texteChamp(b, "type");
    // Uses the day fixed when the page was built, so that a row shown later agrees with the
    // production count.
    const StatutBassin statut = statutBassin(*contexte, b, jour);
    const bool aere = texteChamp(b, "aeration") == "Oui";
    const double surface = nombreChamp(b, "surface"), densiteMax = nombreChamp(b, "densiteMax");
    const double volume = volumeBassin(&b);
    const double capacite = volume * densiteMax;
    // A load equal to the capacity is still accepted: 200 m³ at 2 kg/m³ hold 400 kg, and only more
    // than that is flagged. A capacity of 0 raises no flag, whatever the load.
    const bool surdensite = capacite > 0 && charge > capacite;
    auto f = fermesParId.find(texteChamp(b, "fermeId"));
    // A pond without a farm and one whose farm is not found both give an empty name, shown as a
    // dash.
    const std::string_view nomFerme = f == fermesParId.end() ? std::string_view() : texteChamp(*f->second, "nom");
    const std::string_view latitude = texteChamp(b, "latitude"), longitude = texteChamp(b, "longitude");
    // The density is null when the volume is 0, which avoids the division; otherwise 300 kg in 200
    // m³ gives 1.5 kg/m³. Coordinates appear only when both are filled in.
    return json::object{
        {"id", id},
        {"code", texteChamp(b, "code")},
        {"fiche", b},
        {"icone", icone(type)},
        {"nom", b.at("nom").get_string()},
        {"type", std::string(type) + (aere ? " · aéré" : "")},
        {"ferme", nomFerme.empty() ? "—" : nomFerme},
        {"surfaceProfondeur", afficherNombre(surface, 0) + " m² × " + afficherNombre(nombreChamp(b, "profondeur")) + " m"},
        {"volume", afficherNombre(volume, 1) + " m³"},
        {"charge", afficherNombre(charge, 1) + " kg"},
        {"capacite", " / " + afficherNombre(capacite, 0) + " kg"},
        {"densite", volume > 0 ? json::value(afficherNombre(charge / volume) + " kg/m³ (max " +
                                             afficherNombre(densiteMax, 1) + ")" + (surdensite ? " · surdensité" : ""))
                               : json::value(nullptr)},
        {"surdensite", surdensite},
        {"localisation", joindreNonVides({texteChamp(b, "village"), texteChamp(b, "commune"), texteChamp(b, "region")})},
        {"gps", !latitude.empty() && !longitude.empty() ? std::string(latitude) + ", " + std::string(longitude)
                                                        : std::string("—")},
        {"statut", versJson(statut)},
        {"recherche", texteRecherche(b, {"code", "nom", "type", "region", "commune", "village"}, {nomFerme})},
    };
  };
  return vue;
}

}  // namespace kemora::bassins
