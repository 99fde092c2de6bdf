#pragma once
// Cash receipts (table "encaissements", codes REC-0001): money actually received against a sale,
// each with its protected income in the ledger, both in one commit.
#include <optional>
#include <string>

#include "core/registre/registre.hpp"
#include "core/store/store.hpp"

namespace kemora::ventes {

// The receipts a sale's payment state counts: objects with text ids and a whole amount above 0.
// The sales page and the alerts read receipts through it, so their unpaid figures agree.
bool encaissementValide(const json::object& e);

// A payment journal left by an earlier version or a restored backup: the receipt and the income
// it holds are put first in their tables unless already there, then the key is removed, in one
// commit. Answers the stop text when it cannot be replayed (the journal then stays).
std::optional<std::string> reprendreJournalEncaissement(Store& store);

// A valid receipt that is not cancelled: what received, remaining and the unpaid alert count.
bool encaissementCompte(const boost::json::object& e);

// "ventes.encaisser" {venteId, montant, date, mode, page?}; the journal replayed before every command.
// "ventes.annulerEncaissement" {id, motif}: the receipt marked cancelled with the income it booked
// offset in the ledger, in one commit.
void enregistrerCommandesEncaissements(Registre& registre);

}  // namespace kemora::ventes
