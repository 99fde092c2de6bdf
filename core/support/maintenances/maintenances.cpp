/*
 * Supplies the rules of a log that grows at its end and whose entries are neither edited nor
 * deleted. A creation is checked against the equipment table, and afterwards the "avancer" action
 * moves the status. The order of the header's status array is what ranks the statuses, so
 * reordering it changes which moves are accepted.
 */
#include "core/support/maintenances/maintenances.hpp"

#include "core/registre/arguments.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"

namespace kemora::maintenances {

namespace {

constexpr auto valeurs = valeursStatut(statuts);

// Rank of a status in its forward order; an unknown status ranks before "Prévue".
int rang(std::string_view statut) {
  // The index is the rank: "Prévue" gives 0, "En cours" 1 and "Terminée" 2.
  for (std::size_t i = 0; i < statuts.size(); ++i)
    if (memeStatut(statut, statuts[i].statut)) return static_cast<int>(i);
  return -1;
}

// The equipment must exist, then the date, the description and the status.
json::object controler(Store& store, const json::object& formulaire, const json::object*, bool) {
  // With edits switched off in the rules, the blank record is the one model needed and the stored
  // record is ignored.
  const json::object modele = nouveau(store);
  const Saisie s(formulaire, modele);
  json::object fiche;
  const std::string_view code = s.texteExact("equipementCode", "Choisissez un équipement.");
  bool existe = false;
  // An empty choice is refused without a search, so it cannot match an equipment record that has
  // no code. The callback cannot stop the walk, and the "or" keeps a match from being undone by
  // later records.
  if (!code.empty())
    pourChaqueFiche(*tableRattachee(store, "equipements"),
                    [&](const json::object& e) { existe = existe || texteChamp(e, "code") == code; });
  if (!existe) throw RefusFormulaire("equipementCode", "Choisissez un équipement.");
  fiche["equipementCode"] = code;
  fiche["date"] = s.date("date", "Indiquez la date de la maintenance.");
  fiche["description"] = s.note("description", Espaces::Retires);
  if (champVide(fiche, "description")) throw RefusFormulaire("description", "Décrivez l'intervention.");
  // Any of the three statuses is accepted here, so work already done can be logged directly as
  // "Terminée".
  fiche["statut"] = s.choix("statut", valeurs);
  return fiche;
}

// "avancer" {id, statut}: only a later status than the stored one.
std::string avancer(Store&, json::object& fiche, const json::object& args) {
  const std::string_view vers = texteArgument(args, "statut");
  const int cible = rang(vers);
  // An equal rank is refused as well. From "En cours" (1), "Terminée" (2) passes and "Prévue" (0)
  // does not; from "Prévue", jumping straight to "Terminée" passes. A stored status that is
  // unknown ranks -1 and can move to any known one.
  if (cible < 0 || cible <= rang(texteChamp(fiche, "statut")))
    throw Refus("Le statut d'une maintenance ne fait qu'avancer : Prévue, En cours, puis Terminée.");
  // Writes the table's own spelling, not the text received.
  fiche["statut"] = statuts[static_cast<std::size_t>(cible)].statut;
  return "Maintenance « " + std::string(statuts[static_cast<std::size_t>(cible)].statut) + " ».";
}

}  // namespace

json::object nouveau(Store& store) {
  return json::object{
      {"equipementCode", ""}, {"date", dateDuJour(store.horloge())}, {"description", ""}, {"statut", "Prévue"}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "maintenances";
  r.table = "maintenances";
  r.prefixe = "MNT";
  // Records carry no id, so the code identifies them.
  r.identite = "code";
  r.enveloppe = {.id = false, .code = true, .createdAt = false};
  r.ajoutEnFin = true;
  r.modifiable = false;
  r.supprimable = false;
  r.code = [](const json::array& t) { return prochainCodeApresPrefixe(t, "MNT"); };
  r.notices = {.cree = "Maintenance enregistrée.",
               .modifie = "",
               .supprime = "",
               .introuvableModification = "Maintenance introuvable.",
               .introuvableSuppression = "Maintenance introuvable.",
               .echecEcriture = "Erreur d'enregistrement de la maintenance.",
               .nonModifiable = "Une maintenance ne se modifie pas : seul son statut avance.",
               .nonSupprimable = "Une maintenance ne se supprime pas."};
  // The checking callback reads this table besides the log itself.
  r.tablesLues = {"equipements"};
  r.pagination.tris = {"code", "date"};
  r.controler = controler;
  r.actions = {{"avancer", "Maintenance introuvable.", avancer}};
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::maintenances
