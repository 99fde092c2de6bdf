/*
 * Sets up the equipment register by filling one set of rules and handing it to the shared register
 * code. Those rules carry the table, the code prefix, the messages and two functions: controler,
 * which turns a submitted form into a record, and vue, which builds the page. nouveau supplies the
 * blank record, both as the page's empty form and as the model for an addition.
 */
#include "core/support/equipements/equipements.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/codes.hpp"

namespace kemora::equipements {

namespace {

constexpr auto valeurs = valeursStatut(etats);

json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  // An edit starts from the stored record, an addition from the blank one.
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  fiche["nom"] = s.texte("nom", Espaces::Retires);
  // Tested on the trimmed text, so a name made of spaces is refused. The throw ends the check at
  // once: with both fields missing, only the name is reported.
  if (champVide(fiche, "nom")) throw RefusFormulaire("nom", "Le nom de l'équipement est obligatoire.");
  fiche["categorie"] = s.texte("categorie", Espaces::Retires);
  if (champVide(fiche, "categorie")) throw RefusFormulaire("categorie", "La catégorie est obligatoire.");
  fiche["etat"] = s.choix("etat", valeurs);
  fiche["affectation"] = s.texte("affectation", Espaces::Retires);
  return fiche;
}

}  // namespace

json::object nouveau(Store&) {
  return json::object{{"nom", ""}, {"categorie", ""}, {"etat", "Disponible"}, {"affectation", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "equipements";
  r.table = "equipements";
  r.prefixe = "EQP";
  r.identite = "code";
  r.enveloppe = {.id = false, .code = true, .createdAt = false};
  r.ajoutEnFin = true;
  r.supprimable = false;
  // Repeats the prefix set above; the two must change together.
  r.code = [](const json::array& t) { return prochainCodeApresPrefixe(t, "EQP"); };
  r.notices = {.cree = "Équipement enregistré.",
               .modifie = "Équipement modifié.",
               .supprime = "",
               .introuvableModification = "Équipement introuvable : modification refusée.",
               .introuvableSuppression = "Équipement introuvable.",
               .echecEcriture = "Erreur d'enregistrement.",
               .nonSupprimable = "Un équipement ne se supprime pas : passez-le « Hors service »."};
  r.tablesLues = {"maintenances"};
  r.pagination.filtres = {"statut"};
  r.pagination.tris = {"code", "nom"};
  r.controler = controler;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::equipements
