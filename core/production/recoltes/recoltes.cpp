/*
 * Decides what a harvest may contain and what it does to the batch it was fished from. controler
 * turns a submitted form into a record, ecrituresLiees works out the matching change to the batch,
 * and noticeEnregistrement picks the text to show. An edit or a deletion is refused while a stock
 * entry journal is pending, or once a posting names the harvest. Both typePeche and
 * delaiAttenteRecolte are shared with the other harvest code, so that kinds and withdrawal periods
 * are read in one way. enregistrerCommandes ties all this to the register.
 */
#include "core/production/recoltes/recoltes.hpp"

#include <cmath>

#include "core/production/figures/figures.hpp"
#include "core/registre/arguments.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::recoltes {

namespace {

constexpr std::string_view noticeInvalide = "Récolte invalide : contrôlez les quantités et le rattachement pisciculteur/ferme";

// Compares the exact text, with no folding of case or accents: "poisson frais" is not found in a
// list holding "Poisson frais".
bool dansLaListe(std::string_view v, std::span<const std::string_view> liste) {
  for (auto x : liste)
    if (x == v) return true;
  return false;
}

// Saving a harvest, in its fixed order; the first failure refuses with its notice.
json::object controler(Store& store, const json::object& f, const json::object* stocke, bool edition) {
  // An entry into stock left half-done must be completed before anything else changes here.
  if (auto arret = journalEnAttente(store)) throw Refus(*arret);
  const json::object modele = stocke ? *stocke : nouveau(store);
  const Saisie s(f, modele, stocke);
  // The refusals of step 1 share one text, so the field name passed here is what tells them apart.
  auto invalide = [](std::string_view champ) { return RefusFormulaire(std::string(champ), std::string(noticeInvalide)); };

  // 1. Quantities, date, farmer, farm, product, and the farm belongs to the farmer.
  const std::optional<double> quantite = s.nombre("quantite"), prix = s.nombre("prixUnitaire");
  // The quantity must be above zero, while the price below may be zero: 12.5 kg at price 0 is
  // accepted, 0 kg is not. isfinite also stops NaN, which would pass both comparisons.
  if (!quantite || !std::isfinite(*quantite) || *quantite <= 0) throw invalide("quantite");
  if (!prix || !std::isfinite(*prix) || *prix < 0) throw invalide("prixUnitaire");
  const std::string date(s.texteExact("dateProduction", noticeInvalide));
  // The date has to be a real one before the later steps compare it as text with other dates.
  if (!dateReelle(date)) throw invalide("dateProduction");
  const std::string fermeId(s.texteExact("fermeId", noticeInvalide));
  if (fermeId.empty()) throw invalide("fermeId");
  const std::string pisciculteurId(s.texteExact("pisciculteurId", noticeInvalide));
  if (pisciculteurId.empty()) throw invalide("pisciculteurId");
  // Cleaned first, so that the list check, the comparison with the stored product and the saved
  // record all use the same text.
  const std::string produit(sansEspaces(s.texteExact("produit", noticeInvalide)));
  // A product of the list; an older record's own product may stay as it is.
  if (produit.empty() || (!dansLaListe(produit, produits) && !s.inchange("produit", json::string(produit))))
    throw invalide("produit");
  const IndexParId fermes = indexParId(*store.lireTable(cle("fermes")));
  const auto ferme = fermes.find(fermeId);
  // The record keeps both ids, so the pair must agree with the farm's own record. This holds for
  // edits too: if the farm has since passed to another farmer, the old pair is refused.
  if (ferme == fermes.end() || texteChamp(*ferme->second, "pisciculteurId") != pisciculteurId) throw invalide("fermeId");
  const json::value unite = s.choix("unite", unites, noticeInvalide);
  const json::value observations = s.note("observations");

  // 2. Not in the future: the later of the local and UTC dates.
  if (date > dernierJourPermis(store.horloge()))
    throw RefusFormulaire("dateProduction", "La date de récolte ne peut pas être dans le futur");

  // 3. A harvest entered into stock is frozen.
  if (edition && stocke && compterRattaches(store, "productionEntrees", "productionId", texteChamp(*stocke, "id")) > 0)
    throw Refus("Modification refusée : récolte déjà entrée en stock");

  // 4. Kind and batch: the stored ones when editing.
  const std::string type(stocke ? typePeche(*stocke)
                                : std::string_view(s.choix("typePeche", typesPeche, noticeInvalide).get_string()));
  const bool horsLot = type == "Hors lot";
  // "Hors lot" gives an empty batch id and zero fish whatever the form sent, so nothing later ties
  // the record to a batch.
  std::string lotId = horsLot ? std::string() : stocke ? std::string(texteChamp(*stocke, "lotId"))
                                                       : std::string(s.texteExact("lotId", "Choisissez le lot pêché"));
  double nombre = horsLot ? 0 : nombreSouple(s.valeur("nombrePoissons"));

  // 5. The batch fished and the fish taken out of it.
  if (!horsLot) {
    const auto contexte = contexteProduction(store);
    const ContexteProduction& ctx = *contexte;
    // An edit also needs its batch to be still stored; a missing one is refused in the same way as
    // no choice at all.
    const json::object* lot = lotId.empty() ? nullptr : ctx.lot(lotId);
    if (!lot) throw RefusFormulaire("lotId", "Choisissez le lot pêché");
    // A batch that names no farm is accepted for whichever farm was chosen.
    if (const std::string_view f = texteChamp(*lot, "fermeId"); !f.empty() && f != fermeId)
      throw RefusFormulaire("lotId", "Lot rattaché à une autre ferme");
    // Asked of new harvests only: a total fishing has closed its own batch, and editing it would
    // otherwise always be refused here.
    if (!stocke && !memeStatut(texteChamp(*lot, "statut"), "En cours")) throw RefusFormulaire("lotId", "Ce lot est déjà clôturé");
    // A harvest on the very day of stocking is allowed.
    if (date < texteChamp(*lot, "dateEmpoissonnement"))
      throw RefusFormulaire("dateProduction", "Récolte antérieure à l’empoissonnement du lot");
    // When editing, the fish of the stored harvest are already out of the batch's count, so they
    // are put back before the new number is compared. With 200 fish left and 50 in the stored
    // harvest, up to 250 are accepted.
    const double disponibles = etatDuLot(ctx, *lot).effectif + (stocke ? nombreChamp(*stocke, "nombrePoissons") : 0);
    // A new total fishing takes all the fish left and ignores the number in the form. An edited
    // one keeps the form's number, subject to the limits below.
    if (!stocke && type == "Pêche totale") nombre = disponibles;
    // Whole numbers from 0 to disponibles pass, both ends included: with 250 available, 250 is
    // accepted, 251 and 12.5 are not.
    if (!std::isfinite(nombre) || std::floor(nombre) != nombre || nombre < 0 || nombre > disponibles)
      throw RefusFormulaire("nombrePoissons", "Nombre de poissons invalide : " + afficherNombre(disponibles, 0) +
                                                  " poisson(s) dans le lot");
    // Zero is refused for a partial fishing only, so a total fishing can still close a batch whose
    // count is already 0.
    if (type == "Pêche partielle" && nombre < 1)
      throw RefusFormulaire("nombrePoissons", "Indiquez le nombre de poissons pêchés");
  }

  // 6. The record.
  return json::object{{"pisciculteurId", pisciculteurId}, {"fermeId", fermeId},     {"produit", produit},
                      {"typePeche", type},                {"lotId", lotId},         {"nombrePoissons", nombre},
                      {"dateProduction", date},           {"quantite", *quantite},  {"unite", unite},
                      {"prixUnitaire", *prix},            {"observations", observations}};
}

// A total fishing closes its batch; editing its date moves the batch's end with it; deleting it
// reopens the batch, unless something else changed its status or end date since. All in the
// harvest's own commit.
std::vector<Ecriture> ecrituresLiees(Store& store, const json::object* avant, const json::object* apres) {
  // A null avant means a creation, a null apres a deletion, and both present an edit; at least one
  // must be given. On an edit either record leads to the same batch, since controler keeps the
  // stored one.
  const json::object& recolte = apres ? *apres : *avant;
  const std::string_view lotId = texteChamp(recolte, "lotId");
  if (typePeche(recolte) != "Pêche totale" || lotId.empty()) return {};
  const std::string_view ancienneDate = avant ? texteChamp(*avant, "dateProduction") : "";
  // An edit that leaves the date alone has nothing to change in the batch, so no write is added.
  if (avant && apres && texteChamp(*apres, "dateProduction") == ancienneDate) return {};
  // Tested before the lookup, because a batch that is not found ends in a silent return with no
  // write.
  if (store.estEndommagee(cle("lots"))) throw Refus(noticeRegistreIllisible(cle("lots")));
  const auto contexte = contexteProduction(store);  // held: the batch below lives in it
  const json::object* stocke = contexte->lot(lotId);
  if (!stocke) return {};
  // A full copy, since the write below replaces the whole record: the batch's other fields must go
  // along unchanged.
  json::object lot = *stocke;
  // The batch counts as closed by this harvest when it is "Récolté" and ends on the harvest's
  // former date. If the harvest was on the 5th and the batch's end has since been set to the 9th,
  // the test fails, and editing or deleting the harvest leaves the batch as it is.
  const bool closParCetteRecolte = memeStatut(texteChamp(lot, "statut"), "Récolté") && texteChamp(lot, "dateFin") == ancienneDate;
  // A creation does not look at closParCetteRecolte: controler has already required the batch to
  // be "En cours".
  if (!avant) {
    lot["statut"] = "Récolté";
    lot["dateFin"] = texteChamp(*apres, "dateProduction");
  } else if (!apres && closParCetteRecolte) {
    lot["statut"] = "En cours";
    lot["dateFin"] = "";
  } else if (apres && closParCetteRecolte) {
    lot["dateFin"] = texteChamp(*apres, "dateProduction");
  } else {
    return {};
  }
  lot["updatedAt"] = store.maintenantIso();
  std::vector<Ecriture> e;
  e.push_back(Ecriture::remplacer(std::string(cle("lots")), std::string(lotId), std::move(lot)));
  return e;
}

std::optional<std::string> refusSuppression(Store& store, const json::object& recolte) {
  // The journal comes first, as it may hold a posting for this harvest that the table counted
  // below does not have yet.
  if (auto arret = journalEnAttente(store)) return arret;
  if (compterRattaches(store, "productionEntrees", "productionId", texteChamp(recolte, "id")) == 0) return std::nullopt;
  return "Suppression refusée : récolte liée à une entrée en stock";
}

// The withdrawal notice takes precedence: a total fishing made during such a period shows that
// text and not the one about the closed batch. An edit returns at once, without loading the
// production context.
std::string noticeEnregistrement(Store& store, const json::object& recolte, bool creation) {
  if (!creation) return "Récolte modifiée";
  const auto contexte = contexteProduction(store);
  if (const std::string fin = delaiAttenteRecolte(*contexte, recolte); !fin.empty())
    return "Récolte enregistrée · délai d'attente jusqu'au " + afficherDate(fin) + " : poisson à écarter de la vente";
  if (typePeche(recolte) == "Pêche totale") {
    const json::object* lot = contexte->lot(texteChamp(recolte, "lotId"));
    return "Récolte enregistrée · lot " + std::string(lot ? texteChamp(*lot, "code") : "") + " clôturé, bassin en assec";
  }
  return "Récolte enregistrée";
}

}  // namespace

// Entering a harvest into stock (entree_stock.cpp).
ActionRegistre entreeEnStock();

// A stored text is returned as it is, even one outside typesPeche; the batch decides only when the
// field is absent or not a text. The result may point into recolte, which must outlive it.
std::string_view typePeche(const json::object& recolte) {
  if (const auto* t = recolte.if_contains("typePeche"); t && t->is_string()) return t->get_string();
  return texteChamp(recolte, "lotId").empty() ? "Hors lot" : "Pêche partielle";
}

// The period is worked out for the harvest's own date, not for today; comparing its end with the
// current day is left to the caller.
std::string delaiAttenteRecolte(const ContexteProduction& ctx, const json::object& recolte) {
  const std::string_view lotId = texteChamp(recolte, "lotId"), produit = texteChamp(recolte, "produit");
  if (lotId.empty() || produit == "Alevins" || produit == "Géniteurs") return {};
  const json::object* lot = ctx.lot(lotId);
  if (!lot) return {};
  return finDelaiAttente(ctx, *lot, texteChamp(recolte, "dateProduction"));
}

// Keys and values point into entrees, so that array must outlive the map. emplace keeps the first
// row when several name the same harvest.
std::unordered_map<std::string_view, const json::object*> entreesParRecolte(const json::array& entrees) {
  std::unordered_map<std::string_view, const json::object*> parRecolte;
  for (const auto& v : entrees)
    if (const auto* o = v.if_object()) parRecolte.emplace(texteChamp(*o, "productionId"), o);
  return parRecolte;
}

json::object nouveau(Store& store) {
  const Lignes pisciculteurs = store.lireTable(cle("pisciculteurs")), fermes = store.lireTable(cle("fermes"));
  const std::string_view pisciculteurId =
      pisciculteurs->empty() ? std::string_view() : texteChamp(pisciculteurs->front().get_object(), "id");
  std::string_view fermeId;
  // The test for an empty id matters when no farmer is stored: without it, a farm that names no
  // farmer would match.
  for (const auto& v : *fermes)
    if (texteChamp(v.get_object(), "pisciculteurId") == pisciculteurId && !pisciculteurId.empty()) {
      fermeId = texteChamp(v.get_object(), "id");
      break;
    }
  // A first farmer without a farm is thus shown with someone else's, a pair controler refuses
  // until one of the two is changed.
  if (fermeId.empty() && !fermes->empty()) fermeId = texteChamp(fermes->front().get_object(), "id");
  // These values are a starting point and cannot be saved untouched: controler refuses a quantity
  // of 0, and a partial fishing needs a batch and at least one fish.
  return json::object{{"pisciculteurId", pisciculteurId},
                      {"fermeId", fermeId},
                      {"produit", "Poisson frais"},
                      {"typePeche", "Pêche partielle"},
                      {"lotId", ""},
                      {"nombrePoissons", 0},
                      {"dateProduction", dateDuJourUtc(store.horloge())},
                      {"quantite", 0},
                      {"unite", "kg"},
                      {"prixUnitaire", 0},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "production";
  r.table = "production";
  r.prefixe = "REC";
  r.lectureCode = LectureCode::TousChiffres;
  r.notices = {.cree = "Récolte enregistrée",
               .modifie = "Récolte modifiée",
               .supprime = "Récolte supprimée",
               .introuvableModification = "Récolte introuvable : modification refusée",
               .introuvableSuppression = "Récolte introuvable : suppression refusée",
               .echecEcriture = "Enregistrement impossible : espace local indisponible"};
  // "production" is skipped because it is already given as r.table.
  for (auto t : tablesProduction)
    if (t != "production") r.tablesLues.push_back(t);
  // These are read by the functions above: farmers and farms for the defaults and the ownership
  // check, postings and journal for the refusals.
  r.tablesLues.insert(r.tablesLues.end(), {"pisciculteurs", "fermes", "productionEntrees", "productionJournal"});
  r.pagination.tris = {"code", "dateProduction"};
  r.controler = controler;
  r.ecrituresLiees = ecrituresLiees;
  r.refusSuppression = refusSuppression;
  r.noticeEnregistrement = noticeEnregistrement;
  r.actions = {entreeEnStock()};
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
  // Added directly to registre, apart from the rules: it answers with a list for the dialog and
  // takes two ids, where an empty fermeId means every farm.
  registre.ajouter("production.choixLots", [](Noyau& n, const json::object& a) -> json::value {
    return choixLots(n.store, texteArgument(a, "fermeId"), texteArgument(a, "lotId"));
  });
}

}  // namespace kemora::recoltes
