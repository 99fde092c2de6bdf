/*
 * Takes a spawn through its states, checking each form against the stored tables and refusing by
 * exception before anything is changed. The state has no field of its own: issue and lotId give it
 * together, from waiting, to hatched with an empty lotId, to failed or put into a batch. The order
 * is therefore fixed, as eclosion accepts only a waiting spawn and mettreEnLot only one that
 * enAlevinage recognises. enregistrerCommandes hands these functions to the shared register, which
 * calls them as rules and actions.
 */
#include "core/production/reproduction/reproduction.hpp"

#include <cmath>

#include "core/production/figures/figures.hpp"
#include "core/production/figures/geniteur.hpp"
#include "core/production/lots/lots.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::reproduction {

namespace {

// A value that is not a string reads as empty text instead of throwing, as get_string would not be
// valid on it.
std::string texteDe(const json::value& v) { return v.is_string() ? std::string(v.get_string()) : std::string(); }
// 12 passes; 12.5 fails because its floor is 12. Negative whole numbers pass too, so callers test
// the range themselves.
bool entier(double n) { return std::floor(n) == n; }

// An empty id is answered at once, so it can never match a row whose own id reads as empty. The
// pointer leads into the table, and the caller must hold its Lignes for as long as it uses the
// result.
const json::object* trouver(const Lignes& table, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const auto& v : *table)
    if (texteChamp(v.get_object(), "id") == id) return &v.get_object();
  return nullptr;
}

// Builds the record of a new spawn from the form. The checks run in order and the first failure
// throws, so the user sees one refusal at a time, attached to its field. The result holds neither
// id nor code.
json::object controler(Store& store, const json::object& formulaire, const json::object*, bool) {
  const json::object modele = nouveau(store);
  const Saisie s(formulaire, modele);
  const std::string jour = dateDuJour(store.horloge());
  // Held to the end of the function, because femelle and male point into its rows.
  const Lignes geniteurs = tableRattachee(store, "geniteurs");

  // 1. An active female.
  const std::string femelleId(s.texteExact("femelleId", "Choisissez une femelle géniteur active."));
  const json::object* femelle = trouver(geniteurs, femelleId);
  // An unknown id, a male and an inactive female get the same refusal; the null test must come
  // first, since the other two read the record.
  if (!femelle || texteChamp(*femelle, "sexe") != "Femelle" || !memeStatut(texteChamp(*femelle, "statut"), "Actif"))
    throw RefusFormulaire("femelleId", "Choisissez une femelle géniteur active.");
  // 2. The male, when one is named: an active male of her species, checked here and not only by the list.
  const std::string maleId(s.texteExact("maleId", "Choisissez un mâle géniteur actif."));
  // A spawn without a named male is accepted and stored with an empty maleId.
  if (!maleId.empty()) {
    const json::object* male = trouver(geniteurs, maleId);
    if (!male || !memeStatut(texteChamp(*male, "statut"), "Actif"))
      throw RefusFormulaire("maleId", "Choisissez un mâle géniteur actif.");
    if (texteChamp(*male, "sexe") != "Mâle" || texteChamp(*male, "espece") != texteChamp(*femelle, "espece"))
      throw RefusFormulaire("maleId", "Le mâle doit être de la même espèce que la femelle.");
  }
  // 3. The laying date.
  constexpr std::string_view dateFuture = "La date de ponte ne peut pas être dans le futur.";
  const std::string date = s.date("datePonte", dateFuture);
  // Dates are year-first text, so comparing strings compares days. Today itself is accepted.
  if (date > jour) throw RefusFormulaire("datePonte", std::string(dateFuture));
  // 4. Eggs.
  constexpr std::string_view oeufsInvalides = "Nombre d’œufs (entier) et poids positifs.";
  const auto oeufs = s.decimal("nbOeufs"), poids = s.decimal("poidsOeufs");
  // Zero is accepted for both figures, and it is what the empty form proposes. An egg count of 0
  // later switches off the comparison of larvae with eggs.
  if (!oeufs || *oeufs < 0 || !entier(*oeufs)) throw RefusFormulaire("nbOeufs", std::string(oeufsInvalides));
  if (!poids || *poids < 0) throw RefusFormulaire("poidsOeufs", std::string(oeufsInvalides));
  // 5. One spawn incubating per female.
  for (const auto& v : *tableRattachee(store, "reproduction")) {
    const json::object& p = v.get_object();
    // Only a spawn still waiting blocks the female; her hatched, failed or batched ones do not.
    if (texteChamp(p, "femelleId") == femelleId && texteChamp(p, "issue") == enAttente)
      throw RefusFormulaire("femelleId",
                            "Cette femelle a déjà une ponte en incubation : enregistrez d’abord l’éclosion.");
  }
  // The female's species sets the length of incubation. With 3 days, a laying on the 10th is
  // expected to hatch on the 13th. The date is stored, so the page reads it instead of working it
  // out again.
  const Espece& espece = figuresEspece(texteChamp(*femelle, "espece"));
  return json::object{{"femelleId", femelleId},
                      {"maleId", maleId},
                      {"methode", s.choix("methode", methodes)},
                      {"datePonte", date},
                      {"poidsOeufs", *poids},
                      {"nbOeufs", *oeufs},
                      {"dateEclosionPrevue", ajouterJours(date, espece.dureeIncubationJours)},
                      {"dateEclosion", ""},
                      {"issue", enAttente},
                      {"nbLarves", 0},
                      {"nbAlevins", 0},
                      {"lotId", ""},
                      {"observations", s.note("observations", Espaces::Retires)}};
}

// Records the hatching in the given spawn and returns the notice. All refusals come before the
// first assignment, so a refused form leaves the record as it was.
std::string eclosion(Store& store, json::object& ponte, const json::object& args) {
  // A second hatching would overwrite the first result, so only a waiting spawn goes further.
  if (texteChamp(ponte, "issue") != enAttente) throw Refus("L’éclosion de cette ponte est déjà enregistrée.");
  const Saisie s(args);
  constexpr std::string_view dateInvalide = "Date d’éclosion invalide.";
  const std::string date = s.date("dateEclosion", dateInvalide);
  // The hatching lies between the laying day and today, both included.
  if (date > dateDuJour(store.horloge()) || date < texteChamp(ponte, "datePonte"))
    throw RefusFormulaire("dateEclosion", std::string(dateInvalide));
  const std::string issue = texteDe(s.choix("issue", issues));
  double larves = 0;
  // A failure keeps 0 larvae and does not read the field, so a number left in the form is neither
  // checked nor stored. Other outcomes need at least one larva.
  if (issue != "Échec") {
    const auto n = s.decimal("nbLarves");
    if (!n || *n < 1 || !entier(*n))
      throw RefusFormulaire("nbLarves", "Indiquez le nombre de larves écloses (estimation).");
    larves = *n;
  }
  const double oeufs = nombreChamp(ponte, "nbOeufs");
  // The limit applies only when eggs were counted: for 500 eggs, 500 larvae pass and 501 are
  // refused, while for 0 eggs any number passes.
  if (oeufs > 0 && larves > oeufs) throw RefusFormulaire("nbLarves", "Plus de larves que d’œufs : vérifiez les chiffres.");
  ponte["dateEclosion"] = date;
  ponte["issue"] = issue;
  ponte["nbLarves"] = larves;
  const std::string code(texteChamp(ponte, "code"));
  if (issue == "Échec") return code + " clôturée : échec.";
  return code + " : " + afficherNombre(larves, 0) + " larves en alevinage.";
}

// The fry become a new batch: the batch and the spawn that names it are one commit, so the
// same fry can never become two batches and no batch is left without its spawn.
std::string mettreEnLot(Store& store, const json::object& stockee, const json::object& args,
                        std::vector<Ecriture>& commit) {
  // The stored spawn is const, so the changes go into a copy that is later moved into the commit.
  json::object ponte = stockee;
  // Once lotId is filled this test fails, which is what stops a second batch from the same spawn.
  if (!enAlevinage(ponte)) throw Refus("Seule une ponte en alevinage peut être mise en lot.");
  const Saisie s(args);
  const std::string jour = dateDuJour(store.horloge());
  // 1. The female.
  const Lignes geniteurs = tableRattachee(store, "geniteurs");
  const json::object* femelle = trouver(geniteurs, texteChamp(ponte, "femelleId"));
  // The batch takes its species and strain from the female, and its farm when the pond names none,
  // so it cannot be built without her.
  if (!femelle) throw Refus("Femelle introuvable.");
  // 2. An active pond.
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  const std::string bassinId(s.texteExact("bassinId", "Choisissez un bassin actif pour les alevins."));
  const json::object* bassin = ctx.bassin(bassinId);
  if (!bassin || !memeStatut(texteChamp(*bassin, "statut"), "Actif"))
    throw RefusFormulaire("bassinId", "Choisissez un bassin actif pour les alevins.");
  // 3. The date: not in the future, not before the hatching (or the laying).
  const std::string date = s.date("date", "Date invalide.");
  // A view into ponte, so it must be used before ponte is moved into the commit. The laying date
  // stands in when no hatching date is recorded.
  std::string_view depuis = texteChamp(ponte, "dateEclosion");
  if (depuis.empty()) depuis = texteChamp(ponte, "datePonte");
  if (date > jour || date < depuis) throw RefusFormulaire("date", "Date invalide.");
  // 4. Fry: a whole number, at most the larvae counted.
  const double larves = nombreChamp(ponte, "nbLarves");
  const auto alevins = s.decimal("nbAlevins");
  // The upper limit needs a larvae count: with 1000 larvae, 1000 fry pass and 1001 are refused;
  // with a count of 0 only the whole number of at least 1 is required.
  if (!alevins || *alevins < 1 || !entier(*alevins) || (larves > 0 && *alevins > larves))
    throw RefusFormulaire("nbAlevins", "Nombre d’alevins invalide (au plus le nombre de larves).");
  // 5. Average weight.
  const auto poids = s.decimal("poidsMoyen");
  if (!poids || *poids <= 0) throw RefusFormulaire("poidsMoyen", "Poids moyen des alevins invalide.");
  const json::value stade = s.choix("stade", stades());
  // 6. The pond must not be drying.
  const StatutBassin statut = statutBassin(ctx, *bassin, jour);
  // The pond's state is read for today, not for the date typed in the form.
  if (statut.libelle == "En assec") throw RefusFormulaire("bassinId", "Bassin en assec : " + statut.detail + ".");

  // 7. The batch.
  const Lignes lots = tableRattachee(store, "lots");
  const std::string_view espece = especeConnue(texteChamp(*femelle, "espece"));
  const std::string codePonte(texteChamp(ponte, "code"));
  std::string nom(sansEspaces(texteDe(s.texte("nom"))));
  // A name left blank gives one built from the spawn's code, such as "Alevins PON-0001".
  if (nom.empty()) nom = "Alevins " + codePonte;
  std::string_view fermeId = texteChamp(*bassin, "fermeId");
  // The pond's farm comes first, because the fry will live there; the female's farm is used only
  // when the pond has none.
  if (fermeId.empty()) fermeId = texteChamp(*femelle, "fermeId");
  const std::string maintenant = store.maintenantIso();
  // reproductionId points back to the spawn while the spawn's lotId points here, so the two
  // records can be followed both ways. The code is worked out from the batches already stored.
  json::object lot{{"id", nouvelIdentifiant()},
                   {"code", lots::prochainCodeLot(*lots)},
                   {"nom", nom},
                   {"espece", espece},
                   {"souche", texteChamp(*femelle, "souche")},
                   {"stade", stade},
                   {"fermeId", fermeId},
                   {"bassinId", bassinId},
                   {"origine", "Écloserie interne"},
                   {"fournisseur", ""},
                   {"dateEmpoissonnement", date},
                   {"nombreInitial", *alevins},
                   {"poidsMoyenInitial", *poids},
                   {"poidsCible", figuresEspece(espece).poidsCible},
                   {"statut", "En cours"},
                   {"dateFin", ""},
                   {"transferts", json::array()},
                   {"reproductionId", texteChamp(ponte, "id")},
                   {"responsable", ""},
                   {"observations", "Issu de la ponte " + codePonte + " (" + libelleGeniteur(femelle) + ")"},
                   {"createdAt", maintenant},
                   {"updatedAt", maintenant}};
  ponte["nbAlevins"] = *alevins;
  ponte["lotId"] = lot.at("id");
  // Built now, because lot and ponte are moved away just below and could no longer be read.
  const std::string notice = codePonte + " : lot " + std::string(texteChamp(lot, "code")) + " créé avec " +
                             afficherNombre(*alevins, 0) + " alevins dans " + std::string(texteChamp(*bassin, "nom")) +
                             ".";
  // Taken out as its own string first: the order in which arguments are evaluated is not fixed, so
  // reading the id inside the call that also moves ponte could find it already emptied.
  std::string id(texteChamp(ponte, "id"));
  commit.push_back(Ecriture::remplacer(std::string(cle("reproduction")), std::move(id), std::move(ponte)));
  commit.push_back(Ecriture::ajouter(std::string(cle("lots")), std::move(lot)));
  return notice;
}

// No value means that deletion may go on. A spawn with a batch is kept, because the batch's
// reproductionId would otherwise name a record that is gone.
std::optional<std::string> refusSuppression(Store&, const json::object& ponte) {
  if (texteChamp(ponte, "lotId").empty()) return std::nullopt;
  return "Ponte liée à un lot d’alevins : suppression refusée.";
}

}  // namespace

// The two hatched outcomes are named one by one, so a waiting spawn or an unknown outcome does not
// count as rearing.
bool enAlevinage(const json::object& p) {
  const std::string_view issue = texteChamp(p, "issue");
  return (issue == "Éclosion réussie" || issue == "Éclosion faible") && texteChamp(p, "lotId").empty();
}

bool terminee(const json::object& p) { return texteChamp(p, "issue") == "Échec" || !texteChamp(p, "lotId").empty(); }

// Serves twice: as the values the dialog starts from, and as the model controler gives to Saisie.
// A field changed here affects both.
json::object nouveau(Store& store) {
  return json::object{{"femelleId", ""},    {"maleId", ""},  {"methode", methodes[0]},
                      {"datePonte", dateDuJour(store.horloge())}, {"poidsOeufs", 0}, {"nbOeufs", 0},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "reproduction";
  r.table = "reproduction";
  r.prefixe = "PON";
  r.lectureCode = LectureCode::ChiffresFinaux;
  // A spawn changes only through the two actions below, which is why the modification notice is
  // empty. The creation notice is empty too, as noticeEnregistrement composes it from the record.
  r.modifiable = false;
  r.notices = {.cree = "",
               .modifie = "",
               .supprime = "Ponte supprimée.",
               .introuvableModification = "Ponte introuvable.",
               .introuvableSuppression = "Ponte introuvable : suppression refusée.",
               .nonModifiable = "Une ponte ne se modifie pas : enregistrez son éclosion ou sa mise en lot."};
  r.tablesLues = {tablesProduction.begin(), tablesProduction.end()};
  // Added to the production tables because the rules and the page also read the breeding animals.
  r.tablesLues.insert(r.tablesLues.end(), {"geniteurs", "fermes"});
  r.pagination.tris = {"code", "datePonte"};
  r.noticeEnregistrement = [](Store&, const json::object& p, bool) {
    return std::string(texteChamp(p, "code")) + " enregistrée · éclosion prévue le " +
           afficherDate(texteChamp(p, "dateEclosionPrevue")) + ".";
  };
  r.controler = controler;
  r.refusSuppression = refusSuppression;
  // eclosion changes only its own record, so it is given as appliquer. mettreEnLot writes to two
  // tables, so it is given as ecrire and fills the list of writes itself.
  r.actions = {{.nom = "eclosion", .introuvable = "Ponte introuvable.", .appliquer = eclosion},
               {.nom = "mettreEnLot", .introuvable = "Ponte introuvable.", .ecrire = mettreEnLot}};
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::reproduction
