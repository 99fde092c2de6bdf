/*
 * Holds the rules of the farms register: what a farm's form must contain, when a farm may be
 * deleted and what a new one starts with. enregistrerCommandes passes these rules to the shared
 * register along with the page view. controler builds a fresh record from the form, using the
 * stored farm as its model for an edit and the result of nouveau for a creation. refusSuppression
 * counts the records that still point to the farm and words the refusal.
 */
#include "core/production/fermes/fermes.hpp"

#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/index.hpp"

namespace kemora::fermes {

namespace {

// The record is rebuilt field by field, so a form key that isn't named here never reaches the
// result. The farmers are checked first: with none in the table, no choice of farmer could be
// valid.
json::object controler(Store& store, const json::object& formulaire, const json::object* stocke, bool) {
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs"));
  if (pisciculteurs->empty())
    throw RefusFormulaire("pisciculteurId", "Créez au moins un pisciculteur avant d’enregistrer une ferme.");
  // The model is the stored farm for an edit and the defaults of a new farm otherwise. stocke is
  // also passed on as it is, null for a creation.
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(formulaire, modele, stocke);
  json::object fiche;
  fiche["nom"] = s.texte("nom");
  if (texteChamp(fiche, "nom").empty()) throw RefusFormulaire("nom", "Le nom de la ferme est obligatoire.");
  fiche["pisciculteurId"] =
      s.lien("pisciculteurId", indexParId(*pisciculteurs), "Choisissez le pisciculteur responsable.");
  fiche["type"] = s.choix("type", types);
  fiche["systeme"] = s.choix("systeme", systemes);
  fiche["sourceEau"] = s.choix("sourceEau", sourcesEau);
  for (auto c : {"region", "departement", "commune", "village"}) fiche[c] = s.texte(c);
  fiche["orientation"] = s.choix("orientation", orientations);
  fiche["statut"] = s.choix("statut", statuts);
  const std::optional<double> superficie = s.nombre("superficie");
  // A surface of 0 is accepted, which is also the default of a new farm; a missing, unreadable or
  // negative one is refused.
  if (!superficie || *superficie < 0)
    throw RefusFormulaire("superficie", "La surface totale du site doit être un nombre positif ou nul.");
  fiche["superficie"] = *superficie;
  return fiche;
}

// Ponds, batches (closed ones too), broodstock and harvests point to a farm.
std::optional<std::string> refusSuppression(Store& store, const json::object& fiche) {
  // Returning no text allows the deletion. The harvests are counted in the table "production",
  // through the same fermeId field as the others.
  const std::string_view id = texteChamp(fiche, "id");
  const std::size_t bassins = compterRattaches(store, "bassins", "fermeId", id),
                    lots = compterRattaches(store, "lots", "fermeId", id),
                    geniteurs = compterRattaches(store, "geniteurs", "fermeId", id),
                    recoltes = compterRattaches(store, "production", "fermeId", id);
  if (bassins + lots + geniteurs + recoltes == 0) return std::nullopt;
  std::string notice = "Suppression refusée : " + std::to_string(bassins) + " bassin(s), " + std::to_string(lots) +
                       " lot(s)";
  // Harvests are named only when there are some, which moves the "et". With 3 ponds, 2 batches, 1
  // breeder and no harvest the text ends "3 bassin(s), 2 lot(s) et 1 géniteur(s) rattachés".
  if (recoltes == 0) return notice + " et " + std::to_string(geniteurs) + " géniteur(s) rattachés";
  return notice + ", " + std::to_string(geniteurs) + " géniteur(s) et " + std::to_string(recoltes) +
         " récolte(s) rattachés";
}

}  // namespace

json::object nouveau(Store& store) {
  const json::object s = store.lireObjet(cle("structure"));
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs"));
  // With no farmer the link starts empty, and controler refuses the creation until one exists. The
  // view points into the table, which therefore stays in a local until the object is built.
  const std::string_view premier =
      pisciculteurs->empty() ? std::string_view() : texteChamp(pisciculteurs->front().get_object(), "id");
  // controler uses these values as its model for a new farm, so the defaults for type, system,
  // water source, orientation and status must stay among the lists in the header.
  return json::object{{"nom", ""},
                      {"pisciculteurId", premier},
                      {"type", "Individuelle"},
                      {"systeme", "Semi-intensif"},
                      {"sourceEau", "Forage / puits"},
                      {"region", texteChamp(s, "region")},
                      {"departement", ""},
                      {"commune", texteChamp(s, "commune")},
                      {"village", ""},
                      {"superficie", 0},
                      {"orientation", "Grossissement"},
                      {"statut", "Actif"}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "fermes";
  r.table = "fermes";
  r.prefixe = "FRM";
  r.notices = {.cree = "Ferme enregistrée",
               .modifie = "Ferme modifiée",
               .supprime = "Ferme supprimée",
               .introuvableModification = "Ferme introuvable : modification refusée.",
               .introuvableSuppression = "Ferme introuvable : suppression refusée."};
  r.controler = controler;
  r.refusSuppression = refusSuppression;
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::fermes
