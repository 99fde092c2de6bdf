#pragma once
// The harvests register (table "production", codes REC-0001, menu id "production"): partial and
// total fishings of a batch and productions without a batch; a total fishing closes its batch in
// the same commit; a harvest enters the stock once, as a new article with its movement and the
// posting that links them, and is frozen from then on.
#include <boost/json.hpp>

#include <array>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "core/production/figures/contexte.hpp"
#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"

namespace kemora::recoltes {

inline constexpr std::array<std::string_view, 7> produits{"Poisson frais", "Poisson fumé", "Poisson séché", "Filets",
                                                          "Alevins",       "Géniteurs",    "Autre"};
inline constexpr std::array<std::string_view, 3> typesPeche{"Pêche partielle", "Pêche totale", "Hors lot"};
inline constexpr std::array<std::string_view, 3> unites{"kg", "tonnes", "unités"};

inline constexpr std::string_view noticeJournalInvalide = "Journal de production invalide";
inline constexpr std::string_view noticeConflit = "Conflit d'entrée en stock";
inline constexpr std::string_view noticeEntreesIllisibles = "Registre des entrées de production illisible : ne pas poursuivre";
inline constexpr std::string_view noticeJournalEnAttente = "Opération précédente en attente : redémarrez KEMORA Rorurovudodo";

// The kind of harvest, older records included: "Pêche partielle" when the record has a batch
// and no kind, "Hors lot" without either.
std::string_view typePeche(const json::object& recolte);
// End of the withdrawal period of the harvested batch at the harvest's date: "" without a batch,
// for fingerlings and broodstock, or when no period runs on that date.
std::string delaiAttenteRecolte(const ContexteProduction& ctx, const json::object& recolte);
// The posting of each harvest entered into stock, by harvest id; every stored row counts, a
// row without id included. Refuses with the damaged-register notice when the table cannot be read.
std::unordered_map<std::string_view, const json::object*> entreesParRecolte(const json::array& entrees);

// A new harvest's fields: the first farmer, his first farm (else the first farm), today (UTC).
json::object nouveau(Store& store);
// Rows in stored order with their stock entry, the four cards, the dialog's defaults and choices.
VueEnLignes vue(Store& store);

// The batches the dialog offers for a farm (every farm when empty): those in progress, after the
// harvest's own batch when lotId names one; each with its fish left, its hint and its latest
// withdrawal end. Asked when the dialog's farm changes, so the page never carries every batch.
json::object choixLots(Store& store, std::string_view fermeId, std::string_view lotId);

// The write-ahead journal an interrupted entry into stock left (a restored backup may hold one),
// completed at start: each missing record is added once, the journal removed, all in one commit.
// Answers the stop text when it cannot be replayed (nothing is changed then), nothing otherwise.
std::optional<std::string> reprendreJournal(Store& store);
// The stop text while a journal is still stored (its replay was stopped), nothing otherwise.
std::optional<std::string> journalEnAttente(Store& store);

// "production.page", ".enregistrer", ".supprimer", ".controlerSuppression", ".entrerEnStock",
// ".choixLots".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::recoltes
