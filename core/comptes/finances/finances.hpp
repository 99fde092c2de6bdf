#pragma once
// The finance ledger (table "finances", codes FIN-0001): incomes and expenses entered by hand,
// and the protected entries other modules append (receipts, purchases, health costs).
#include <boost/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/registre/annulation.hpp"
#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/store/store.hpp"

namespace kemora::finances {

inline constexpr std::array<std::string_view, 2> types{"Recette", "Dépense"};
inline constexpr std::array<std::string_view, 13> categories{
    "Vente de poissons", "Vente d'alevins",      "Vente de produits transformés", "Aliment",
    "Santé et traitements", "Achat d'alevins",  "Main-d’œuvre",                  "Énergie et pompage",
    "Transport",         "Matériel",            "Services",                      "Vente",
    "Autre"};
inline constexpr std::array<std::string_view, 4> modesPaiement{"Espèces", "Mobile Money", "Virement", "Autre"};

// The ids of the entries a cash receipt names (its financeId): protected like those with an origin.
std::unordered_set<std::string> entreesDesEncaissements(Store& store);
// An entry created by another module, or named by a receipt, is neither edited nor deleted here.
bool estProtegee(const boost::json::object& entree, const std::unordered_set<std::string>& nommees);

// Gives the entry (type, dateOperation, libelle, categorie, montant, modePaiement, observations,
// origine) its id, next FIN code and createdAt, and adds its write to the caller's commit so the
// entry and the module's own record are written together or not at all. Answers the entry.
boost::json::object ajouterEcriture(Store& store, std::vector<Ecriture>& commit, boost::json::object entree);

// The expense category of a purchase's nature: "Aliments" → "Aliment", "Produits de santé" →
// "Santé et traitements", "Alevins / juvéniles" → "Achat d'alevins", otherwise the nature itself.
std::string categorieDAchat(std::string_view nature);

// At start: an expense a purchase booked whose category is not UTF-8 (an older version read freed
// memory there) gets its purchase's category back; any other text of the register that is not
// UTF-8 is replaced (U+FFFD); one commit. Answers the lines of the start notice (none: nothing to do).
std::vector<std::string> reparerCategoriesDesAchats(Store& store);

// The protected entry that offsets an entry of a cancelled record: opposite type, same category,
// amount and payment mode, dated the day of the cancellation, "Annulation de {quoi} · {motif}";
// it names the cancelled record (annuleId, annuleCode) and the entry it offsets (ecritureAnnuleeId).
// Refused when the entry is gone from the ledger. Added to the caller's commit; answers the entry.
boost::json::object ecritureInverse(Store& store, std::vector<Ecriture>& commit, std::string_view financeId,
                                    const boost::json::object& annulee, std::string_view quoi,
                                    const Annulation& annulation);
// The ids of the entries offset by a cancellation: neither they nor their offsets count in the totals.
std::unordered_set<std::string> ecrituresAnnulees(const boost::json::array& grandLivre);
// An entry the totals leave out: offset by a cancellation, or the offset itself.
bool horsTotaux(const boost::json::object& entree, const std::unordered_set<std::string>& annulees);

// A new entry's fields: an expense of today (UTC calendar date), category "Aliment", cash.
boost::json::object nouveau(Store& store);
// Rows newest first, the four cards, the dialog's defaults and choices.
VueEnLignes vue(Store& store);
// "finances.page", ".enregistrer", ".supprimer", ".controlerSuppression".
void enregistrerCommandes(Registre& registre);

}  // namespace kemora::finances
