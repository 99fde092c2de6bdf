// Moves of a batch in progress: a transfer to another pond, and closing it (lost or harvested).
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/figures/figures.hpp"
#include "core/production/lots/lots.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::lots {

namespace {

// The date of the batch's last transfer, "" when it never moved.
std::string dernierTransfert(const json::object& lot) {
  // Keeps the greatest date rather than the last row's, so the result does not depend on the order
  // of the rows. Entries that are not objects are skipped.
  std::string dernier;
  if (const auto* t = lot.if_contains("transferts"); t && t->is_array())
    for (const auto& v : t->get_array())
      if (const auto* o = v.if_object())
        if (auto d = texteChamp(*o, "date"); d > std::string_view(dernier)) dernier = d;
  return dernier;
}

// A move's date: a real calendar date, not in the future, not before the stocking, and not
// before the last transfer (an earlier date would rewrite which pond held the fish when).
std::string controlerDate(Store& store, const Saisie& saisie, const json::object& lot, const std::string& invalide,
                          const std::string& quoi) {
  const std::string date = saisie.date("date", invalide);
  // Both limits are inclusive: a move may be dated today or on the stocking day itself.
  if (date > dateDuJour(store.horloge()) || date < texteChamp(lot, "dateEmpoissonnement"))
    throw RefusFormulaire("date", invalide);
  // A second move on the same day is allowed. After a transfer on 10 March, 10 March passes and 9
  // March is refused with the earlier transfer's date in the message.
  if (const std::string dernier = dernierTransfert(lot); !dernier.empty() && date < dernier)
    throw RefusFormulaire("date", quoi + " antérieure au dernier transfert du lot (" + afficherDate(dernier) + ").");
  return date;
}

// A move is only for a batch in progress; checked before the move's own fields.
void exigerEnCours(const json::object& lot, std::string_view refus) {
  if (!memeStatut(texteChamp(lot, "statut"), "En cours")) throw Refus(std::string(refus));
}

// Changes lot in place. Every check that can refuse comes before the first write, so a refused
// transfer leaves the batch as it was.
std::string transferer(Store& store, json::object& lot, const json::object& args) {
  exigerEnCours(lot, "Seul un lot en cours peut être transféré.");
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const Saisie saisie(args);
  constexpr std::string_view autreBassin = "Choisissez un autre bassin actif.";
  const std::string versId(saisie.texteExact("versBassinId", autreBassin));
  // Copied rather than viewed: inserting the "transferts" key below may move the contents of lot
  // and leave a view dangling.
  const std::string deId(texteChamp(lot, "bassinId"));
  const json::object* vers = ctx.bassin(versId);
  // One message covers four cases: no pond chosen, an unknown pond, the pond the batch is already
  // in, and an inactive pond. The null test has to precede the read of vers.
  if (versId.empty() || !vers || versId == deId || !memeStatut(texteChamp(*vers, "statut"), "Actif"))
    throw RefusFormulaire("versBassinId", std::string(autreBassin));
  const std::string date = controlerDate(store, saisie, lot, "Date de transfert invalide.", "Date de transfert");
  const json::value motif = saisie.texte("motif", Espaces::Retires);
  // The pond's status is taken for today, even when the transfer is given an earlier date.
  const StatutBassin statut = statutBassin(ctx, *vers, dateDuJour(store.horloge()));
  if (statut.libelle == "En assec")
    throw RefusFormulaire("versBassinId", "Bassin de destination en assec : " + statut.detail + ".");

  // Indexing creates a null value when the key is missing; the next line turns that, or anything
  // else that is not an array, into an empty list so that get_array succeeds.
  json::value& transferts = lot["transferts"];
  if (!transferts.is_array()) transferts = json::array();
  transferts.get_array().push_back(json::object{{"id", nouvelIdentifiant()},
                                                {"date", date},
                                                {"deBassinId", deId},
                                                {"versBassinId", versId},
                                                {"motif", motif}});
  // The current pond and the history must change together: feuille takes the stocking pond from
  // the first transfer and relies on bassinId alone when there is none.
  lot["bassinId"] = versId;
  return std::string(texteChamp(lot, "code")) + " transféré vers " + std::string(texteChamp(*vers, "nom")) + ".";
}

std::string cloturer(Store& store, json::object& lot, const json::object& args) {
  exigerEnCours(lot, "Seul un lot en cours peut être clôturé.");
  const Saisie saisie(args);
  // Limited to the two outcomes of issuesCloture, since the chosen text is stored as the status.
  const json::value choisie = saisie.choix("issue", issuesCloture, "Choisissez l’issue du lot.");
  const std::string issue(choisie.get_string());
  const std::string date = controlerDate(store, saisie, lot, "Date de clôture invalide.", "Date de clôture");
  // The outcome replaces "En cours", so exigerEnCours refuses a later transfer or a second
  // closing.
  lot["statut"] = issue;
  lot["dateFin"] = date;
  // The reason is added to the notes instead of replacing them: "RAS" closed with the reason
  // "panne" becomes "RAS · Clôture : panne". Without a reason the notes are left alone.
  if (const std::string motif(saisie.texte("motif", Espaces::Retires).get_string()); !motif.empty()) {
    std::string observations(texteChamp(lot, "observations"));
    if (!observations.empty()) observations += " · ";
    lot["observations"] = observations + "Clôture : " + motif;
  }
  return std::string(texteChamp(lot, "code")) + " clôturé (" + (issue == "Perdu" ? "perdu" : "récolté") +
         "). Le bassin passe en assec.";
}

}  // namespace

// Each entry gives the action's name, its message for an unknown batch and its function;
// enregistrerCommandes passes the list to the register.
std::vector<ActionRegistre> mouvements() {
  return {{"transferer", "Lot introuvable.", transferer}, {"cloturer", "Lot introuvable.", cloturer}};
}

}  // namespace kemora::lots
