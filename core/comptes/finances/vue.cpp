// The finances page: entries newest first with their direction and origin, the four cards
// over the whole ledger, the dialog's defaults and choices.
#include <unordered_map>
#include <vector>

#include "core/comptes/finances/finances.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"

namespace kemora::finances {

namespace {
std::string fcfa(double montant) { return afficherNombre(montant) + " FCFA"; }
}  // namespace

VueEnLignes vue(Store& store) {
  const Lignes table = store.lireTable(cle("finances"));
  const std::unordered_set<std::string> nommees = entreesDesEncaissements(store);
  // The entries offset by a cancellation, with the code of their offset.
  std::unordered_map<std::string_view, std::string_view> contreparties;
  for (const auto& v : *table)
    if (const std::string_view id = texteChamp(v.get_object(), "ecritureAnnuleeId"); !id.empty())
      contreparties.emplace(id, texteChamp(v.get_object(), "code"));
  // What a row shows of the other entries and receipts, found in the pass over the ledger.
  struct Etat {
    std::string_view contrepartie;
    bool annulee, protegee;
  };
  std::vector<Etat> etats;
  etats.reserve(table->size());
  double recettes = 0, depenses = 0;
  std::size_t protegees = 0;
  for (const auto& v : *table) {
    const json::object& e = v.get_object();
    const std::string_view type = texteChamp(e, "type");
    const double montant = nombreSouple(e.if_contains("montant"));
    const auto contrepartie = contreparties.find(texteChamp(e, "id"));
    const bool annulee = contrepartie != contreparties.end();
    // An entry offset by a cancellation and its offset leave the totals, as if never entered.
    if (!annulee && texteChamp(e, "ecritureAnnuleeId").empty()) {
      if (type == "Recette") recettes += montant;
      else if (type == "Dépense") depenses += montant;
    }
    const bool protegee = estProtegee(e, nommees);
    protegees += protegee;
    etats.push_back({annulee ? contrepartie->second : std::string_view(), annulee, protegee});
  }
  VueEnLignes vue;
  vue.autres = json::object{
      {"cartes", json::array{carteStat("Recettes", fcfa(recettes), "entrées enregistrées"),
                             carteStat("Dépenses", fcfa(depenses), "sorties enregistrées"),
                             carteStat("Solde", fcfa(recettes - depenses), "recettes − dépenses"),
                             carteStat("Opérations", afficherCompte(table->size()),
                                       afficherCompte(protegees) + " protégée(s)")}},
      {"nouveau", nouveau(store)},
      {"options", json::object{{"type", choix(types)},
                               {"categorie", choix(categories)},
                               {"modePaiement", choix(modesPaiement)}}},
  };
  // Entries in stored order: a row is built only when a page shows it.
  vue.nombre = table->size();
  vue.ligne = [table, etats = std::move(etats)](std::size_t i) -> json::object {
    const json::object& e = (*table)[i].get_object();
    const auto [contrepartie, annulee, protegee] = etats[i];
    const std::string_view type = texteChamp(e, "type");
    const double montant = nombreSouple(e.if_contains("montant"));
    const bool recette = type == "Recette";
    const std::string_view origine = texteChamp(e, "origine"), observations = texteChamp(e, "observations");
    return json::object{
        {"id", texteChamp(e, "id")},
        {"code", texteChamp(e, "code")},
        {"fiche", e},
        {"type", type},
        {"recette", recette},
        {"date", afficherDate(e.if_contains("dateOperation"))},
        {"dateOperation", texteChamp(e, "dateOperation")},
        {"libelle", texteChamp(e, "libelle")},
        {"sens", recette ? "↗" : "↘"},
        {"detail", (!origine.empty()        ? "🔒 " + std::string(origine)
                    : !observations.empty() ? std::string(observations)
                                            : std::string("Sans observation")) +
                       (annulee ? " · annulée, contrepartie " + std::string(contrepartie) : std::string())},
        {"categorie", texteChamp(e, "categorie")},
        {"montant", montant},
        {"montantTexte", fcfa(montant)},
        {"paiement", texteChamp(e, "modePaiement")},
        {"protegee", protegee},
        {"annulee", annulee},
        {"statut", type},
        {"recherche", texteRecherche(e, {"code", "type", "dateOperation", "libelle", "categorie", "modePaiement",
                                         "observations", "origine"})},
    };
  };
  return vue;
}

}  // namespace kemora::finances
