/*
 * Validates breeder records, moves them in and out of the active register and registers the
 * commands of their page. enregistrerCommandes gives the generic register its rules: controler
 * turns a form into a record or throws a refusal, refusSuppression objects to a deletion, and
 * sortie and reintegrer switch the status of an existing record. historique links these rules,
 * since its count decides both whether an animal may be deleted and whether its species and sex
 * may still change. The exit fields are set at creation and by the two actions, so the record
 * returned for an edit does not contain them.
 */
#include "core/production/geniteurs/geniteurs.hpp"

#include <cmath>

#include "core/production/figures/geniteur.hpp"
#include "core/registre/arguments.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/references.hpp"
#include "core/store/textes.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::geniteurs {

namespace {

// A value that is not a text reads as empty, so such a mark is refused as missing.
std::string texteDe(const json::value& v) { return v.is_string() ? std::string(v.get_string()) : std::string(); }

// An optional calendar date: empty stays empty, anything else must be a real date.
std::string dateFacultative(const Saisie& s, std::string_view champ, std::string_view notice) {
  if (s.texteExact(champ, notice).empty()) return {};
  return s.date(champ, notice);
}

// The rules run in the numbered order and the first one broken throws, so a form gets one refusal
// at a time. stocke is null for a new animal, and the blank record of nouveau then serves as the
// model.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool edition) {
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  const std::string jour = dateDuJour(store.horloge());
  const std::string_view id = stocke ? texteChamp(*stocke, "id") : std::string_view();

  // 1. and 2. The mark, unique whatever the case, the spaces and the animal's status.
  const std::string identifiant = texteDe(s.texte("identifiant", Espaces::Retires));
  if (identifiant.empty())
    throw RefusFormulaire("identifiant", "L’identifiant (marque, étiquette ou puce) est obligatoire.");
  const std::string cherche = minusculesFr(identifiant);
  for (const auto& v : *store.lireTable(cle("geniteurs"))) {
    const json::object& g = v.get_object();
    // On an edit the id test skips the animal's own record, which would otherwise clash with
    // itself. With "CL-F-012" held by another animal, typing "cl-f-012" is refused.
    if (texteChamp(g, "id") != id && minusculesFr(sansEspaces(texteChamp(g, "identifiant"))) == cherche)
      throw RefusFormulaire("identifiant", "Cet identifiant est déjà attribué à un autre géniteur.");
  }
  // 3. The farm.
  const Lignes fermes = store.lireTable(cle("fermes"));
  // Not const, because the pond's farm may replace it in step 8.
  std::string fermeId = s.lien("fermeId", indexParId(*fermes), "Rattachez le géniteur à une ferme.");
  // 4. Weight.
  const auto poids = s.decimal("poids");
  // Zero passes: it is the default weight in nouveau, and the page shows it as a dash.
  if (!poids || *poids < 0) throw RefusFormulaire("poids", "Poids invalide.");
  // 5. and 6. Dates: neither in the future, entry after birth.
  constexpr std::string_view naissanceFuture = "La date de naissance ne peut pas être dans le futur.";
  const std::string naissance = dateFacultative(s, "dateNaissance", "Date de naissance invalide.");
  // Dates are compared as texts, which relies on the year-month-day form. An empty date sorts
  // before jour and passes, and an entry on the day of birth is accepted.
  if (naissance > jour) throw RefusFormulaire("dateNaissance", std::string(naissanceFuture));
  const std::string entree = dateFacultative(s, "dateEntree", "Date d’entrée invalide.");
  if (entree > jour) throw RefusFormulaire("dateEntree", "La date d’entrée ne peut pas être dans le futur.");
  if (!naissance.empty() && !entree.empty() && entree < naissance)
    throw RefusFormulaire("dateEntree", "La date d’entrée doit suivre la date de naissance.");
  // 7. The pond, checked only when it changes: an animal whose pond was later set inactive stays editable.
  const std::string bassinId(s.texteExact("bassinId", "Le bassin choisi doit être actif."));
  const Lignes bassins = store.lireTable(cle("bassins"));
  const IndexParId parId = indexParId(*bassins);
  const auto bassin = parId.find(bassinId);
  // A new animal has no stored record, so a pond given for it is always checked. An unchanged pond
  // passes even when the table no longer holds it, which is why step 8 tests for end() again.
  const bool bassinInchange = stocke && texteChamp(*stocke, "bassinId") == bassinId;
  if (!bassinId.empty() && !bassinInchange &&
      (bassin == parId.end() || !memeStatut(texteChamp(*bassin->second, "statut"), "Actif")))
    throw RefusFormulaire("bassinId", "Le bassin choisi doit être actif.");
  // 8. A pond of a farm brings the animal to that farm.
  if (bassin != parId.end())
    if (const std::string_view f = texteChamp(*bassin->second, "fermeId"); !f.empty()) fermeId = f;

  json::object fiche{{"identifiant", identifiant},
                     {"nom", s.texte("nom", Espaces::Retires)},
                     {"espece", s.choix("espece", [](std::string_view e) { return especeParCle(e) != nullptr; })},
                     {"souche", s.texte("souche", Espaces::Retires)},
                     {"sexe", s.choix("sexe", sexes)},
                     {"dateNaissance", naissance},
                     {"poids", *poids},
                     {"fermeId", fermeId},
                     {"bassinId", bassinId},
                     {"origine", s.choix("origine", origines)},
                     {"dateEntree", entree},
                     {"signes", s.note("signes")},
                     {"observations", s.note("observations")}};
  const json::value* estimee = s.valeur("naissanceEstimee");
  // Only a JSON true counts; an absent value or one of another type is stored as false.
  fiche["naissanceEstimee"] = estimee && estimee->is_bool() && estimee->get_bool();

  // 9. An animal with history keeps its species and sex; the exit fields change only by their actions.
  if (edition) {
    // Tested after the form's own rules, so a form with a bad field is refused for that field
    // first, even when the animal is unknown.
    if (!stocke) throw Refus("Géniteur introuvable : modification refusée.");
    const bool change = texteChamp(fiche, "espece") != texteChamp(*stocke, "espece") ||
                        texteChamp(fiche, "sexe") != texteChamp(*stocke, "sexe");
    // The linked records are counted only when species or sex differs, so an ordinary edit skips
    // both table reads.
    if (change && historique(store, id) > 0)
      throw RefusFormulaire("sexe", "Géniteur avec historique : espèce et sexe non modifiables.");
    return fiche;
  }
  // 10. A new animal is active.
  fiche["statut"] = "Actif";
  fiche["dateSortie"] = "";
  fiche["motifSortie"] = "";
  return fiche;
}

std::optional<std::string> refusSuppression(Store& store, const json::object& g) {
  const std::size_t n = historique(store, texteChamp(g, "id"));
  // No value means no objection to the deletion; otherwise the text returned is the refusal, with
  // the count in it.
  if (n == 0) return std::nullopt;
  return "Suppression refusée : " + std::to_string(n) +
         " enregistrement(s) liés (santé, reproductions). Déclarez plutôt une sortie.";
}

// Changes g in place. The exit chosen in the form becomes the statut itself, while motifSortie
// keeps the free text beside it.
std::string sortie(Store& store, json::object& g, const json::object& args) {
  if (!memeStatut(texteChamp(g, "statut"), "Actif")) throw Refus("Ce géniteur est déjà sorti du registre.");
  const Saisie s(args);
  const json::value motif = s.choix("statut", motifsSortieGeniteur());
  constexpr std::string_view invalide = "Date de sortie invalide.";
  const std::string date = s.date("dateSortie", invalide);
  const std::string_view entree = texteChamp(g, "dateEntree");
  // An exit today or on the day of entry passes, and without an entry date only a future exit is
  // refused. entree is a view into g, so it is read before g is written.
  if (date > dateDuJour(store.horloge()) || (!entree.empty() && date < entree))
    throw RefusFormulaire("dateSortie", std::string(invalide));
  g["statut"] = motif;
  g["dateSortie"] = date;
  g["motifSortie"] = s.texte("motifSortie", Espaces::Retires);
  return "Sortie enregistrée : " + libelleGeniteur(&g) + " (" + texteDe(motif) + ").";
}

std::string reintegrer(Store&, json::object& g, const json::object&) {
  // Any other status can be reversed, because sortie stores the chosen exit there. The three
  // fields end up as controler sets them for a new animal.
  if (memeStatut(texteChamp(g, "statut"), "Actif")) throw Refus("Ce géniteur est déjà actif.");
  g["statut"] = "Actif";
  g["dateSortie"] = "";
  g["motifSortie"] = "";
  return "Géniteur réintégré.";
}

}  // namespace

// Each match adds 1, the comparison being converted to a number: two health records and three
// spawns give 5. Planned health records count too, as their statut is not looked at.
std::size_t historique(Store& store, std::string_view id) {
  std::size_t n = 0;
  for (const auto& v : *tableRattachee(store, "sante")) {
    const json::object& s = v.get_object();
    n += texteChamp(s, "cible") == "Géniteur" && texteChamp(s, "geniteurId") == id;
  }
  for (const auto& v : *tableRattachee(store, "reproduction")) {
    const json::object& p = v.get_object();
    // With the "or" inside one expression, a spawn adds 1 at most, whichever parent field matches.
    n += texteChamp(p, "femelleId") == id || texteChamp(p, "maleId") == id;
  }
  return n;
}

// Serves both as the model of a creation in controler and as the form's starting values in vue.
// fermeId is empty while there is no farm.
json::object nouveau(Store& store) {
  const Lignes fermes = store.lireTable(cle("fermes"));
  return json::object{{"identifiant", ""},
                      {"nom", ""},
                      {"espece", "Clarias"},
                      {"souche", ""},
                      {"sexe", "Femelle"},
                      {"dateNaissance", ""},
                      {"naissanceEstimee", false},
                      {"poids", 0},
                      {"fermeId", fermes->empty() ? std::string_view() : texteChamp(fermes->front().get_object(), "id")},
                      {"bassinId", ""},
                      {"origine", "Produit sur place"},
                      {"dateEntree", dateDuJour(store.horloge())},
                      {"signes", ""},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "geniteurs";
  r.table = "geniteurs";
  r.prefixe = "GEN";
  r.lectureCode = LectureCode::ChiffresFinaux;
  r.dateModification = true;
  r.notices = {.cree = "",
               .modifie = "Fiche géniteur modifiée.",
               .supprime = "Fiche supprimée.",
               .introuvableModification = "Géniteur introuvable : modification refusée.",
               .introuvableSuppression = "Géniteur introuvable : suppression refusée.",
               .echecEcriture = "Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées."};
  // Besides geniteurs, these are the tables read by the rules, the page view and the sheet.
  r.tablesLues = {"fermes", "bassins", "reproduction", "sante"};
  // These names, like the sort names below, are also keys of the rows built by vue, where statut
  // holds "Actifs" or "Sortis" rather than the stored status.
  r.pagination.filtres = {"statut", "espece"};
  r.pagination.tris = {"code", "identifiant"};
  // The creation message carries the new record's code, so it is built here from the record while
  // notices.cree stays empty.
  r.noticeEnregistrement = [](Store&, const json::object& g, bool creation) {
    return creation ? "Géniteur " + std::string(texteChamp(g, "code")) + " enregistré." : "Fiche géniteur modifiée.";
  };
  r.controler = controler;
  r.refusSuppression = refusSuppression;
  r.actions = {{.nom = "sortie", .introuvable = "Géniteur introuvable.", .appliquer = sortie},
               {.nom = "reintegrer", .introuvable = "Géniteur introuvable.", .appliquer = reintegrer}};
  r.vueEnLignes = vue;
  // r is moved from here, so its rules have to be set above this line.
  ajouterRegistreMetier(registre, std::move(r));
  registre.ajouter("geniteurs.fiche", [](Noyau& n, const json::object& a) -> json::value {
    return feuille(n.store, texteArgument(a, "id"));
  });
}

}  // namespace kemora::geniteurs
