#pragma once
// Cancelling a record with a trail (a sale, a purchase, a ration, a cash receipt): the reason is
// required (200 characters at most), a record already cancelled is refused, and in one commit the
// record gains "annulation" {date, motif, horodatage} beside the writes that reverse what it did
// (the register's own: an opposite stock movement, a reversing ledger entry…).
//   r.actions.push_back(actionAnnulation({.introuvable = "Vente introuvable.", .libelle = libelleVente,
//                                         .inverser = inverserVente}));
//   → command "<page>.annuler" {id, motif, page?}
#include <boost/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registre/registre_metier.hpp"

namespace kemora {

inline constexpr std::size_t longueurMotifAnnulation = 200;

// A record cancelled with a trail (a sale, a purchase, a ration, a receipt, the batch of a cancelled
// purchase): its "annulation" is an object {date, motif, horodatage}. Records without it read as before.
inline bool estAnnulee(const json::object& fiche) {
  const json::value* v = fiche.if_contains("annulation");
  return v && v->is_object();
}

// What the cancellation writes on the record, and what the reversal writes carry.
struct Annulation {
  std::string date;        // UTC calendar date of the cancellation
  std::string motif;       // trimmed reason
  std::string horodatage;  // ISO time stamp shared by every record of the commit
};

struct RegleAnnulation {
  std::string introuvable;  // the record is not in the table
  // "la vente VTE-0012" / "l’achat ACH-0002": names the record in the refusal of a second
  // cancellation, with the agreement of "annulée" / "annulé".
  std::function<std::string(const json::object& fiche)> designation;
  bool feminin = true;
  // Checks that the reversal can be made honestly (Refus with the French reason otherwise) and
  // adds its writes to the commit; answers the notice.
  std::function<std::string(Store&, const json::object& fiche, const Annulation&, std::vector<Ecriture>& commit)>
      inverser;
  std::string echecEcriture = "Enregistrement impossible : aucune annulation enregistrée";
};

// The reason from the arguments, trimmed: RefusFormulaire on "motif" when empty or too long.
std::string motifAnnulation(const json::object& args);

// The whole cancellation of one stored record of a table: reason, already cancelled, the
// register's reversal, then the record itself marked, all added to the commit. Answers the notice.
std::string annulerFiche(Store& store, std::string_view table, const json::object& fiche, const json::object& args,
                         const RegleAnnulation& regle, std::vector<Ecriture>& commit);

// The register action "annuler" built on annulerFiche.
ActionRegistre actionAnnulation(std::string_view table, RegleAnnulation regle);

// "Annulation du 12/03/2026 : motif" (a sale, a purchase, a receipt alike), shown on a cancelled
// row; empty when not cancelled.
std::string texteAnnulation(const json::object& fiche);

}  // namespace kemora
