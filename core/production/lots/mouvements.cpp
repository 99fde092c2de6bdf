// Moves of a batch in progress: a transfer to another pond, and closing it (lost or harvested).
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/figures/figures.hpp"
#include "core/production/lots/lots.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"

namespace kemora::lots {

namespace {

// The date of the batch's last transfer, "" when it never moved.
std::string dernierTransfert(const json::object& lot) {
  std::string dernier;
  if (const auto* t = lot.if_contains("transferts"); t && t->is_array())
    for (const auto& v : t->get_array())
      if (const auto* o = v.if_object())
        if (auto d = texteChamp(*o, "date"); d > std::string_view(dernier)) dernier = d;
  return dernier;
}

// A move's date: well formed, not in the future, not before the stocking, and not before the
// last transfer (an earlier date would rewrite which pond held the fish when).
std::string controlerDate(Store& store, const Saisie& saisie, const json::object& lot, const std::string& invalide,
                          const std::string& quoi) {
  const std::string date = saisie.date("date", invalide);
  if (date > dateDuJour(store.horloge()) || date < texteChamp(lot, "dateEmpoissonnement"))
    throw RefusFormulaire("date", invalide);
  if (const std::string dernier = dernierTransfert(lot); !dernier.empty() && date < dernier)
    throw RefusFormulaire("date", quoi + " antérieure au dernier transfert du lot (" + afficherDate(dernier) + ").");
  return date;
}

// Runs a move on the stored batch in progress and commits the whole table with it.
template <class Mouvement>
json::value deplacer(Store& store, const json::object& args, std::string_view refusFerme, Mouvement mouvement) {
  const std::string id = identifiantDeFiche(args);
  const Lignes stockees = store.lireTableEntiere(cle("lots"));
  std::size_t i = 0;
  while (i < stockees->size() && (id.empty() || idDe((*stockees)[i]) != id)) ++i;
  if (i == stockees->size()) throw Refus("Lot introuvable.");
  json::object lot = (*stockees)[i].get_object();
  if (texteChamp(lot, "statut") != "En cours") throw Refus(std::string(refusFerme));
  std::string notice;
  try {
    notice = mouvement(lot);
  } catch (const RefusFormulaire& refus) {
    return json::object{{"ok", false}, {"notice", refus.what()}, {"champ", refus.champ()}};
  }
  lot["updatedAt"] = store.maintenantIso();
  json::array table = *stockees;
  table[i] = std::move(lot);
  std::vector<Ecriture> ecritures;
  ecritures.push_back({std::string(cle("lots")), json::value(std::move(table))});
  store.enregistrer(std::move(ecritures), "Erreur : impossible de sauvegarder.");
  return json::object{{"ok", true}, {"notice", std::move(notice)}, {"vue", vue(store)}};
}

json::value transferer(Store& store, const json::object& args) {
  return deplacer(store, args, "Seul un lot en cours peut être transféré.", [&](json::object& lot) {
    ContexteProduction ctx(store);
    const Saisie saisie(args);
    constexpr std::string_view autreBassin = "Choisissez un autre bassin actif.";
    const std::string versId(saisie.texteExact("versBassinId", autreBassin));
    const std::string deId(texteChamp(lot, "bassinId"));
    const json::object* vers = ctx.bassin(versId);
    if (versId.empty() || !vers || versId == deId || texteChamp(*vers, "statut") != "Actif")
      throw RefusFormulaire("versBassinId", std::string(autreBassin));
    const std::string date = controlerDate(store, saisie, lot, "Date de transfert invalide.", "Date de transfert");
    const json::value motif = saisie.texte("motif", Espaces::Retires);
    const StatutBassin statut = statutBassin(ctx, *vers, dateDuJour(store.horloge()));
    if (statut.libelle == "En assec")
      throw RefusFormulaire("versBassinId", "Bassin de destination en assec : " + statut.detail + ".");

    json::value& transferts = lot["transferts"];
    if (!transferts.is_array()) transferts = json::array();
    transferts.get_array().push_back(json::object{{"id", nouvelIdentifiant()},
                                                  {"date", date},
                                                  {"deBassinId", deId},
                                                  {"versBassinId", versId},
                                                  {"motif", motif}});
    lot["bassinId"] = versId;
    return std::string(texteChamp(lot, "code")) + " transféré vers " + std::string(texteChamp(*vers, "nom")) + ".";
  });
}

json::value cloturer(Store& store, const json::object& args) {
  return deplacer(store, args, "Seul un lot en cours peut être clôturé.", [&](json::object& lot) {
    const Saisie saisie(args);
    const json::value choisie = saisie.choix("issue", issuesCloture, "Choisissez l’issue du lot.");
    const std::string issue(choisie.get_string());
    const std::string date = controlerDate(store, saisie, lot, "Date de clôture invalide.", "Date de clôture");
    lot["statut"] = issue;
    lot["dateFin"] = date;
    if (const std::string motif(saisie.texte("motif", Espaces::Retires).get_string()); !motif.empty()) {
      std::string observations(texteChamp(lot, "observations"));
      if (!observations.empty()) observations += " · ";
      lot["observations"] = observations + "Clôture : " + motif;
    }
    return std::string(texteChamp(lot, "code")) + " clôturé (" + (issue == "Perdu" ? "perdu" : "récolté") +
           "). Le bassin passe en assec.";
  });
}

}  // namespace

void enregistrerMouvements(Registre& registre) {
  registre.ajouter("lots.transferer", [](Noyau& n, const json::object& a) { return transferer(n.store, a); });
  registre.ajouter("lots.cloturer", [](Noyau& n, const json::object& a) { return cloturer(n.store, a); });
}

}  // namespace kemora::lots
