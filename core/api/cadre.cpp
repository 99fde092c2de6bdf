// Commands of the application frame: the menu and what the frame shows around every page.
#include "core/api/cadre.hpp"

#include <array>

#include "core/comptes/finances/finances.hpp"
#include "core/commerce/ventes/encaissements.hpp"
#include "core/oversight/alertes/alertes.hpp"
#include "core/production/recoltes/recoltes.hpp"
#include "core/production/structure/structure.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/store/cles.hpp"

namespace kemora {

namespace {
// Written once by the host before the core's thread starts; read only afterwards.
std::string versionProduit{produitVersion};
}  // namespace

void declarerVersionProduit(std::string version) { versionProduit = std::move(version); }

namespace {
struct Module {
  const char* id;
  const char* label;
  const char* description;
  const char* icon;
};

constexpr std::array<Module, 31> modules{{
    {"dashboard", "Tableau de bord", "Vue générale des bassins et des lots", "⌂"},
    {"alertes", "Alertes", "Eau, mortalités, échéances", "🔔"},
    {"pisciculteurs", "Pisciculteurs", "Registre des pisciculteurs", "🧑🏾"},
    {"fermes", "Fermes piscicoles", "Sites, fermes et écloseries", "🏡"},
    {"bassins", "Bassins & cages", "Étangs, bacs, cages et enclos", "🌊"},
    {"carte", "Carte SIG", "Localisation cartographique", "🗺️"},
    {"lots", "Lots de poissons", "Empoissonnement, effectifs, biomasse", "🐟"},
    {"geniteurs", "Géniteurs", "Fiches individuelles des reproducteurs", "🏷️"},
    {"sante", "Santé & mortalités", "Mortalités, traitements, maladies", "💊"},
    {"reproduction", "Écloserie", "Pontes, éclosions et alevins", "🥚"},
    {"echantillonnages", "Échantillonnages", "Poids moyen et croissance des lots", "⚖️"},
    {"production", "Récoltes", "Pêches, poisson frais, fumé, séché", "🎣"},
    {"alimentation", "Alimentation", "Aliments, rations, indice de conversion", "🥣"},
    {"eau", "Qualité de l’eau", "Température, oxygène, pH, ammoniac", "💧"},
    {"stocks", "Stocks", "Stocks et magasins", "📦"},
    {"ventes-achats", "Ventes & achats", "Ventes, achats et facturation", "🛒"},
    {"finances", "Finances", "Trésorerie et dépenses", "💰"},
    {"rapports", "Rapports", "Rapports et exports PDF", "📄"},
    {"equipements", "Équipements", "Aérateurs, pompes, filets, maintenance", "🛠️"},
    {"ressources-humaines", "Ressources humaines", "Ouvriers, gardiens et présences", "👥"},
    {"logistique", "Logistique", "Transport de poissons et livraisons", "🚚"},
    {"formations", "Formations", "Formations en pisciculture", "🎓"},
    {"qualite-tracabilite", "Qualité", "Qualité et traçabilité", "✓"},
    {"meteo-alertes", "Météo", "Météo et risques pour les bassins", "☀️"},
    {"transformation", "Transformation", "Fumage, séchage, filetage", "🏭"},
    {"decision", "Business Intelligence", "Analyse décisionnelle", "📊"},
    {"conseiller-intelligent", "Conseiller Intelligent", "Conseils calculés à partir des données", "✨"},
    {"previsions", "Prévisions", "Récoltes et scénarios", "📈"},
    {"national", "Tableau national", "Pilotage consolidé", "🇳🇪"},
    {"utilisateurs", "Utilisateurs", "Utilisateurs et permissions", "🔐"},
    {"parametres", "Paramètres", "Configuration de la plateforme", "⚙️"},
}};
}  // namespace

json::array menuModules() {
  json::array liste;
  for (const auto& m : modules)
    liste.push_back(json::object{{"id", m.id}, {"label", m.label}, {"description", m.description}, {"icon", m.icon}});
  return liste;
}

namespace {
// What the frame shows around every page: the organisation and the count of alerts to follow.
json::object etatCadre(Noyau& noyau) {
  return json::object{
      {"structure", structure::lire(noyau.store)},
      // Alerts above "Information" for the menu badge, kept by the engine until a table it reads
      // changes; a register it cannot read makes the badge say the count is incomplete.
      {"alertesASuivre", alertesASuivre(*alertesDuJour(noyau.store))},
      {"alertesIncompletes", !registresIllisiblesAlertes(noyau.store).empty()},
  };
}
}  // namespace

void enregistrerCommandesCadre(Registre& registre) {
  // Everything the frame needs when it starts: product, menu, organisation, alert badge.
  registre.ajouter("cadre.demarrage", [](Noyau& noyau, const json::object&) -> json::value {
    // The write-ahead journals are replayed before any page reads their tables; a journal that
    // cannot be replayed stops its registers, and the frame shows why.
    json::array arrets;
    if (auto arret = recoltes::reprendreJournal(noyau.store)) arrets.emplace_back(*arret);
    if (auto arret = ventes::reprendreJournalEncaissement(noyau.store)) arrets.emplace_back(*arret);
    // A ledger an older version damaged is mended before any page reads it; the frame says what changed.
    json::array reparations;
    for (std::string& ligne : finances::reparerCategoriesDesAchats(noyau.store)) reparations.emplace_back(std::move(ligne));
    json::object reponse = etatCadre(noyau);
    reponse["arrets"] = std::move(arrets);
    reponse["reparations"] = std::move(reparations);
    reponse["produit"] = json::object{{"id", produitId}, {"nom", produitNom}, {"version", versionProduit}};
    reponse["menu"] = menuModules();
    reponse["hoteDisponible"] = noyau.hoteDisponible;
    return reponse;
  });
  // Read again at every change of page and after a page changed the organisation.
  registre.ajouter("cadre.etat", [](Noyau& noyau, const json::object&) -> json::value { return etatCadre(noyau); });
}

}  // namespace kemora
