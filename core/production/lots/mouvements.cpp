// Moves of a batch in progress: a transfer to another pond, and closing it (lost or harvested).
#include "core/registre/formulaire.hpp"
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

std::string argument(const json::object& a, std::string_view nom) {
  const auto* v = a.if_contains(nom);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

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
void controlerDate(Store& store, const json::object& lot, std::string_view date, const std::string& invalide,
                   const std::string& quoi) {
  if (!dateBienFormee(date) || date > dateDuJour(store.horloge()) ||
      date < texteChamp(lot, "dateEmpoissonnement"))
    throw RefusFormulaire("date", invalide);
  if (const std::string dernier = dernierTransfert(lot); !dernier.empty() && date < dernier)
    throw RefusFormulaire("date", quoi + " antérieure au dernier transfert du lot (" + afficherDate(dernier) + ").");
}

// Runs a move on the stored batch in progress and commits the whole table with it.
template <class Mouvement>
json::value deplacer(Store& store, const json::object& args, std::string_view refusFerme, Mouvement mouvement) {
  const Lignes stockees = store.lireTableEntiere(cle("lots"));
  const std::string id = argument(args, "id");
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
    const std::string versId = argument(args, "versBassinId"), date = argument(args, "date");
    const std::string deId(texteChamp(lot, "bassinId"));
    const json::object* vers = ctx.bassin(versId);
    if (versId.empty() || !vers || versId == deId || texteChamp(*vers, "statut") != "Actif")
      throw RefusFormulaire("versBassinId", "Choisissez un autre bassin actif.");
    controlerDate(store, lot, date, "Date de transfert invalide.", "Date de transfert");
    const StatutBassin statut = statutBassin(ctx, *vers, dateDuJour(store.horloge()));
    if (statut.libelle == "En assec")
      throw RefusFormulaire("versBassinId", "Bassin de destination en assec : " + statut.detail + ".");

    json::value& transferts = lot["transferts"];
    if (!transferts.is_array()) transferts = json::array();
    transferts.get_array().push_back(json::object{{"id", nouvelIdentifiant()},
                                                  {"date", date},
                                                  {"deBassinId", deId},
                                                  {"versBassinId", versId},
                                                  {"motif", sansEspaces(argument(args, "motif"))}});
    lot["bassinId"] = versId;
    return std::string(texteChamp(lot, "code")) + " transféré vers " + std::string(texteChamp(*vers, "nom")) + ".";
  });
}

json::value cloturer(Store& store, const json::object& args) {
  return deplacer(store, args, "Seul un lot en cours peut être clôturé.", [&](json::object& lot) {
    const std::string issue = argument(args, "issue"), date = argument(args, "date");
    if (issue != "Perdu" && issue != "Récolté") throw RefusFormulaire("issue", "Choisissez l’issue du lot.");
    controlerDate(store, lot, date, "Date de clôture invalide.", "Date de clôture");
    lot["statut"] = issue;
    lot["dateFin"] = date;
    if (const std::string motif(sansEspaces(argument(args, "motif"))); !motif.empty()) {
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
