#pragma once
// Sales (table "ventes", codes VTE-0001): a quantity of a stock article, taken out of the stock
// by a movement in the same commit, or live fish taken out of a batch in progress. Never edited
// or deleted; money comes only from the cash receipts confirmed against a sale.
#include <boost/json.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/registre/registre.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/store/store.hpp"

namespace kemora::ventes {

inline constexpr std::array<std::string_view, 2> natures{"Produit", "Poissons vivants"};
inline constexpr std::array<std::string_view, 4> paiements{"Espèces", "Mobile Money", "Virement", "À crédit"};

// A stored sale without nature is a product sale.
std::string_view natureDe(const boost::json::object& vente);
// "VTE-" and 1 + the largest number after the last hyphen of the codes (not a number: 0).
std::string prochainCodeApresTiret(const boost::json::array& table, std::string_view prefixe);

// The day a withdrawal period is checked against: the earlier of the local and UTC dates, so a
// period that ends on a day still holds while it is that day on either calendar (between local
// midnight and UTC midnight in Niamey).
std::string jourDuDelaiDAttente(const Horloge& horloge);

// Sales page: rows with what was received, the four cards, the first window of receipts.
VueEnLignes vue(Store& store);
// The receipts panel from its row `debut`: {encaissements, encaissementsTotal}.
boost::json::object fenetreRecus(Store& store, std::size_t debut);
// The sale dialog's batches, articles, customers' names and taxes, read when it opens.
boost::json::object choixDialogue(Store& store);
// "ventes.page", "ventes.enregistrer" {fiche: {nature, client, lotId | stockId, quantite,
// prixUnitaire, paiement, taxes: [id…]}}, and the customers' and tax settings' commands.
void enregistrerCommandes(Registre& registre);
void enregistrerCommandesClients(Registre& registre);

}  // namespace kemora::ventes
