/*
 * Describes the reports by rank, the position of a report in `definitions`. The rank is the only
 * link between a definition and its behaviour: the switches below use it to pick the record count,
 * the card sentence, the tables read and the summary lines. Inserting or moving a definition
 * therefore means renumbering every switch here, and whatever else takes a rank, such as
 * tableauRapport. The functions keep no state; the figures come in already computed through
 * SourcesRapports and ChiffresRapports.
 */
#include "core/oversight/rapports/catalogue.hpp"

#include "core/oversight/rapports/noms.hpp"
#include "core/store/champs.hpp"
#include "core/store/nombres.hpp"

namespace kemora {

namespace {
// Looks the name up in nomsRapports and returns the list's own entry. Because `definitions` is
// constexpr, reaching the throw is not a constant expression, so a misspelt stem stops the build
// instead of failing at run time.
constexpr std::string_view stem(std::string_view nom) {
  for (std::string_view n : nomsRapports)
    if (n == nom) return n;
  throw "nom de rapport absent de la liste des noms acceptés";
}

// Page order; every stem is checked against the list the host accepts when this is compiled.
constexpr std::array<DefinitionRapport, nombreRapports> definitions{{
    {stem("rapport-general-pisciculture"), "Rapport général", "📊", "Rapport général KEMORA Rorurovudodo"},
    {stem("pisciculteurs-pisciculture"), "Pisciculteurs", "🧑🏾", "Rapport des pisciculteurs"},
    {stem("fermes-pisciculture"), "Fermes piscicoles", "🏡", "Rapport des fermes piscicoles"},
    {stem("bassins-pisciculture"), "Bassins & cages", "🌊", "Rapport des bassins"},
    {stem("lots-pisciculture"), "Lots de poissons", "🐟", "Rapport des lots de poissons"},
    {stem("sante-pisciculture"), "Santé & mortalités", "💊", "Rapport sanitaire"},
    {stem("ecloserie-pisciculture"), "Écloserie", "🥚", "Rapport d'écloserie"},
    {stem("echantillonnages-pisciculture"), "Échantillonnages", "⚖️", "Rapport des échantillonnages"},
    {stem("eau-pisciculture"), "Qualité de l’eau", "💧", "Rapport de qualité de l'eau"},
    {stem("recoltes-pisciculture"), "Récoltes", "🎣", "Rapport des récoltes"},
    {stem("stocks-pisciculture"), "Stocks", "📦", "Rapport des stocks"},
    {stem("ventes-pisciculture"), "Ventes", "🛒", "Rapport des ventes"},
    {stem("achats-pisciculture"), "Achats", "🧾", "Rapport des achats"},
    {stem("finances-pisciculture"), "Finances", "💰", "Rapport financier"},
}};

// Counts the French way, as every figure: "Relevés : 6 281".
std::string n(std::size_t nombre) { return afficherNombre(static_cast<double>(nombre)); }
// Two decimals unless told otherwise; the biomass summary asks for 0.
std::string fr(double valeur, int decimales = 2) { return afficherNombre(valeur, decimales); }

// Rows of each report: the records of its source table.
std::size_t enregistrements(std::size_t rang, const SourcesRapports& s) {
  const ContexteProduction& p = *s.production;
  // Rank 0, the general report, has no table of its own and falls to the default with 0; its card
  // sentence does not use the count.
  switch (rang) {
    case 1: return s.pisciculteurs->size();
    case 2: return s.fermes->size();
    case 3: return p.bassins().size();
    case 4: return p.lots().size();
    case 5: return p.tables().sante->size();
    case 6: return s.reproduction->size();
    case 7: return p.tables().echantillonnages->size();
    case 8: return s.eau->size();
    case 9: return p.tables().production->size();
    case 10: return s.stocks->size();
    case 11: return p.tables().ventes->size();
    case 12: return s.achats->size();
    case 13: return s.finances->size();
    default: return 0;
  }
}
}  // namespace

const std::array<DefinitionRapport, nombreRapports>& catalogueRapports() { return definitions; }

// Compares the whole stem, case included. The value for an unknown stem is one past the last valid
// rank, so a caller must test it before indexing the catalogue.
std::size_t rangDuRapport(std::string_view nom) {
  for (std::size_t i = 0; i < definitions.size(); ++i)
    if (definitions[i].nom == nom) return i;
  return nombreRapports;
}

// The count is formatted once for the sentences that use it; ranks 0 and 13 ignore it. An unknown
// rank gives an empty text.
std::string descriptionRapport(std::size_t rang, const SourcesRapports& s, const ChiffresRapports& c) {
  const std::string k = n(enregistrements(rang, s));
  switch (rang) {
    case 0: return "Synthèse des principaux indicateurs de la pisciculture.";
    case 1: return k + " fiche(s) enregistrée(s).";
    case 2: return k + " ferme(s), " + fr(c.surfaceFermes) + " ha.";
    case 3: return k + " bassin(s) et cage(s).";
    // Two different counts: batches in progress from the figures, then all batches of the table,
    // as in "3 lot(s) en cours sur 12."
    case 4: return n(c.lotsEnCours) + " lot(s) en cours sur " + k + ".";
    case 5: return k + " intervention(s) sanitaire(s).";
    case 6: return k + " ponte(s) enregistrée(s).";
    case 7: return k + " échantillonnage(s).";
    case 8: return k + " relevé(s).";
    case 9: return k + " récolte(s).";
    // The lines come from the stock table, the alerts from the shared figures, where an article
    // without a positive threshold is not counted.
    case 10: return k + " ligne(s), " + n(c.alertesStock) + " alerte(s).";
    case 11: return k + " vente(s).";
    case 12: return k + " achat(s).";
    case 13: return "Solde : " + fr(c.soldeFinances) + " FCFA.";
    default: return {};
  }
}

// The list must follow what the report's rows and summary read: a table left out would not block
// the export when it is damaged. The order matters a little too, since the refusal names the first
// damaged table it meets.
std::vector<std::string_view> tablesDuRapport(std::size_t rang, FormatRapport format) {
  // A batch's state reads its pond, samplings, health records, harvests and sales.
  std::vector<std::string_view> t;
  // Shared by the reports that show a batch's state or something derived from it: general, ponds,
  // batches and health. A new table behind that state is added once, here.
  const std::vector<std::string_view> lots{"lots", "bassins", "echantillonnages", "sante", "production", "ventes"};
  switch (rang) {
    case 0: t = {"pisciculteurs", "fermes", "stocks", "finances"}; t.insert(t.end(), lots.begin(), lots.end()); break;
    case 1: t = {"pisciculteurs"}; break;
    case 2: t = {"fermes", "pisciculteurs", "bassins"}; break;
    case 3: t = {"fermes"}; t.insert(t.end(), lots.begin(), lots.end()); break;
    case 4: t = lots; break;
    case 5: t = {"geniteurs"}; t.insert(t.end(), lots.begin(), lots.end()); break;
    case 6: t = {"reproduction", "geniteurs", "lots"}; break;
    case 7: t = {"echantillonnages", "lots"}; break;
    case 8: t = {"eau", "bassins"}; break;
    case 9: t = {"production", "lots", "fermes"}; break;
    case 10: t = {"stocks"}; break;
    case 11: t = {"ventes", "encaissements"}; break;
    case 12: t = {"achats"}; break;
    case 13: t = {"finances"}; break;
    default: break;
  }
  // The PDF carries the organisation's name, read from this table, whichever report is printed;
  // the CSV does not.
  if (format == FormatRapport::Pdf) t.push_back("structure");
  return t;
}

// Here the count is the number of rows handed in by the caller, not that of the source table, so
// the total agrees with the table printed below it. Ranks 0, 4, 9 and 13 show figures only and
// leave it unused.
std::vector<std::string> resumeRapport(std::size_t rang, std::size_t lignes, const SourcesRapports& s,
                                       const ChiffresRapports& c) {
  const std::string k = n(lignes);
  switch (rang) {
    case 0: return {"Structure : " + std::string(texteChamp(s.structure, "nom"))};
    case 1: return {"Total : " + k};
    case 2: return {"Total : " + k, "Surface : " + fr(c.surfaceFermes) + " ha"};
    case 3: return {"Total : " + k};
    case 4:
      return {"Poissons en bassin : " + fr(c.poissonsEnBassin), "Biomasse estimée : " + fr(c.biomasse, 0) + " kg",
              "Par espèce : " + c.parEspece};
    // The year printed is the one the deaths were filtered on, as both come from the same
    // ChiffresRapports.
    case 5: return {"Interventions : " + k, "Mortalités " + c.annee + " : " + fr(c.mortsAnnee)};
    case 6: return {"Pontes : " + k};
    case 7: return {"Échantillonnages : " + k};
    case 8: return {"Relevés : " + k};
    case 9: return {"Quantités : " + c.quantitesRecoltes, "Valeur estimée : " + fr(c.valeurRecoltes) + " FCFA"};
    case 10: return {"Lignes : " + k, "Alertes : " + n(c.alertesStock)};
    case 11: return {"Ventes : " + k};
    case 12: return {"Achats : " + k};
    case 13:
      return {"Recettes : " + fr(c.recettes) + " FCFA", "Dépenses : " + fr(c.depenses) + " FCFA",
              "Solde : " + fr(c.soldeFinances) + " FCFA"};
    default: return {};
  }
}

}  // namespace kemora
