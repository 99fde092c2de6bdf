/*
 * Gives the pond register its form check, its deletion guard and the write that goes with a
 * deletion, and hands them to the shared register code along with the page view. A submitted form
 * comes back as a complete record or as a refusal tied to one field. Leaving the active status is
 * checked against the batches and the broodstock; deletion looks at those and at the water
 * readings too. The volume command stands apart: it computes from two form fields and never
 * touches the store.
 */
#include "core/production/bassins/bassins.hpp"

#include <cmath>

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/coordonnees.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::bassins {

namespace {

// A value that is not a string reads as empty, so a missing name falls into the mandatory-name
// refusal and missing coordinates are treated as blank text.
std::string texteDe(const json::value& v) { return v.is_string() ? std::string(v.get_string()) : std::string(); }

// Stops at the first match, as the caller needs only a yes or no. Both conditions must hold on the
// same batch: one that names this pond under another status does not count.
bool lotEnCoursDans(Store& store, std::string_view bassinId) {
  for (const auto& l : *store.lireTableControlee(cle("lots")).lignes)
    if (texteChamp(l.get_object(), "bassinId") == bassinId && memeStatut(texteChamp(l.get_object(), "statut"), "En cours"))
      return true;
  return false;
}

// Broodstock still living in the pond (active animals); an animal that left keeps its pond as history.
std::size_t geniteursActifsDans(const Lignes& geniteurs, std::string_view bassinId) {
  std::size_t n = 0;
  for (const auto& v : *geniteurs) {
    const json::object& g = v.get_object();
    // The two tests combine into a bool before the addition, so a matching animal adds 1 and
    // another adds 0.
    n += texteChamp(g, "bassinId") == bassinId && memeStatut(texteChamp(g, "statut"), "Actif");
  }
  return n;
}

// Throws at the first broken rule, so the order of the checks decides which error the user sees.
// stocke is null on creation, which is how the status guards below know there is nothing to
// protect.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  // Kept static so that the reference handed to Saisie has an object that lasts, and const like
  // *stocke so that the conditional picks one of them without copying.
  static const json::object defauts = nouveau();
  const Saisie s(formulaire, stocke ? *stocke : defauts, stocke);

  const std::string nom = texteDe(s.texte("nom", Espaces::Retires));
  const auto surface = s.nombre("surface");
  constexpr const char* nomSurface = "Nom et surface en eau positive obligatoires.";
  // Name and surface share one message but flag different fields; when both are wrong, the name is
  // the one flagged.
  if (nom.empty()) throw RefusFormulaire("nom", nomSurface);
  // Below a hundredth of a square metre the form's own field refuses it.
  if (!surface || *surface < 0.01) throw RefusFormulaire("surface", nomSurface);

  const auto profondeur = s.nombre("profondeur");
  // Both bounds are accepted: 0.05 and 30 pass, 30.1 is refused.
  if (!profondeur || *profondeur < 0.05 || *profondeur > 30)
    throw RefusFormulaire("profondeur", "Profondeur moyenne invalide (en mètres).");

  const auto densite = s.nombre("densiteMax");
  const auto assec = s.nombre("assecMinJours");
  constexpr const char* nombresPositifs = "Densité maximale et durée d’assec doivent être des nombres positifs.";
  if (!densite || *densite < 0) throw RefusFormulaire("densiteMax", nombresPositifs);
  // The drying period must be whole days: 15 equals its floor and passes, 15.5 has a floor of 15
  // and is refused. Zero is allowed for both fields.
  if (!assec || *assec < 0 || std::floor(*assec) != *assec) throw RefusFormulaire("assecMinJours", nombresPositifs);

  json::object fiche;
  // The density table serves here only as the list of known types. The default density it returns
  // is dropped, since the record stores the maximum typed in the form.
  fiche["type"] = s.choix("type", [](std::string_view t) { return densiteMaxParType(t).has_value(); });
  fiche["fermeId"] = s.lien("fermeId", indexParId(*store.lireTable(cle("fermes"))), "Ferme inconnue.", Lien::Facultatif);
  fiche["aeration"] = s.choix("aeration", aerations);
  for (auto c : {"region", "commune", "village"}) fiche[c] = s.texte(c);
  fiche["statut"] = s.choix("statut", statuts);

  const std::string latitude = texteDe(s.texte("latitude", Espaces::Retires));
  const std::string longitude = texteDe(s.texte("longitude", Espaces::Retires));
  if (!coordonneesValides(latitude, longitude)) {
    const auto lat = degresDecimaux(latitude);
    // The pair has already failed; the latitude is parsed again only to choose the field to flag.
    // A latitude of 95 flags latitude, while 12 with a longitude of 200 flags longitude.
    const bool latitudeFautive = !lat || *lat < -90 || *lat > 90;
    throw RefusFormulaire(latitudeFautive ? "latitude" : "longitude",
                          "Coordonnées GPS invalides : latitude -90 à 90, longitude -180 à 180.");
  }

  // Only the passage from active to another status is guarded. Saving a pond that stays active, or
  // one that was already inactive, skips the search through the batches.
  if (stocke && memeStatut(texteChamp(*stocke, "statut"), "Actif") && !memeStatut(texteChamp(fiche, "statut"), "Actif") &&
      lotEnCoursDans(store, texteChamp(*stocke, "id")))
    throw RefusFormulaire("statut",
                          "Bassin en production : récoltez ou transférez d’abord ses lots (module Lots de poissons).");
  // Comes after the batch guard, so a pond holding both batches and broodstock is refused for its
  // batches first.
  if (stocke && memeStatut(texteChamp(*stocke, "statut"), "Actif") && !memeStatut(texteChamp(fiche, "statut"), "Actif"))
    if (const std::size_t n = geniteursActifsDans(tableRattachee(store, "geniteurs"), texteChamp(*stocke, "id")); n > 0)
      throw RefusFormulaire("statut", "Bassin occupé par " + std::to_string(n) +
                                          " géniteur(s) actif(s) : changez-les de bassin ou déclarez leur sortie "
                                          "d’abord (module Géniteurs).");

  // The values checked above are stored once nothing can refuse them any more. The record returned
  // holds neither id nor code: this function does not set them.
  fiche["nom"] = nom;
  fiche["surface"] = *surface;
  fiche["profondeur"] = *profondeur;
  fiche["densiteMax"] = *densite;
  fiche["assecMinJours"] = *assec;
  fiche["latitude"] = latitude;
  fiche["longitude"] = longitude;
  fiche["observations"] = s.note("observations");
  return fiche;
}

// Batches stocked in the pond or moved through it, and water readings taken in it.
std::optional<std::string> refusSuppression(Store& store, const json::object& fiche) {
  const std::string_view id = texteChamp(fiche, "id");
  std::size_t lots = 0;
  // A batch counts once however many times it touched the pond, and whatever its status: a
  // finished batch blocks the deletion as much as one in progress.
  for (const auto& v : *tableRattachee(store, "lots")) {
    const json::object& lot = v.get_object();
    bool lie = texteChamp(lot, "bassinId") == id;
    // Transfers are searched only when the batch is not already tied by its own pond. A missing
    // list, or an entry that is not an object, is passed over.
    if (const auto* t = lot.if_contains("transferts"); !lie && t && t->is_array())
      for (const auto& tr : t->get_array())
        if (const auto* o = tr.if_object(); o && (texteChamp(*o, "deBassinId") == id || texteChamp(*o, "versBassinId") == id))
          lie = true;
    lots += lie;
  }
  const std::size_t releves = compterRattaches(store, "eau", "bassinId", id);
  // Only active animals hold the pond back; those that have left do not prevent its deletion.
  const std::size_t geniteurs = geniteursActifsDans(tableRattachee(store, "geniteurs"), id);
  if (lots == 0 && releves == 0 && geniteurs == 0) return std::nullopt;
  // Broodstock is named only when there is some: 2 batches, no animal and 5 readings give "2
  // lot(s) et 5 relevé(s) d’eau liés".
  if (geniteurs == 0)
    return "Suppression refusée : " + std::to_string(lots) + " lot(s) et " + std::to_string(releves) +
           " relevé(s) d’eau liés.";
  return "Suppression refusée : " + std::to_string(lots) + " lot(s), " + std::to_string(geniteurs) +
         " géniteur(s) actif(s) et " + std::to_string(releves) + " relevé(s) d’eau liés.";
}

// A pond's GPS outline goes with it, in the same commit: a later pond given the same code must
// not inherit it. A damaged outline table refuses the deletion rather than be written over.
std::vector<Ecriture> contourRetire(Store& store, const json::object* avant, const json::object* apres) {
  // A deletion is the one case with a record before and none after; creations and changes return
  // no extra write.
  if (!avant || apres) return {};
  const std::string_view cleContours = cle("contoursSig");
  if (store.estEndommagee(cleContours)) return {Ecriture{std::string(cleContours), json::array{}}};
  const std::string_view code = texteChamp(*avant, "code");
  json::array gardes;
  bool retire = false;
  for (const auto& v : *store.lireTableEntiere(cleContours)) {
    // An empty code matches nothing, otherwise deleting a pond without a code would sweep away
    // every outline that lacks one too. Rows that are not objects are carried over unchanged.
    if (const auto* o = v.if_object(); o && texteChamp(*o, "code") == code && !code.empty()) {
      retire = true;
      continue;
    }
    gardes.push_back(v);
  }
  // Without a matching outline the table is not rewritten at all.
  if (!retire) return {};
  return {Ecriture{std::string(cleContours), std::move(gardes)}};
}

}  // namespace

// Serves both as the form's starting values and as the base for checking a new record. The empty
// name and the surface of 0 are refused by controler, so the user has to fill them in; the other
// numbers pass as they stand.
json::object nouveau() {
  return json::object{{"nom", ""},          {"type", "Étang en terre"}, {"fermeId", ""},    {"surface", 0},
                      {"profondeur", 1},    {"densiteMax", 2},          {"aeration", "Non"}, {"assecMinJours", 15},
                      {"region", ""},       {"commune", ""},            {"village", ""},     {"latitude", ""},
                      {"longitude", ""},    {"statut", "Actif"},        {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "bassins";
  r.table = "bassins";
  r.prefixe = "BAS";
  r.lectureCode = LectureCode::ChiffresFinaux;
  r.dateModification = true;
  r.notices = {.cree = "Enregistrement effectué.",
               .modifie = "Enregistrement effectué.",
               .supprime = "Bassin supprimé.",
               .introuvableModification = "Bassin introuvable : modification refusée.",
               .introuvableSuppression = "Bassin introuvable : suppression refusée.",
               .echecEcriture = "Erreur : impossible de sauvegarder. Les modifications n’ont pas été appliquées."};
  r.tablesLues = {tablesProduction.begin(), tablesProduction.end()};
  // Farms are added to the production tables because the form check and the page both look them
  // up.
  r.tablesLues.insert(r.tablesLues.end(), {"fermes"});
  r.pagination.tris = {"code", "nom"};
  r.controler = controler;
  r.refusSuppression = refusSuppression;
  r.ecrituresLiees = contourRetire;
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));

  registre.ajouter("bassins.volume", [](Noyau&, const json::object& a) -> json::value {
    // Shaped like a pond record so that the form shows the result of the same volumeBassin as the
    // page. A field that gives no number counts as 0, so a half-filled form still gets an answer.
    const json::object pseudo{{"surface", nombreDuChamp(a, "surface").value_or(0)},
                              {"profondeur", nombreDuChamp(a, "profondeur").value_or(0)}};
    return json::object{{"volume", afficherNombre(volumeBassin(&pseudo), 1) + " m³"}};
  });
}

}  // namespace kemora::bassins
