/*
 * Defines how user records are checked, created and changed, and hands these rules to the generic
 * register. enregistrerCommandes fills one ReglesRegistre with the checker, the two status
 * actions, the notices and the page's view, then moves it into the registry. controler builds a
 * fresh record from the form, while later status changes go through the actions built by
 * changerStatut.
 */
#include "core/support/utilisateurs/utilisateurs.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/textes.hpp"

namespace kemora::utilisateurs {

namespace {

// Both sides of the uniqueness test pass through this function, so spacing and case are treated
// alike for the typed and the stored identifier.
std::string identifiantCompare(const json::object& f) { return minusculesFr(sansEspaces(texteLu(f, "identifiant"))); }

// Names and identifier required, then the identifier unique among the other users (French
// lower case), then the texts as typed and the role.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  for (const char* c : {"nom", "prenom", "identifiant"}) fiche[c] = s.texte(c, Espaces::Retires);
  for (const char* c : {"nom", "prenom", "identifiant"})
    if (champVide(fiche, c)) throw RefusFormulaire(c, "Nom, prénom et identifiant sont obligatoires.");
  const std::string identifiant = identifiantCompare(fiche);
  // propre views the id inside *stocke and is empty on creation; skipping that id lets a user be
  // saved again with an unchanged identifier.
  const std::string_view propre = stocke ? texteChamp(*stocke, "id") : std::string_view();
  pourChaqueFiche(*tableRattachee(store, "utilisateurs"), [&](const json::object& u) {
    if (stocke && texteChamp(u, "id") == propre) return;
    if (identifiantCompare(u) == identifiant) throw RefusFormulaire("identifiant", "Cet identifiant existe déjà.");
  });
  fiche["fonction"] = s.texte("fonction");
  fiche["structure"] = s.texte("structure");
  fiche["role"] = s.choix("role", roles);
  // On an edit the returned record has no statut; a new user starts as Actif.
  if (!stocke) fiche["statut"] = "Actif";
  return fiche;
}

// The returned action keeps statut as a view, not a copy, so callers must pass text that outlives
// the registry, as the string literals below do.
ActionRegistre changerStatut(std::string nom, std::string_view statut, std::string notice) {
  return {std::move(nom), "Utilisateur introuvable.",
          [statut, notice](Store&, json::object& fiche, const json::object&) {
            fiche["statut"] = statut;
            return notice;
          }};
}

}  // namespace

json::object nouveau(Store&) {
  return json::object{{"nom", ""},       {"prenom", ""},    {"identifiant", ""},
                      {"fonction", ""},  {"structure", ""}, {"role", "Agent de terrain"}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "utilisateurs";
  r.table = "utilisateurs";
  r.enveloppe = {.id = true, .code = false, .createdAt = true};
  // With deletion off, nonSupprimable holds the refusal text and supprime stays empty.
  r.supprimable = false;
  r.notices = {.cree = "Utilisateur enregistré.",
               .modifie = "Utilisateur modifié.",
               .supprime = "",
               .introuvableModification = "Utilisateur introuvable : modification refusée.",
               .introuvableSuppression = "Utilisateur introuvable.",
               .echecEcriture = "Sauvegarde locale impossible. Vérifiez l'espace disponible.",
               .nonSupprimable = "Un utilisateur se suspend, il ne se supprime pas."};
  r.pagination.tris = {"nom", "identifiant"};
  r.controler = controler;
  r.actions = {changerStatut("suspendre", "Suspendu", "Compte suspendu."),
               changerStatut("reactiver", "Actif", "Compte réactivé.")};
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::utilisateurs
